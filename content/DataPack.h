#pragma once

#include <QMap>
#include <QMutex>
#include <QPixmap>

#include <initializer_list>
#include <utility>

#include "CachedPixmap.h"
#include "Resource.h"
#include "core/Version.h"

// An entry of a data-pack folder: a folder or zip archive with a pack.mcmeta and usually a
// pack.png. The pack format is either one number or a range of (major, minor) formats.
class DataPack : public Resource {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<DataPack>;
    using FormatPair = std::pair<int, int>;
    // Format (major, minor) to the lowest and highest game version made for it.
    using Mappings = QMap<FormatPair, std::pair<Version, Version>>;

    explicit DataPack(QObject *parent = nullptr) : Resource(parent) {}
    explicit DataPack(const QFileInfo &file) : Resource(file) {}

    void setPackFormat(int format, FormatPair minFormat, FormatPair maxFormat);
    void setDescription(const QString &description);
    void setImage(const QImage &image) const;

    int packFormat() const { return m_packFormat; }
    FormatPair minFormat() const { return m_minFormat; }
    FormatPair maxFormat() const { return m_maxFormat; }
    QString description() const { return m_description; }
    // Null when the pack has no readable image; an empty size gives the stored 64x64 pixmap.
    QPixmap image(QSize size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio) const;

    bool valid() const override;
    int compare(const Resource &other, SortType type) const override;
    bool applyFilter(QRegularExpression filter) const override;

    virtual Mappings mappings() const;
    QString packFormatStr() const;

protected:
    using TableEntry = std::pair<FormatPair, std::pair<const char *, const char *>>;
    static Mappings buildMappings(std::initializer_list<TableEntry> entries);

private:
    std::pair<Version, Version> lookup(FormatPair key) const;

    mutable QMutex m_dataLock;
    int m_packFormat = 0;
    FormatPair m_minFormat{0, 0};
    FormatPair m_maxFormat{0, 0};
    QString m_description;
    // Caching state, not part of the pack's value: it changes in const calls.
    mutable CachedPixmap m_image;
};
