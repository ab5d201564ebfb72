#include "ArchiveWriter.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <sys/stat.h>

namespace {

using EntryPtr = std::unique_ptr<archive_entry, void (*)(archive_entry *)>;

EntryPtr namedEntry(const QString &name)
{
    EntryPtr entry(archive_entry_new(), archive_entry_free);
    if (!entry)
        qCritical() << "Failed to create archive entry";
    else
        archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    return entry;
}

void releaseDiskWriter(archive *a)
{
    archive_write_close(a);
    archive_write_free(a);
}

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

}  // namespace

namespace KVLZip {

ArchiveWriter::ArchiveWriter(const QString &archiveName) : m_filename(archiveName) {}

ArchiveWriter::~ArchiveWriter()
{
    close();
}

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
    if (!fileInfo.exists()) {
        qCritical() << "File does not exist:" << fileInfo.filePath();
        return false;
    }

    EntryPtr entry = namedEntry(fileDest);
    if (!entry)
        return false;

    const QByteArray absolute = QFile::encodeName(fileInfo.absoluteFilePath());
    struct stat st {};
    if (::stat(absolute.constData(), &st) != 0) {
        qCritical() << "Failed to stat file:" << fileInfo.filePath();
        return false;
    }
    archive_entry_copy_stat(entry.get(), &st);

    if (fileInfo.isSymLink()) {
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_set_symlink_utf8(entry.get(), fileInfo.symLinkTarget().toUtf8().constData());
        archive_entry_set_size(entry.get(), 0);
        archive_entry_set_perm(entry.get(), posixPermissions(fileInfo.permissions()));
    } else if (fileInfo.isFile()) {
        archive_entry_set_filetype(entry.get(), AE_IFREG);
    } else {
        qCritical() << "Unsupported file type:" << fileInfo.filePath();
        return false;
    }

    if (archive_write_header(m_archive, entry.get()) != ARCHIVE_OK) {
        qCritical() << "Failed to write header for:" << fileDest << "-" << archive_error_string(m_archive);
        return false;
    }
    if (fileInfo.isSymLink() || !fileInfo.isFile())
        return true;

    QFile file(fileInfo.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qCritical() << "Failed to open file:" << fileInfo.filePath() << "error:" << file.errorString();
        return false;
    }
    char buffer[8192];
    while (!file.atEnd()) {
        const qint64 read = file.read(buffer, sizeof(buffer));
        if (read < 0) {
            qCritical() << "Read error in file:" << fileInfo.filePath();
            return false;
        }
        if (archive_write_data(m_archive, buffer, size_t(read)) < 0) {
            qCritical() << "Write error in archive for:" << fileDest;
            return false;
        }
    }
    return true;
}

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
    return file->writeFile(m_archive, QString(), true);
}

DiskWriterPtr ArchiveWriter::createDiskWriter()
{
    archive *a = archive_write_disk_new();
    const int flags = ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_ACL | ARCHIVE_EXTRACT_FFLAGS |
                      ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT;
    archive_write_disk_set_options(a, flags);
    archive_write_disk_set_standard_lookup(a);
    return DiskWriterPtr(a, releaseDiskWriter);
}

}  // namespace KVLZip
