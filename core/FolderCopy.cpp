#include "FolderCopy.h"

#include <QDebug>
#include <QDirIterator>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "FileSystem.h"

namespace fs = std::filesystem;

namespace FS {

copy::copy(const QString &src, const QString &dst, QObject *parent) : QObject(parent), m_src(src), m_dst(dst) {}

bool copy::operator()(const QString &offset, bool dryRun)
{
    m_copied = 0;
    m_failedPaths.clear();
    m_lastCreatedParent.clear();

    const QString sourceRoot = PathCombine(m_src.absolutePath(), offset);
    const QString destinationRoot = PathCombine(m_dst.absolutePath(), offset);
    bool ok = true;

    // Files only: links to files count as files; links to folders are neither listed nor
    // entered; dangling links and special files are left out.
    QDirIterator it(sourceRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir root(sourceRoot);
    while (it.hasNext()) {
        const QString path = it.next();
        ok = copyOne(path, root.relativeFilePath(path), destinationRoot, dryRun) && ok;
    }

    if (!QFileInfo(sourceRoot).isDir())
        ok = copyOne(sourceRoot, QString(), destinationRoot, dryRun) && ok;
    return ok;
}

bool copy::copyOne(const QString &sourcePath, const QString &relativePath, const QString &destinationRoot, bool dryRun)
{
    if (m_filter && m_filter(relativePath) != m_whitelist)
        return true;

    const QString destination = PathCombine(destinationRoot, relativePath);
    std::error_code error;
    if (!dryRun) {
        // Trees hold many files per folder; create each parent once.
        const QString parent = QFileInfo(destination).path();
        if (parent != m_lastCreatedParent) {
            ensureFilePathExists(destination);
            m_lastCreatedParent = parent;
        }
        const fs::path from = fs::path(sourcePath.toStdString());
        fs::path to = fs::path(destination.toStdString());
        if (!m_followSymlinks && fs::is_symlink(fs::symlink_status(from, error))) {
            const fs::path target = fs::read_symlink(from, error);
            if (!error)
                fs::create_symlink(target, to, error);
        } else {
            // The non-throwing form: a path the system refuses (too long, no access) must end
            // as a failed copy, not as an exception out of the copy loop.
            std::error_code probe;
            if (fs::is_directory(to, probe))
                to /= from.filename();
            fs::copy_file(from, to, m_overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
        }
    }

    if (error) {
        qWarning() << "Failed to copy files:" << QString::fromStdString(error.message());
        qDebug() << "Source file:" << sourcePath;
        qDebug() << "Destination file:" << destination;
        m_failedPaths.append(destination);
        emit copyFailed(relativePath);
        return false;
    }
    ++m_copied;
    emit fileCopied(relativePath);
    return true;
}

}  // namespace FS
