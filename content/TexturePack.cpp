/*
 * Keeps a texture pack's description and image. The image lives in a cache that may drop it, so
 * image() has it read again when it is asked for and gone.
 */
#include "TexturePack.h"

#include <QMutexLocker>

#include "PixmapCache.h"
#include "TexturePackUtils.h"

namespace {

TexturePack::ImageReader &imageReader()
{
    static TexturePack::ImageReader reader;
    return reader;
}

}  // namespace

void TexturePack::setImageReader(ImageReader reader)
{
    imageReader() = std::move(reader);
}

void TexturePack::setDescription(const QString &description)
{
    const QMutexLocker locker(&m_dataLock);
    m_description = description;
}

void TexturePack::setImage(const QImage &image) const
{
    const QMutexLocker locker(&m_dataLock);
    m_image.store(image);
}

QPixmap TexturePack::image(QSize size, Qt::AspectRatioMode mode) const
{
    if (QPixmap cached = m_image.find(size, mode); !cached.isNull())
        return cached;
    // A pack that never stored an image ends here, without another attempt to read one.
    if (!m_image.wasCached())
        return {};
    qDebug() << "Texture Pack" << name() << "Had it's image evicted from the cache. reloading...";
    PixmapCache::markCacheMissByEviction();
    // The reader runs without m_dataLock held, because it stores its result through setImage,
    // which locks that non-recursive mutex itself.
    const auto &reader = imageReader();
    if (reader)
        reader(*this);
    else
        TexturePackUtils::processPackPNG(*this);
    return m_image.find(size, mode);
}
