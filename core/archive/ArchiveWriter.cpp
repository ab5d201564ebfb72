/*
 * Writes zip archives through one libarchive handle and also sets up the separate disk writer used
 * for extraction. open() creates the handle, the addFile() overloads each append one entry as a
 * header followed by its data, and close() finishes the archive and frees the handle. An entry
 * from disk is stored or deflated according to a sample of its first block. Failures are logged
 * and returned as false, and the handle then stays allocated until close() or the destructor.
 */
#include "ArchiveWriter.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using EntryPtr = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

// Null when libarchive cannot allocate the entry, so callers must test it before setting anything
// else.
EntryPtr namedEntry(const QString &name)
{
    EntryPtr entry(archive_entry_new(), archive_entry_free);
    if (!entry)
        qCritical() << "Failed to create archive entry";
    else
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    return entry;
}

// Closing is when the disk writer applies the modes and times of folders it had to put off, so the
// pointer must live until the last entry is written. The status of both calls is dropped.
void releaseDiskWriter(archive *a)
{
    archive_write_close(a);
    archive_write_free(a);
}

// Translates flag by flag: read and write for the owner plus read for group and others gives 0400
// + 0200 + 0040 + 0004 = 0644. Qt's separate "User" flags are ignored.
mode_t posixPermissions(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    if (permissions & QFileDevice::ReadOwner) mode |= S_IRUSR;
    if (permissions & QFileDevice::WriteOwner) mode |= S_IWUSR;
    if (permissions & QFileDevice::ExeOwner) mode |= S_IXUSR;
    if (permissions & QFileDevice::ReadGroup) mode |= S_IRGRP;
    if (permissions & QFileDevice::WriteGroup) mode |= S_IWGRP;
    if (permissions & QFileDevice::ExeGroup) mode |= S_IXGRP;
    if (permissions & QFileDevice::ReadOther) mode |= S_IROTH;
    if (permissions & QFileDevice::WriteOther) mode |= S_IWOTH;
    if (permissions & QFileDevice::ExeOther) mode |= S_IXOTH;
    return mode;
}

// Data that deflate cannot shrink (jars, images, sounds: compressed already) costs the
// compressor most of its time for nothing. Such data uses nearly all eight bits of every byte,
// which the spread of byte values over the first block shows for a few microseconds; a short
// sample reads lower than it is, so a small file is rather deflated than stored.
bool worthDeflating(const char *data, qint64 size)
{
    const qint64 sample = std::min<qint64>(size, 4096);
    std::array<int, 256> counts{};
    // The cast is needed where char is signed: a byte above 127 would otherwise index before the
    // array.
    for (qint64 i = 0; i < sample; ++i)
        ++counts[static_cast<unsigned char>(data[i])];
    // Shannon entropy of the sample. If all 256 values occur 16 times in 4096 bytes, each share is
    // 1/256 and the sum is 8 bits, so the data is stored; 64 equally common values give 6 and are
    // deflated. Values that do not occur are skipped because log2(0) would turn the sum into NaN.
    double bitsPerByte = 0;
    for (const int count : counts) {
        if (count > 0) {
            const double share = double(count) / double(sample);
            bitsPerByte -= share * std::log2(share);
        }
    }
    // A sample of n bytes cannot exceed log2(n) bits, so fewer than 231 bytes are always deflated.
    return bitsPerByte < 7.85;
}

}  // namespace

