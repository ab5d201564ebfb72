/*
 * Gathers an extraction in a temporary folder and moves it into the target at the end by renames.
 * The path is prepare(), then hasRoomFor(), then place() and stagedPath() for the entries the
 * caller writes, then commit() or discard(). The temporary folder is the state these steps share:
 * root() is empty before prepare() succeeds and again after commit() has merged or discard() has
 * run. commit() looks through the whole staged tree for conflicts before its first rename. The
 * free space probe is the one thing shared between objects, and a mutex guards it.
 */
#include "ArchiveStaging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>

#include "core/FileSystem.h"
#include "core/FilesystemInfo.h"

namespace {

QMutex probeMutex;
KVLZip::ArchiveStaging::FreeSpaceProbe freeSpaceProbe;

// Returns -1 for a volume that cannot be measured, which hasRoomFor() takes as room enough. The
// probe runs with the mutex held, so it must not call setFreeSpaceProbe() itself.
qint64 freeSpaceAt(const QString &path)
{
    {
        const QMutexLocker lock(&probeMutex);
        if (freeSpaceProbe)
            return freeSpaceProbe(path);
    }
    // a volume that cannot be measured does not stop an extraction
    const FS::FilesystemInfo info = FS::statFS(path);
    return info.bytesTotal > 0 ? info.bytesAvailable : -1;
}

// The C locale keeps the figure alike in every language: 1536 gives "1.50 KiB".
QString dataSize(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

// Hidden and System bring in dot files and broken links; an entry left out here would not be moved
// and would vanish with the staging folder. Without NoDotAndDotDot the recursive callers would
// never end.
QStringList stagedEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// A rename cannot cross file systems, hence this test. stat follows links, so a linked folder
// counts as being on the volume it points to; a path that cannot be examined gives false.
bool sameDevice(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev;
}

// Whether a cleaned path lies below a cleaned folder, as plain text: called for every entry,
// so without the round trip through file URLs.
bool isBelow(const QString &folder, const QString &path)
{
    // The size test also keeps the index below in range, and makes the folder itself count as not
    // below itself.
    if (!path.startsWith(folder) || path.size() <= folder.size())
        return false;
    // The separator matters: "/a/bc" begins with "/a/b" but is not below it, while "/a/b/c" is.
    return folder.endsWith(u'/') || path.at(folder.size()) == u'/';
}

// isDir() follows links, so a link to a folder must be ruled out separately; such a link is moved
// as one entry and never walked into.
bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// Changes nothing on disk and returns the first conflict as a message, empty when there is none. A
// staged folder over a plain file is no conflict, since mergeInto() replaces that file.
QString findConflict(const QString &staged, const QString &target)
{
    for (const QString &name : stagedEntries(staged)) {
        const QFileInfo from(staged + u'/' + name);
        const QFileInfo to(target + u'/' + name);
        if (isRealFolder(from)) {
            if (to.isSymLink())
                return QCoreApplication::translate("KVLZip", "Extracting into %1 would write through a symbolic link").arg(to.filePath());
            if (to.isDir()) {
                const QString inner = findConflict(from.filePath(), to.filePath());
                if (!inner.isEmpty())
                    return inner;
            }
        } else if (isRealFolder(to)) {
            return QCoreApplication::translate("KVLZip", "Extracting %1 would replace the folder of that name").arg(to.filePath());
        }
    }
    return {};
}

// Uses std::rename because QFile::rename refuses a destination that exists. On POSIX systems a
// link at the destination is itself replaced, not the file it points to.
bool renameOver(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QCoreApplication::translate("KVLZip", "Could not move %1 into place").arg(to);
    return false;
}

// Stops at the first failure and does not undo the renames already made, so findConflict() has to
// run before it.
bool mergeInto(const QString &staged, const QString &target, QString *error)
{
    for (const QString &name : stagedEntries(staged)) {
        const QFileInfo from(staged + u'/' + name);
        const QFileInfo to(target + u'/' + name);
        if (isRealFolder(from) && isRealFolder(to)) {
            if (!mergeInto(from.filePath(), to.filePath(), error))
                return false;
            // The emptied staged folder stays behind and goes when the staging folder is removed.
            continue;
        }
        // a file where a folder goes is replaced, as the disk writer would replace it
        if (isRealFolder(from) && (to.exists() || to.isSymLink()) && !QFile::remove(to.filePath())) {
            *error = QCoreApplication::translate("KVLZip", "Could not replace %1").arg(to.filePath());
            return false;
        }
        // When the target has no folder of that name, this one rename moves the whole subtree.
        if (!renameOver(from.filePath(), to.filePath(), error))
            return false;
    }
    return true;
}

}  // namespace

namespace KVLZip {

// Cleaning drops a trailing "/", which stagedPath() and isBelow() rely on when they cut or compare
// at the length of the target.
ArchiveStaging::ArchiveStaging(QString target) : m_target(QDir::cleanPath(std::move(target))) {}

// Defined here because the header only declares QTemporaryDir, and destroying the pointer needs
// the full type. Whatever is still staged is deleted with it.
ArchiveStaging::~ArchiveStaging() = default;

bool ArchiveStaging::prepare(QString *error)
{
    const QFileInfo target(m_target);
    const QString parent = target.path();
    // Beside the target, so that nothing shows up inside it before the end; the final move is
    // a rename, so a target on another volume than its parent (a linked folder) stages inside.
    if (FS::ensureFolderPathExists(parent) && (!target.exists() || sameDevice(parent, m_target))) {
        auto staging = std::make_unique<QTemporaryDir>(parent + "/." + target.fileName() + ".extract-XXXXXX");
        if (staging->isValid()) {
            m_staging = std::move(staging);
            return true;
        }
    }
    // A parent that cannot be written to may still hold a writable target.
    if (FS::ensureFolderPathExists(m_target)) {
        auto staging = std::make_unique<QTemporaryDir>(m_target + "/.extract-XXXXXX");
        if (staging->isValid()) {
            m_staging = std::move(staging);
            return true;
        }
    }
    *error = QCoreApplication::translate("KVLZip", "Could not create a folder to extract into beside %1").arg(m_target);
    return false;
}

QString ArchiveStaging::cleanEntryName(const QString &entryName)
{
    return FS::RemoveInvalidPathChars(entryName);
}

// With the sub-folder "root/", "root/mods/a.jar" gives taken "mods/a.jar", subPath "mods/" and
// name "a.jar". A folder entry such as "root/mods/x/" is not split: its name is "mods/x/" and
// subPath stays empty. The caller must check `inside` before writing.
std::optional<ArchiveStaging::Placement> ArchiveStaging::place(const QString &entryName, const QString &subdir) const
{
    const QString cleanName = cleanEntryName(entryName);
    const QString cleanSubdir = cleanEntryName(subdir);
    if (!cleanName.startsWith(cleanSubdir))
        return std::nullopt;
    Placement placement;
    placement.taken = QDir::fromNativeSeparators(cleanName.mid(cleanSubdir.size()));
    QString relative = placement.taken;
    if (relative.startsWith(u'/'))
        relative.remove(0, 1);

    if (relative.contains(u'/') && !relative.endsWith(u'/')) {
        const qsizetype lastSlash = relative.lastIndexOf(u'/');
        placement.subPath = relative.left(lastSlash + 1);
        relative = relative.mid(lastSlash + 1);
    }
    placement.name = relative;

    if (relative.isEmpty()) {
        // Only a folder may stand for the target itself: anything else would be written over
        // the folder that receives the entries.
        placement.targetPath = m_target + u'/';
        placement.inside = cleanName.endsWith(u'/');
        return placement;
    }
    placement.targetPath = FS::PathCombine(m_target, placement.subPath, relative);
    if (relative.endsWith(u'/') && !placement.targetPath.endsWith(u'/'))
        placement.targetPath += u'/';
    placement.inside = isBelow(m_target, placement.targetPath);
    return placement;
}

void ArchiveStaging::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    const QMutexLocker lock(&probeMutex);
    freeSpaceProbe = std::move(probe);
}

bool ArchiveStaging::hasRoomFor(qint64 bytes, const QString &archiveName, QString *error) const
{
    const QString where = m_staging ? m_staging->path() : m_target;
    // The staging folder or target may not exist yet, so the nearest existing folder above it is
    // measured instead.
    const qint64 available = freeSpaceAt(FS::nearestExistentAncestor(where));
    if (available < 0 || bytes <= available)
        return true;
    *error = QCoreApplication::translate("KVLZip", "Not enough free disk space to extract %1: its entries declare %2 (%3 bytes), but only %4 (%5 bytes) "
                       "are free at %6.")
                 .arg(archiveName, dataSize(bytes), QString::number(bytes), dataSize(available), QString::number(available), m_target);
    return false;
}

QString ArchiveStaging::root() const
{
    return m_staging ? m_staging->path() : QString();
}

// For the target "/games/a", "/games/a/mods/" becomes the staging root plus "/mods/". The path
// must begin with the target, which is not checked, and prepare() must have succeeded.
QString ArchiveStaging::stagedPath(const QString &targetPath) const
{
    return root() + targetPath.mid(m_target.size());
}

bool ArchiveStaging::commit(QString *error)
{
    if (!m_staging) {
        *error = QCoreApplication::translate("KVLZip", "Nothing was extracted");
        return false;
    }
    // the target itself is the caller's choice and may be a link to a folder
    if (!FS::ensureFolderPathExists(m_target) || !QFileInfo(m_target).isDir()) {
        *error = QCoreApplication::translate("KVLZip", "Could not create the folder %1").arg(m_target);
        return false;
    }
    // A conflict leaves both trees untouched, and the staged one stays until discard() or
    // destruction.
    const QString conflict = findConflict(m_staging->path(), m_target);
    if (!conflict.isEmpty()) {
        *error = conflict;
        return false;
    }
    const bool merged = mergeInto(m_staging->path(), m_target, error);
    // The staging folder goes whether the merge succeeded or not, so a second commit() reports
    // that nothing was extracted.
    m_staging.reset();
    return merged;
}

void ArchiveStaging::discard()
{
    m_staging.reset();
}

}  // namespace KVLZip
