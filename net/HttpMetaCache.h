#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include "MetaEntry.h"

// Tracks the files downloaded into named cache bases: content MD5, ETag, Last-Modified and
// lifetime per file. The index is one JSON file, written 30 seconds after the last change of
// a burst and on destruction. GUI thread only.
class HttpMetaCache final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpMetaCache)
public:
    // A null path keeps the cache in memory only.
    explicit HttpMetaCache(QString path = QString());
    ~HttpMetaCache() override;

    // A base that is already registered keeps its folder.
    void addBase(QString base, QString base_root);
    void Load();

    // Empty for an unknown base.
    QString getBasePath(QString base);
    // The stored entry under exactly that path; null when there is none.
    MetaEntry::Ptr getEntry(QString base, QString resource_path);
    // Never null: the stored entry while it is usable, else a new stale entry.
    MetaEntry::Ptr resolveEntry(QString base, QString resource_path, QString expected_etag = QString());
    MetaEntry::Ptr staleEntry(QString base, QString resource_path);
    bool updateEntry(MetaEntry::Ptr stale_entry);
    bool evictEntry(MetaEntry::Ptr entry);
    // Drops every entry and empties every base folder.
    bool evictAll();

    void SaveEventually();

    // A relative path that stays inside its base: not absolute, no "..", no drive letter.
    static bool isConfinedPath(const QString &path);

public slots:
    void SaveNow();

private:
    struct EntryMap {
        QString base_path;
        QMap<QString, MetaEntry::Ptr> entry_list;
    };

    void removeEntry(const MetaEntry::Ptr &entry);

    QMap<QString, EntryMap> m_entries;
    QString m_index_file;
    QTimer saveBatchingTimer;
};
