#pragma once

#include <QMap>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QSet>
#include <QWriteLocker>

// A map shared between the GUI thread and worker jobs: readers share the lock, writers hold it
// alone. A key is stale only while it is present; storing a value makes it fresh again.
template <typename Key, typename Value>
class RWStorage {
public:
    void put(const Key &key, const Value &value)
    {
        QWriteLocker locker(&m_lock);
        m_cache.insert(key, value);
        m_stale.remove(key);
    }
    // Leaves `out` alone when the key is absent.
    bool tryGet(const Key &key, Value &out) const
    {
        QReadLocker locker(&m_lock);
        const auto found = m_cache.constFind(key);
        if (found == m_cache.constEnd())
            return false;
        out = found.value();
        return true;
    }
    // A default-constructed value when the key is absent.
    Value valueOf(const Key &key) const
    {
        QReadLocker locker(&m_lock);
        return m_cache.value(key);
    }
    bool needsRefresh(const Key &key) const
    {
        QReadLocker locker(&m_lock);
        return !m_cache.contains(key) || m_stale.contains(key);
    }
    void markStale(const Key &key)
    {
        QWriteLocker locker(&m_lock);
        if (m_cache.contains(key))
            m_stale.insert(key);
    }

private:
    mutable QReadWriteLock m_lock;
    QMap<Key, Value> m_cache;
    QSet<Key> m_stale;
};
