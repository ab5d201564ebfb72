#include "CachedPixmap.h"

#include <QDebug>
#include <QMutexLocker>

#include "PixmapCache.h"

QPixmap CachedPixmap::store(const QImage &image)
{
    const QMutexLocker locker(&m_lock);
    if (m_key.isValid())
        PixmapCache::remove(m_key);
    const QPixmap pixmap =
        QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    m_key = PixmapCache::insert(pixmap);
    // A refused entry counts as no image, so that image() does not re-read the file on every call.
    m_wasCached = m_key.isValid();
    if (!m_wasCached)
        qWarning() << "Could not insert a image cache entry! Ignoring it.";
    m_readAttempted = true;
    return pixmap;
}

QPixmap CachedPixmap::find(QSize size, Qt::AspectRatioMode mode) const
{
    QPixmap cached;
    if (!PixmapCache::find(m_key, &cached))
        return {};
    if (size.isEmpty())
        return cached;
    return cached.scaled(size, mode, Qt::SmoothTransformation);
}
