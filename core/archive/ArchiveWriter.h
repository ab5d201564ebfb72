#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "ArchiveReader.h"

struct archive;

namespace KVLZip {

// A libarchive disk writer; released by closing and freeing it.
using DiskWriterPtr = std::unique_ptr<archive, void (*)(archive *)>;

// Writes zip files with UTF-8 entry names: files from disk, bytes from memory, and entries
// copied straight out of another archive. Names are used as the caller builds them.
class ArchiveWriter {
public:
    explicit ArchiveWriter(const QString &archiveName);
    virtual ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    bool open();
    bool close();

    // A regular file, or a symbolic link stored as a link; folders are refused.
    bool addFile(const QString &fileName, const QString &fileDest);
    bool addFile(const QString &fileDest, const QByteArray &data);
    // Copies the cursor's current entry with its own name, header and data.
    bool addFile(ArchiveReader::File *file);

    // The disk writer every extraction writes through: restores permissions, times, ACLs and
    // file flags, refuses ".." elements and writing through symbolic links on disk.
    static DiskWriterPtr createDiskWriter();

private:
    archive *m_archive = nullptr;
    QString m_filename;
    QString m_format = QStringLiteral("zip");
};

}  // namespace KVLZip
