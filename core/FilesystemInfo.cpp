/*
 * Maps a path to the volume it lies on and answers from the volume's type whether clones and links
 * work there. The path overloads go through statFS, which asks QStorageInfo about the nearest
 * existing ancestor and turns the reported name into a FilesystemType; the last overload looks
 * that type up in a constant list. Nothing is cached, so each path query asks the system again.
 */
#include "FilesystemInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QStorageInfo>
#include <QStringList>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

using FS::FilesystemType;

// Walked in ascending order of the type: shorter names of earlier types win the fuzzy match.
const QMap<FilesystemType, QStringList> s_filesystem_type_names = {
    {FilesystemType::FAT, {"FAT"}},
    {FilesystemType::NTFS, {"NTFS"}},
    {FilesystemType::REFS, {"REFS"}},
    {FilesystemType::EXT, {"EXT"}},
    {FilesystemType::EXT_2_OLD, {"EXT_2_OLD", "EXT2_OLD"}},
    {FilesystemType::EXT_2_3_4, {"EXT2/3/4", "EXT_2_3_4", "EXT2", "EXT3", "EXT4"}},
    {FilesystemType::XFS, {"XFS"}},
    {FilesystemType::BTRFS, {"BTRFS"}},
    {FilesystemType::NFS, {"NFS"}},
    {FilesystemType::ZFS, {"ZFS"}},
    {FilesystemType::APFS, {"APFS"}},
    {FilesystemType::HFS, {"HFS"}},
    {FilesystemType::HFSPLUS, {"HFSPLUS"}},
    {FilesystemType::HFSX, {"HFSX"}},
    {FilesystemType::FUSEBLK, {"FUSEBLK"}},
    {FilesystemType::F2FS, {"F2FS"}},
    {FilesystemType::BCACHEFS, {"BCACHEFS"}},
    {FilesystemType::UNKNOWN, {"UNKNOWN"}},
};

// Lists what can clone, so UNKNOWN and unlisted types are refused.
const QList<FilesystemType> s_clone_filesystems = {
    FilesystemType::BTRFS, FilesystemType::APFS, FilesystemType::ZFS,
    FilesystemType::XFS,   FilesystemType::REFS, FilesystemType::BCACHEFS,
};

// Lists what cannot link, so here UNKNOWN counts as able.
const QList<FilesystemType> s_non_link_filesystems = {FilesystemType::FAT};

}  // namespace

namespace FS {

QString getFilesystemTypeName(FilesystemType type)
{
    const auto found = s_filesystem_type_names.constFind(type);
    if (found == s_filesystem_type_names.constEnd())
        return s_filesystem_type_names.value(FilesystemType::UNKNOWN).constFirst();
    return found->constFirst();
}

FilesystemType getFilesystemTypeFuzzy(const QString &fsName)
{
    const QString upper = fsName.toUpper();
    // QMap iterates by key, so the order of the enumerators decides: "hfsplus" ends as HFS, which
    // precedes HFSPLUS. "vfat" contains "FAT" and gives FAT.
    for (auto it = s_filesystem_type_names.constBegin(); it != s_filesystem_type_names.constEnd(); ++it) {
        for (const QString &name : it.value()) {
            if (upper.contains(name))
                return it.key();
        }
    }
    return FilesystemType::UNKNOWN;
}

FilesystemType getFilesystemType(const QString &name)
{
    const QString upper = name.toUpper();
    for (auto it = s_filesystem_type_names.constBegin(); it != s_filesystem_type_names.constEnd(); ++it) {
        // Compares whole list entries, so "ext4" gives EXT_2_3_4 and "vfat" gives UNKNOWN.
        if (it.value().contains(upper))
            return it.key();
    }
    return FilesystemType::UNKNOWN;
}

QString nearestExistentAncestor(const QString &path)
{
    if (QFileInfo::exists(path))
        return path;

    QDir dir(path);
    if (!dir.makeAbsolute())
        return {};
    do {
        // The path itself is known to be missing, so the step up comes before the first test. With
        // only /a present, /a/b/c goes to /a/b, then /a. The root ends the loop even if it does
        // not exist, hence the check afterwards.
        dir.setPath(QDir::cleanPath(dir.filePath(QStringLiteral(".."))));
    } while (!dir.exists() && !dir.isRoot());

    return dir.exists() ? dir.path() : QString();
}

FilesystemInfo statFS(const QString &path)
{
    FilesystemInfo info;
    const QStorageInfo storage(nearestExistentAncestor(path));
    // An invalid volume leaves the defaults: type UNKNOWN and an empty rootPath.
    if (!storage.isValid())
        return info;
    info.fsTypeName = QString::fromUtf8(storage.fileSystemType());
    info.fsType = getFilesystemTypeFuzzy(info.fsTypeName);
    info.blockSize = storage.blockSize();
    info.bytesAvailable = storage.bytesAvailable();
    info.bytesFree = storage.bytesFree();
    info.bytesTotal = storage.bytesTotal();
    info.name = storage.name();
    info.rootPath = storage.rootPath();
    return info;
}

bool canCloneOnFS(const QString &path)
{
    return canCloneOnFS(statFS(path));
}

bool canCloneOnFS(const FilesystemInfo &info)
{
    return canCloneOnFS(info.fsType);
}

bool canCloneOnFS(FilesystemType type)
{
    return s_clone_filesystems.contains(type);
}

bool canClone(const QString &src, const QString &dst)
{
    const auto srcInfo = statFS(src);
    const auto dstInfo = statFS(dst);
    // Two paths without a valid volume have equal, empty roots; the type checks still refuse them.
    return srcInfo.rootPath == dstInfo.rootPath && canCloneOnFS(srcInfo) && canCloneOnFS(dstInfo);
}

bool canLinkOnFS(const QString &path)
{
    return canLinkOnFS(statFS(path));
}

bool canLinkOnFS(const FilesystemInfo &info)
{
    return canLinkOnFS(info.fsType);
}

bool canLinkOnFS(FilesystemType type)
{
    return !s_non_link_filesystems.contains(type);
}

bool canLink(const QString &src, const QString &dst)
{
    // Looks at the two types only, not at whether both paths share a volume, which a hard link
    // also needs.
    return canLinkOnFS(src) && canLinkOnFS(dst);
}

int hardLinkCount(const QString &path)
{
    struct stat st {};
    // stat follows symbolic links, so for a link this counts the names of its target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        qWarning() << "Failed to count hard links for" << path << ":" << QString::fromLocal8Bit(std::strerror(errno));
        return 0;
    }
    return int(st.st_nlink);
}

}  // namespace FS
