/*
 * Clones a file or a tree file by file and falls back to a plain copy where a clone is not
 * supported. A run first checks the two roots, then passes each file to cloneOne, which filters,
 * creates the parent folder, calls clone_file and records the outcome in the counters and signals.
 * clone_file reports through its error code, which also decides whether the fallback is tried.
 */
#include "FolderClone.h"

#include <QDebug>
#include <QFileInfo>

#include <cstring>
#include <filesystem>

#include "FileSystem.h"
#include "FilesystemInfo.h"
#include "PlatformClone.h"
#include "TreeWalk.h"

namespace FS {

clone::clone(const QString &src, const QString &dst, QObject *parent) : QObject(parent), m_src(src), m_dst(dst) {}

bool clone::operator()(const QString &offset, bool dryRun)
{
    // Dry runs are checked too. The destination need not exist yet, since statFS judges a missing
    // path by its nearest existing ancestor.
    if (!canClone(m_src.absolutePath(), m_dst.absolutePath())) {
        qWarning() << "Can not clone: not same device or not clone/reflink filesystem";
        qDebug() << "Source path:" << m_src.absolutePath();
        qDebug() << "Destination path:" << m_dst.absolutePath();
        emit cloneFailed(m_src.absolutePath(), m_dst.absolutePath());
        return false;
    }

    m_cloned = 0;
    m_failedClones.clear();
    const QString sourceRoot = PathCombine(m_src.absolutePath(), offset);
    const QString destinationRoot = PathCombine(m_dst.absolutePath(), offset);
    bool ok = true;

    walkTree(sourceRoot, [&](const QString &path, const QString &relative) {
        // cloneOne stands left of &&, so it still runs after an earlier failure; swapped, the
        // first failure would skip all later files.
        ok = cloneOne(path, relative, destinationRoot, dryRun) && ok;
    });
    // A source that is a single file has an empty relative path, so PathCombine yields
    // destinationRoot itself as the target.
    if (!QFileInfo(sourceRoot).isDir())
        ok = cloneOne(sourceRoot, QString(), destinationRoot, dryRun) && ok;
    return ok;
}

bool clone::cloneOne(const QString &sourcePath, const QString &relativePath, const QString &destinationRoot, bool dryRun)
{
    // Skips a match in blacklist mode and a non-match in whitelist mode. A skipped file counts as
    // success but is neither counted nor signalled.
    if (m_filter && m_filter(relativePath) != m_whitelist)
        return true;

    const QString destination = PathCombine(destinationRoot, relativePath);
    std::error_code error;
    bool failed = false;
    if (!dryRun) {
        ensureFilePathExists(destination);
        failed = !clone_file(sourcePath, destination, error);
    }
    if (failed) {
        qDebug() << "Failed to clone files: error" << error.value() << "message" << QString::fromStdString(error.message());
        qDebug() << "Source file:" << sourcePath;
        qDebug() << "Destination file:" << destination;
        m_failedClones.append({sourcePath, destination});
        emit cloneFailed(sourcePath, destination);
        return false;
    }
    // Dry runs get here as well, so they count and signal files that were not written.
    ++m_cloned;
    emit fileCloned(sourcePath, destination);
    return true;
}

bool clone_file(const QString &src, const QString &dst, std::error_code &ec)
{
    const QString srcPath = QDir::toNativeSeparators(QFileInfo(src).absoluteFilePath());
    const QString dstPath = QDir::toNativeSeparators(QFileInfo(dst).absoluteFilePath());
    const FilesystemInfo srcInfo = statFS(srcPath);
    const FilesystemInfo dstInfo = statFS(dstPath);

    if (srcInfo.rootPath != dstInfo.rootPath || srcInfo.fsType != dstInfo.fsType) {
        ec = std::make_error_code(std::errc::not_supported);
        qWarning() << "reflink/clone must be to the same device and filesystem! src and dst root filesystems do not match.";
        return false;
    }
    if (macos_bsd_clonefile(srcPath.toStdString(), dstPath.toStdString(), ec))
        return true;
    // Only an unsupported clone may go on to the copy; other errors end here with ec as the clone
    // call set it.
    if (!PlatformClone::isUnsupported(ec)) {
        qDebug() << "failed macos_bsd_clonefile:";
        return false;
    }
    // The volume turned the clone down and left no destination behind: copy plainly.
    qDebug() << "clone not supported here, copying" << srcPath;
    std::error_code copyError;
    // With copy_options::none an existing destination is an error, not overwritten.
    std::filesystem::copy_file(std::filesystem::u8path(srcPath.toStdString()), std::filesystem::u8path(dstPath.toStdString()),
                               std::filesystem::copy_options::none, copyError);
    if (copyError) {
        ec = std::error_code(copyError.value(), std::generic_category());
        return false;
    }
    // ec still holds the refusal of the clone attempt, which a caller would take for a failure.
    ec.clear();
    return true;
}

bool macos_bsd_clonefile(const std::string &src, const std::string &dst, std::error_code &ec)
{
    qDebug() << "attempting file clone via clonefile" << QString::fromStdString(src) << "to" << QString::fromStdString(dst);
    if (!PlatformClone::cloneFile(QByteArray::fromStdString(src), QByteArray::fromStdString(dst), ec)) {
        qDebug() << "Failed to clone file:" << QString::fromStdString(src) << "to" << QString::fromStdString(dst);
        qDebug() << "Error:" << std::strerror(ec.value());
        return false;
    }
    return true;
}

}  // namespace FS
