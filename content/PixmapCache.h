#pragma once

#include <QObject>
#include <QPixmap>
#include <QPixmapCache>
#include <QTime>

// The one way into the process-wide pixmap cache from any thread: the work runs on the GUI
// thread, directly when called there, otherwise queued while the caller waits. It also raises
// the cache limit when evicted images are wanted again in quick succession.
class PixmapCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PixmapCache)
public:
    // Made on the GUI thread by the application object, which owns it.
    explicit PixmapCache(QObject *parent = nullptr);
    ~PixmapCache() override;

    static PixmapCache *s_instance;

    static bool find(QPixmapCache::Key key, QPixmap *pixmap);
    static QPixmapCache::Key insert(const QPixmap &pixmap);
    static bool remove(QPixmapCache::Key key);
    // True when the limit was raised (or had reached its cap).
    static bool markCacheMissByEviction();

    static int cacheLimit();
    static void setCacheLimit(int kilobytes);
    static void setFastEvictionThreshold(int threshold);

private slots:
    int _cacheLimit() const { return QPixmapCache::cacheLimit(); }
    bool _clear();
    bool _find(const QString &key, QPixmap *pixmap) { return QPixmapCache::find(key, pixmap); }
    bool _find(const QPixmapCache::Key &key, QPixmap *pixmap) { return QPixmapCache::find(key, pixmap); }
    bool _insert(const QString &key, const QPixmap &pixmap) { return QPixmapCache::insert(key, pixmap); }
    QPixmapCache::Key _insert(const QPixmap &pixmap) { return QPixmapCache::insert(pixmap); }
    bool _remove(const QString &key);
    bool _remove(const QPixmapCache::Key &key);
    bool _replace(QPixmapCache::Key &key, const QPixmap &pixmap);
    bool _setCacheLimit(int kilobytes);
    bool _markCacheMissByEviciton();
    bool _setFastEvictionThreshold(int threshold);

private:
    QTime m_lastEvictionMiss;
    int m_consecutiveFastEvictions = 0;
    int m_fastEvictionThreshold = 15;
};

Q_DECLARE_METATYPE(QPixmapCache::Key)
