#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>

#include "PathFilter.h"

namespace FS {

// Copies a file or a folder tree file by file. Configure with the setters, then run; a dry run
// changes nothing and only counts. Every file is reported by a signal, and the object keeps
// the count and the failures of its last run. A run never stops early.
class copy : public QObject {
    Q_OBJECT
public:
    copy(const QString &src, const QString &dst, QObject *parent = nullptr);

    // true: a link to a file arrives as the file; false: the link itself is reproduced.
    void setFollowSymlinks(bool follow) { m_followSymlinks = follow; }
    void setFilter(PathFilter filter) { m_filter = std::move(filter); }
    // false: files the filter matches are left out; true: only those are taken.
    void setFilterIsWhitelist(bool whitelist) { m_whitelist = whitelist; }
    void setOverwrite(bool overwrite) { m_overwrite = overwrite; }

    // `offset` is a path below both roots. True when no file failed.
    bool operator()(const QString &offset, bool dryRun = false);
    bool operator()(bool dryRun = false) { return operator()(QString(), dryRun); }
    // Without it a literal offset would turn into the bool of the overload above.
    bool operator()(const char *offset, bool dryRun = false) { return operator()(QString::fromUtf8(offset), dryRun); }

    qint64 copiedCount() const { return m_copied; }
    QStringList failedPaths() const { return m_failedPaths; }

signals:
    // Relative to the source root; empty when the source root itself is a file.
    void fileCopied(const QString &relativeName);
    void copyFailed(const QString &relativeName);

private:
    bool copyOne(const QString &sourcePath, const QString &relativePath, const QString &destinationRoot, bool dryRun);

    bool m_followSymlinks = true;
    PathFilter m_filter;
    bool m_whitelist = false;
    bool m_overwrite = false;
    QDir m_src;
    QDir m_dst;
    qint64 m_copied = 0;
    QStringList m_failedPaths;
    QString m_lastCreatedParent;
};

}  // namespace FS
