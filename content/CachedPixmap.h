#pragma once

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QPixmapCache>

// The image of a resource as the shared pixmap cache keeps it: only the key lives here, so
// the cache bounds the memory of all resource images and may drop any of them.
class CachedPixmap {
public:
    // Scales to cover 64x64, replaces the previous entry and returns the stored pixmap.
    QPixmap store(const QImage &image);
    // Null on a miss; an empty size gives the pixmap as stored.
    QPixmap find(QSize size, Qt::AspectRatioMode mode) const;

    bool wasCached() const { return m_wasCached; }
    bool readAttempted() const { return m_readAttempted; }
    void setReadAttempted(bool attempted) { m_readAttempted = attempted; }

private:
    QMutex m_lock;
    QPixmapCache::Key m_key;
    bool m_wasCached = false;
    bool m_readAttempted = false;
};
