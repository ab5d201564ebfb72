#pragma once

#include <QDir>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <system_error>

#include "PathFilter.h"

namespace FS {

// Copies a file or folder tree by cloning every file copy-on-write, so that source and copy
// share their storage until one changes. Refused unless both lie on one clone-capable volume.
// Same shape as FS::copy: options, then runs (a dry run only counts), a signal per file.
class clone final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(clone)
public:
    clone(const QString &src, const QString &dst, QObject *parent = nullptr);

    void setFilter(PathFilter filter) { m_filter = std::move(filter); }
    // false: files the filter matches are left out; true: only those are taken.
    void setFilterIsWhitelist(bool whitelist) { m_whitelist = whitelist; }

    // `offset` is a path below both roots. True when every file was cloned.
    bool operator()(const QString &offset, bool dryRun = false);
    bool operator()(bool dryRun = false) { return operator()(QString(), dryRun); }

    qint64 clonedCount() const { return m_cloned; }
    QList<QPair<QString, QString>> failedClones() const { return m_failedClones; }

signals:
    void fileCloned(const QString &src, const QString &dst);
    // One file failed, or the whole run was refused (then the two roots).
    void cloneFailed(const QString &src, const QString &dst);

private:
    bool cloneOne(const QString &sourcePath, const QString &relativePath, const QString &destinationRoot, bool dryRun);

    PathFilter m_filter;
    bool m_whitelist = false;
    QDir m_src;
    QDir m_dst;
    qint64 m_cloned = 0;
    QList<QPair<QString, QString>> m_failedClones;
};

// Clones one file. Where the volume turns the clone down (no reflink support, another
// subvolume), the file is copied plainly instead; a destination that exists is an error.
bool clone_file(const QString &src, const QString &dst, std::error_code &ec);
// The system's clone call on two native UTF-8 paths (clonefile on macOS, FICLONE on Linux).
bool macos_bsd_clonefile(const std::string &src, const std::string &dst, std::error_code &ec);

}  // namespace FS