namespace KVLZip {

ArchiveWriter::ArchiveWriter(const QString &archiveName) : m_filename(archiveName) {}

// The result of close() is lost here, so a caller that must know whether the archive is complete
// calls close() itself first.
ArchiveWriter::~ArchiveWriter()
{
    close();
}

// The result must be heeded: addFile() only checks that a handle exists, and one does even after a
// failure further down.
bool ArchiveWriter::open()
{
    if (m_filename.isEmpty()) {
        qCritical() << "Archive m_filename not set.";
        return false;
    }
    if (!m_archive)
        m_archive = archive_write_new();
    if (!m_archive) {
        qCritical() << "Archive not initialized.";
        return false;
    }

    archive_write_set_format_by_name(m_archive, m_format.toUtf8().constData());
    // Options go to the format already chosen, so this has to follow the line above and come
    // before the file is opened.
    if (archive_write_set_options(m_archive, "hdrcharset=UTF-8") != ARCHIVE_OK) {
        qCritical() << "Failed to open archive file:" << m_filename << "-" << archive_error_string(m_archive);
        return false;
    }
#ifdef Q_OS_WIN
    const int status = archive_write_open_filename_w(m_archive, reinterpret_cast<const wchar_t *>(m_filename.utf16()));
#else
    const int status = archive_write_open_filename(m_archive, QFile::encodeName(m_filename).constData());
#endif
    if (status != ARCHIVE_OK) {
        qCritical() << "Failed to open archive file:" << m_filename << "-" << archive_error_string(m_archive);
        return false;
    }
    return true;
}

// Closing writes the zip's central directory, so false means the file may not be readable as an
// archive. The handle is freed even when closing failed, and a second call does nothing and
// returns true.
bool ArchiveWriter::close()
{
    if (!m_archive)
        return true;
    bool success = true;
    if (archive_write_close(m_archive) != ARCHIVE_OK) {
        qCritical() << "Failed to close archive" << m_filename << "-" << archive_error_string(m_archive);
        success = false;
    }
    if (archive_write_free(m_archive) != ARCHIVE_OK) {
        qCritical() << "Failed to free archive" << m_filename;
        success = false;
    }
    m_archive = nullptr;
    return success;
}

bool ArchiveWriter::addFile(const QString &fileName, const QString &fileDest)
{
    if (!m_archive) {
        qCritical() << "Archive not opened:" << m_filename;
        return false;
    }
    const QFileInfo fileInfo(fileName);
    const QByteArray absolute = QFile::encodeName(fileInfo.absoluteFilePath());
    // One look at the path itself, and one at the target only for a link: a link to nothing
    // counts as missing, and the entry takes the target's times either way.
    struct stat st {};
    const bool found = ::lstat(absolute.constData(), &st) == 0;
    // Kept in a variable because the stat() below overwrites `st` with the target's data, after
    // which the link can no longer be recognised.
    const bool isLink = found && S_ISLNK(st.st_mode);
    if (!found || (isLink && ::stat(absolute.constData(), &st) != 0)) {
        qCritical() << "File does not exist:" << fileInfo.filePath();
        return false;
    }

    EntryPtr entry = namedEntry(fileDest);
    if (!entry)
        return false;
    // Brings over size, times and mode together. For a link these are the target's, so type, size
    // and permissions are set again below.
    archive_entry_copy_stat(entry.get(), &st);

    if (isLink) {
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        // symLinkTarget() gives an absolute path, so a relative link is stored with an absolute
        // target.
        archive_entry_set_symlink_utf8(entry.get(), fileInfo.symLinkTarget().toUtf8().constData());
        archive_entry_set_size(entry.get(), 0);
        archive_entry_set_perm(entry.get(), posixPermissions(fileInfo.permissions()));
    } else if (S_ISREG(st.st_mode)) {
        archive_entry_set_filetype(entry.get(), AE_IFREG);
    } else {
        qCritical() << "Unsupported file type:" << fileInfo.filePath();
        return false;
    }

    if (isLink) {
        if (archive_write_header(m_archive, entry.get()) != ARCHIVE_OK) {
            qCritical() << "Failed to write header for:" << fileDest << "-" << archive_error_string(m_archive);
            return false;
        }
        return true;
    }

    QFile file(fileInfo.absoluteFilePath());
    // Unbuffered: the blocks go from the system straight to the compressor, until the end.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        qCritical() << "Failed to open file:" << fileInfo.filePath() << "error:" << file.errorString();
        return false;
    }
    constexpr qint64 blockSize = 64 * 1024;
    const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(blockSize));
    // The first block is read before the header, which names how the entry is compressed.
    qint64 read = file.read(buffer.get(), blockSize);
    const bool store = read > 0 && !worthDeflating(buffer.get(), read);
    // The setting belongs to the writer and takes effect at the next header, so it is switched
    // just around that call. It is switched back before the status is checked, so that a failed
    // header does not leave later entries stored.
    if (store)
        archive_write_zip_set_compression_store(m_archive);
    const int written = archive_write_header(m_archive, entry.get());
    // Every other entry is deflated, as the writer does by default.
    if (store)
        archive_write_zip_set_compression_deflate(m_archive);
    if (written != ARCHIVE_OK) {
        qCritical() << "Failed to write header for:" << fileDest << "-" << archive_error_string(m_archive);
        return false;
    }
    // Starts with the block already read above. A file of 150 KiB goes out as 65536, 65536 and
    // 22528 bytes, then a read of 0 ends the loop.
    for (; read > 0; read = file.read(buffer.get(), blockSize)) {
        if (archive_write_data(m_archive, buffer.get(), size_t(read)) < 0) {
            qCritical() << "Write error in archive for:" << fileDest;
            return false;
        }
    }
    // A read error ends the loop just as the end of the file does, and only the sign tells them
    // apart.
    if (read < 0) {
        qCritical() << "Read error in file:" << fileInfo.filePath();
        return false;
    }
    return true;
}

// The destination comes first here but last in the overload for files on disk. The size has to be
// set before the header is written, and the data is not sampled, so it is deflated whatever it
// holds.
bool ArchiveWriter::addFile(const QString &fileDest, const QByteArray &data)
{
    if (!m_archive) {
        qCritical() << "Archive not opened:" << m_filename;
        return false;
    }
    EntryPtr entry = namedEntry(fileDest);
    if (!entry)
        return false;
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_size(entry.get(), data.size());

    if (archive_write_header(m_archive, entry.get()) != ARCHIVE_OK) {
        qCritical() << "Failed to write header for:" << fileDest << "-" << archive_error_string(m_archive);
        return false;
    }
    if (archive_write_data(m_archive, data.constData(), size_t(data.size())) < 0) {
        qCritical() << "Write error in archive for:" << fileDest << "-" << archive_error_string(m_archive);
        return false;
    }
    return true;
}

bool ArchiveWriter::addFile(ArchiveReader::File *file)
{
    if (!m_archive) {
        qCritical() << "Archive not opened:" << m_filename;
        return false;
    }
    // The empty name keeps the entry's own, and true selects archive_write_data, which an archive
    // writer needs. `file` must not be null and must stand on an entry whose data is still unread.
    return file->writeFile(m_archive, QString(), true);
}

DiskWriterPtr ArchiveWriter::createDiskWriter()
{
    archive *a = archive_write_disk_new();
    // Ownership is not among the flags, so extracted files belong to the user running the program.
    // Absolute paths are not refused either, so callers can pass full paths.
    const int flags = ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_ACL | ARCHIVE_EXTRACT_FFLAGS |
                      ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT;
    archive_write_disk_set_options(a, flags);
    archive_write_disk_set_standard_lookup(a);
    return DiskWriterPtr(a, releaseDiskWriter);
}

}  // namespace KVLZip
