#pragma once

#include <QPixmap>

#include <functional>

#include "CachedPixmap.h"
#include "ModDetails.h"
#include "Resource.h"

// A file or folder of a mods folder, with what its own metadata and its platform record say.
class Mod : public Resource {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<Mod>;
    // Reads the mod's icon file and stores it through setIcon; false when there is none. The
    // metadata readers' own icon loader unless one is set.
    using IconReader = std::function<bool(const Mod &)>;

    explicit Mod(const QFileInfo &file);

    static void setIconReader(IconReader reader);

    void setDetails(const ModDetails &details) { m_details = details; }
    void finishResolvingWithDetails(ModDetails &&details);
    const ModDetails &details() const { return m_details; }

    QString mod_id() const;
    QString name() const override;
    QString version() const { return m_details.version; }
    QString description() const { return m_details.description; }
    QStringList authors() const { return m_details.authors; }
    QString issueTracker() const { return m_details.issue_tracker; }
    const QList<ModLicense> &licenses() const { return m_details.licenses; }
    QStringList dependencies() const { return m_details.dependencies; }
    bool valid() const override { return !m_details.mod_id.isEmpty(); }

    QString homepage() const override;
    QString side() const;
    QString mcVersions() const;
    QString loaders() const;
    QString releaseType() const;

    int requiredByCount() const { return m_requiredByCount; }
    int requiresCount() const { return m_requiresCount; }
    void setRequiredByCount(int count) { m_requiredByCount = count; }
    void setRequiresCount(int count) { m_requiresCount = count; }

    QPixmap setIcon(const QImage &image) const;
    // A null pixmap when the mod has no icon; an empty size gives the stored 64x64 pixmap.
    QPixmap icon(QSize size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio) const;

    int compare(const Resource &other, SortType type) const override;
    bool applyFilter(QRegularExpression filter) const override;

private:
    ModDetails m_details;
    // Caching state, not part of the mod's value: it changes in const calls.
    mutable CachedPixmap m_icon;
    int m_requiredByCount = 0;
    int m_requiresCount = 0;
};
