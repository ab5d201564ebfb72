#pragma once

#include <QString>

// What kind of file system holds a path, and what it allows: copy-on-write clones, links.
namespace FS {

enum class FilesystemType {
    FAT,
    NTFS,
    REFS,
    EXT,
    EXT_2_OLD,
    EXT_2_3_4,
    XFS,
    BTRFS,
    NFS,
    ZFS,
    APFS,
    HFS,
    HFSPLUS,
    HFSX,
    FUSEBLK,
    F2FS,
    BCACHEFS,
    UNKNOWN
};

struct FilesystemInfo {
    FilesystemType fsType = FilesystemType::UNKNOWN;
    QString fsTypeName;
    int blockSize = 0;
    qint64 bytesAvailable = 0;
    qint64 bytesFree = 0;
    qint64 bytesTotal = 0;
    QString name;
    QString rootPath;
};

QString getFilesystemTypeName(FilesystemType type);
// First type whose name occurs anywhere in the upper-cased text (so "ext4" gives EXT).
FilesystemType getFilesystemTypeFuzzy(const QString &fsName);
// The type with exactly this name, compared upper-cased.
FilesystemType getFilesystemType(const QString &name);

// The path itself when it exists, else its nearest existing parent folder; null when none.
QString nearestExistentAncestor(const QString &path);
// Describes the volume the path is on, or would be created on.
FilesystemInfo statFS(const QString &path);

bool canCloneOnFS(const QString &path);
bool canCloneOnFS(const FilesystemInfo &info);
bool canCloneOnFS(FilesystemType type);
bool canClone(const QString &src, const QString &dst);

bool canLinkOnFS(const QString &path);
bool canLinkOnFS(const FilesystemInfo &info);
bool canLinkOnFS(FilesystemType type);
bool canLink(const QString &src, const QString &dst);

// 0 when the file cannot be queried.
int hardLinkCount(const QString &path);

}  // namespace FS
