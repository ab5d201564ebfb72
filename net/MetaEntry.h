#pragma once

#include <QString>

#include <memory>

// The bookkeeping of one cached file: where it lives, what the server said about it and how
// long it may be used. Made by the cache; the cache sink and callers read and write the fields.
struct MetaEntry {
    using Ptr = std::shared_ptr<MetaEntry>;

    QString base;
    QString basePath;  // empty until the entry is resolved
    QString path;      // relative to the base folder
    QString md5sum;    // lower-case hexadecimal; empty when none was computed
    QString etag;      // as received, quotes included
    qint64 lastChangedTimestamp = 0;  // the file's modification time, ms since the epoch
    QString remoteChangedTimestamp;   // the Last-Modified header as received
    qint64 currentAge = 0;  // seconds
    qint64 maxAge = 0;      // seconds, counted from the file's modification time
    bool eternal = false;
    // Must not be used as the local copy; the next cached download refreshes it.
    bool stale = false;

    QString getFullPath() const;
};
