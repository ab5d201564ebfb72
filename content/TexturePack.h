#pragma once

#include <QMutex>

#include <functional>

#include "CachedPixmap.h"
#include "Resource.h"

// An entry of a texture-pack folder: the older kind of pack with a pack.txt and a pack.png.
class TexturePack : public Resource {
    Q_OBJECT
public:
    // Reads the pack's pack.png and stores it through setImage; false when it cannot. The
    // texture pack reader's own unless one is set.
    using ImageReader = std::function<bool(const TexturePack &)>;

    explicit TexturePack(const QFileInfo &file) : Resource(file) {}

    static void setImageReader(ImageReader reader);

    void setDescription(const QString &description);
    QString description() const { return m_description; }
    void setImage(const QImage &image) const;
    // Null when the pack has no image.
    QPixmap image(QSize size, Qt::AspectRatioMode mode = Qt::KeepAspectRatio) const;

    bool valid() const override { return !m_description.isEmpty(); }

private:
    mutable QMutex m_dataLock;
    QString m_description;
    mutable CachedPixmap m_image;
};
