/*
 * Carries pixmap cache calls from the calling thread to the one PixmapCache object, and enlarges
 * the cache when evicted images are missed in quick succession. Each static wrapper invokes a slot
 * by name on s_instance, with the connection type that connectionForCaller() picks, and has its
 * result when the call returns. While an application object exists, these calls run on its thread,
 * so the miss time and the counters need no lock.
 */
#include "PixmapCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

PixmapCache *PixmapCache::s_instance = nullptr;

namespace {

constexpr int maxCacheLimit = 536870911;  // KiB, 2^29 - 1

// A blocking queued call to the caller's own thread would deadlock, so the GUI thread calls
// directly, as does a process without an application object. A worker waits until the GUI event
// loop runs the slot, so the GUI thread must not be waiting for that worker.
Qt::ConnectionType connectionForCaller()
{
    const auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection;
}

}  // namespace

PixmapCache::PixmapCache(QObject *parent) : QObject(parent)
{
    // The wrappers queue these by name from worker threads.
    qRegisterMetaType<QPixmapCache::Key>("QPixmapCache::Key");
    qRegisterMetaType<QPixmap *>("QPixmap*");
    s_instance = this;
}

PixmapCache::~PixmapCache()
{
    // A later instance may have taken over the pointer, and then it must stay.
    if (s_instance == this)
        s_instance = nullptr;
}

bool PixmapCache::find(QPixmapCache::Key key, QPixmap *pixmap)
{
    bool found = false;
    QMetaObject::invokeMethod(s_instance, "_find", connectionForCaller(), Q_RETURN_ARG(bool, found),
                              Q_ARG(QPixmapCache::Key, key), Q_ARG(QPixmap *, pixmap));
    return found;
}

QPixmapCache::Key PixmapCache::insert(const QPixmap &pixmap)
{
    QPixmapCache::Key key;
    QMetaObject::invokeMethod(s_instance, "_insert", connectionForCaller(), Q_RETURN_ARG(QPixmapCache::Key, key),
                              Q_ARG(QPixmap, pixmap));
    return key;
}

bool PixmapCache::remove(QPixmapCache::Key key)
{
    bool removed = false;
    QMetaObject::invokeMethod(s_instance, "_remove", connectionForCaller(), Q_RETURN_ARG(bool, removed),
                              Q_ARG(QPixmapCache::Key, key));
    return removed;
}

bool PixmapCache::markCacheMissByEviction()
{
    bool raised = false;
    QMetaObject::invokeMethod(s_instance, "_markCacheMissByEviciton", connectionForCaller(),
                              Q_RETURN_ARG(bool, raised));
    return raised;
}

int PixmapCache::cacheLimit()
{
    int limit = 0;
    QMetaObject::invokeMethod(s_instance, "_cacheLimit", connectionForCaller(), Q_RETURN_ARG(int, limit));
    return limit;
}

void PixmapCache::setCacheLimit(int kilobytes)
{
    bool done = false;
    QMetaObject::invokeMethod(s_instance, "_setCacheLimit", connectionForCaller(), Q_RETURN_ARG(bool, done),
                              Q_ARG(int, kilobytes));
}

void PixmapCache::setFastEvictionThreshold(int threshold)
{
    bool done = false;
    QMetaObject::invokeMethod(s_instance, "_setFastEvictionThreshold", connectionForCaller(),
                              Q_RETURN_ARG(bool, done), Q_ARG(int, threshold));
}

bool PixmapCache::_clear()
{
    QPixmapCache::clear();
    return true;
}

bool PixmapCache::_remove(const QString &key)
{
    QPixmapCache::remove(key);
    return true;
}

bool PixmapCache::_remove(const QPixmapCache::Key &key)
{
    QPixmapCache::remove(key);
    return true;
}

// Removing and inserting yields a new key, written back through the reference. If the insert
// fails, the old image is already gone and the key is invalid.
bool PixmapCache::_replace(QPixmapCache::Key &key, const QPixmap &pixmap)
{
    if (!key.isValid())
        return false;
    QPixmapCache::remove(key);
    key = QPixmapCache::insert(pixmap);
    return key.isValid();
}

bool PixmapCache::_setCacheLimit(int kilobytes)
{
    QPixmapCache::setCacheLimit(kilobytes);
    return true;
}

// Misses at most 999 ms apart count as a run. The first miss only records its time, so with the
// threshold at 15 the 16th miss of a quick run raises the limit; a longer gap sets the count back
// to 0.
bool PixmapCache::_markCacheMissByEviciton()
{
    const QTime now = QTime::currentTime();
    if (!m_lastEvictionMiss.isNull()) {
        if (m_lastEvictionMiss.msecsTo(now) > 999)
            m_consecutiveFastEvictions = 0;
        else
            ++m_consecutiveFastEvictions;
    }
    m_lastEvictionMiss = now;
    if (m_consecutiveFastEvictions < m_fastEvictionThreshold)
        return false;

    // Limits are in KiB, so a step is 10 MiB: 10240 becomes 20480. A sum that reaches the cap is
    // replaced by the cap, and the count starts anew either way.
    int newLimit = QPixmapCache::cacheLimit() + 10240;
    if (newLimit < maxCacheLimit) {
        qDebug() << m_consecutiveFastEvictions
                 << tr("pixmap cache misses by eviction happened too fast, increasing cache size to") << newLimit;
    } else {
        qDebug() << m_consecutiveFastEvictions
                 << tr("pixmap cache misses by eviction happened too fast, doing nothing as the cache size reached "
                       "it's limit");
        newLimit = maxCacheLimit;
    }
    QPixmapCache::setCacheLimit(newLimit);
    m_consecutiveFastEvictions = 0;
    return true;
}

bool PixmapCache::_setFastEvictionThreshold(int threshold)
{
    m_fastEvictionThreshold = threshold;
    return true;
}
