/*
 * Reads archives through libarchive, one entry at a time and forward only. `openArchive` makes a
 * fresh File that holds the handle and the current entry; `parse` and `goToFile` move it from
 * header to header, and the entry's data must be read or skipped before the next one. Data passes
 * through `readBlock`, which counts the inflated bytes of that File against one bound. An entry
 * goes to disk either through `writeFile` and a libarchive writer, with links checked against a
 * root, or through `writePlainFileBelow`, which writes simple files directly and declines the
 * rest.
 */
#include "ArchiveReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#endif

namespace {

// Libarchive gives null for a name it cannot turn into UTF-8, hence the fallback to the raw bytes
// in the local encoding. With both null the result is empty, which writeFile reads as "no such
// link".
QString decodePath(const char *utf8, const char *raw)
{
    QString decoded = QString::fromUtf8(utf8);
    if (decoded.isEmpty())
        decoded = QString::fromLocal8Bit(raw);
    return decoded;
}

// Follows a path on the real tree, component by component: components that exist are
// resolved through symbolic links, components that do not exist yet are taken as they stand.
// Missing folders of the place a link goes to will be created as plain folders, so stepping
// back out of them with ".." is sound; a ".." after any other missing component (which a later
// entry could still make a link) or a dangling link on the way cannot be judged.
class DiskWalk {
public:
    // `trusted`: missing components added now will be created as folders.
    bool step(const QString &part, bool trusted)
    {
        if (part.isEmpty() || part == QLatin1String("."))
            return true;
        if (part == QLatin1String("..")) {
            // Nothing is missing, so m_path is fully resolved and its textual parent is the real
            // one; the parent of "/" is "/" again.
            if (m_missing == 0) {
                m_path = QFileInfo(m_path).path();
                return true;
            }
            // More missing than trusted components means that the last one may yet become a link.
            // From /r, a trusted "a" and then ".." lead back to /r, but after a further untrusted
            // "b" the counts are 2 and 1 and ".." is refused.
            if (m_missing > m_trustedMissing)
                return false;
            m_path = QFileInfo(m_path).path();
            --m_missing;
            --m_trustedMissing;
            return true;
        }
        const QString next = m_path.endsWith(u'/') ? m_path + part : m_path + u'/' + part;
        // Below a missing component nothing can exist, so the disk is asked only while everything
        // so far was found.
        if (m_missing == 0) {
            const QFileInfo info(next);
            if (info.exists()) {
                m_path = info.canonicalFilePath();
                return true;
            }
            // exists() follows links, so a link that is there but "does not exist" is a dangling
            // one.
            if (info.isSymLink())
                return false;
        }
        m_path = next;
        ++m_missing;
        if (trusted)
            ++m_trustedMissing;
        return true;
    }

    bool walk(const QString &path, bool trusted)
    {
        // An absolute path, such as an absolute link target, starts again from "/" with both
        // counts at zero; a relative one goes on from the place reached so far.
        if (QDir::isAbsolutePath(path))
            *this = DiskWalk();
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            if (!step(part, trusted))
                return false;
        }
        return true;
    }

    QString path() const { return m_path; }

private:
    QString m_path = QStringLiteral("/");
    // How many components at the end of m_path are not on disk yet. m_trustedMissing counts those
    // of them that will be created as folders and so never exceeds it.
    int m_missing = 0;
    int m_trustedMissing = 0;
};

bool strictlyInside(const QString &root, const QString &path)
{
    // The closing slash keeps /data/rootless from passing as inside /data/root. The comparison is
    // plain text, so both paths have to be resolved beforehand.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

bool insideOrEqual(const QString &root, const QString &path)
{
    return path == root || strictlyInside(root, path);
}

struct LinkCheck {
    // Starts as false, so every early return of checkLink refuses the link.
    bool inside = false;
    // for a hard link: the target as an absolute path inside the root
    QString resolvedHardLink;
};

// Judges a link entry against the root the way the system will see it once written: the
// folder that receives the link and the place the link leads to must both lie in the root.
LinkCheck checkLink(const QDir &root, const QString &entryPath, const QString &linkTarget, bool symbolic)
{
    LinkCheck result;
    // A first test on the names alone: with the root /r, the entry "../x" becomes /x and is
    // refused before the disk is looked at.
    const QString linkPath = QDir::cleanPath(root.filePath(entryPath));
    const QUrl rootUrl = QUrl::fromLocalFile(root.absolutePath());
    if (!rootUrl.isParentOf(QUrl::fromLocalFile(linkPath)))
        return result;

    // The canonical path is empty when the root does not exist, and then no link can be judged.
    const QString realRoot = QFileInfo(root.absolutePath()).canonicalFilePath();
    if (realRoot.isEmpty())
        return result;

    DiskWalk linkFolder;
    // Missing parent folders are trusted here because writing the link creates them. The link may
    // sit directly in the root, hence insideOrEqual.
    if (!linkFolder.walk(QFileInfo(linkPath).path(), true) || !insideOrEqual(realRoot, linkFolder.path()))
        return result;
    // A symbolic target is followed from the folder that holds the link, a hard-link target from
    // the root. With the root /r and the link a/l, the target "../b" leads to /r/b as a symbolic
    // link but to /b as a hard link, which is refused.
    DiskWalk walk = linkFolder;
    if (!symbolic) {
        walk = DiskWalk();
        walk.walk(realRoot, true);
    }
    // The target is walked as untrusted, since a later entry may put a link where something is
    // still missing. A link to the root itself is refused too.
    if (!walk.walk(linkTarget, false) || !strictlyInside(realRoot, walk.path()))
        return result;
    const QString realTarget = walk.path();

    result.inside = true;
    if (!symbolic)
        result.resolvedHardLink = realTarget;
    return result;
}

}  // namespace

namespace KVLZip {

ArchiveReader::File::File() : m_archive(archive_read_new(), archive_read_free) {}

ArchiveReader::File::~File() = default;

QString ArchiveReader::File::filename()
{
    return decodePath(archive_entry_pathname_utf8(m_entry), archive_entry_pathname(m_entry));
}

// Returns whatever was read before a failure, so only a status of ARCHIVE_EOF in `outStatus` tells
// that the data is complete.
QByteArray ArchiveReader::File::readAll(int *outStatus)
{
    QByteArray output;
    const void *buff = nullptr;
    size_t size = 0;
    qint64 offset = 0;
    int status;
    while ((status = readBlock(&buff, &size, &offset)) == ARCHIVE_OK)
        output.append(static_cast<const char *>(buff), qsizetype(size));
    if (status != ARCHIVE_EOF)
        qWarning() << "libarchive read error:" << error();
    if (outStatus)
        *outStatus = status;
    return output;
}

std::optional<QByteArray> ArchiveReader::File::readAtMost(qint64 maxSize)
{
    // A declared size that is too large is refused before anything is inflated. The loop below
    // counts again, as the header may declare no size or too small a one.
    if (archive_entry_size_is_set(m_entry) && archive_entry_size(m_entry) > maxSize) {
        qWarning() << "Archive entry" << filename() << "is larger than" << maxSize << "bytes";
        return std::nullopt;
    }
    QByteArray output;
    const void *buff = nullptr;
    size_t size = 0;
    qint64 offset = 0;
    int status;
    while ((status = readBlock(&buff, &size, &offset)) == ARCHIVE_OK) {
        // Tested before the append, so the buffer never grows past maxSize: with a limit of 10,
        // blocks of 6 and 4 pass, while 6 and 5 give nullopt.
        if (output.size() + qint64(size) > maxSize) {
            qWarning() << "Archive entry" << filename() << "is larger than" << maxSize << "bytes";
            return std::nullopt;
        }
        output.append(static_cast<const char *>(buff), qsizetype(size));
    }
    if (status != ARCHIVE_EOF) {
        qWarning() << "libarchive read error:" << error();
        return std::nullopt;
    }
    return output;
}

QDateTime ArchiveReader::File::dateTime()
{
    const auto seconds = archive_entry_mtime(m_entry);
    const auto nanoseconds = archive_entry_mtime_nsec(m_entry);
    // The fraction is cut to whole milliseconds: 1500000 ns adds 1 ms.
    return QDateTime::fromSecsSinceEpoch(seconds).addMSecs(qint64(nanoseconds / 1000000.0));
}

int ArchiveReader::File::readNextHeader()
{
    // Once the bound is passed the File stays unusable, so a callback that ignored the failed read
    // cannot carry parse on to further entries.
    if (overBound())
        return ARCHIVE_FATAL;
    return archive_read_next_header(m_archive.get(), &m_entry);
}

int ArchiveReader::File::readBlock(const void **buff, size_t *size, qint64 *offset)
{
    if (overBound())
        return ARCHIVE_FATAL;
    // la_int64_t and qint64 may be different types of the same width, so the offset goes through a
    // local instead of a pointer cast.
    la_int64_t at = 0;
    const int status = archive_read_data_block(m_archive.get(), buff, size, &at);
    *offset = at;
    // A block that comes with a warning was inflated as well and counts. The block that crosses
    // the bound is reported as ARCHIVE_FATAL instead of being passed on as good data.
    if (status == ARCHIVE_OK || status == ARCHIVE_WARN) {
        m_inflated += qint64(*size);
        if (overBound()) {
            qWarning().noquote() << error();
            return ARCHIVE_FATAL;
        }
    }
    return status;
}

bool ArchiveReader::File::skip()
{
    return archive_read_data_skip(m_archive.get()) == ARCHIVE_OK;
}

QString ArchiveReader::File::error()
{
    // Libarchive knows nothing of the bound and would have no text for it, so this message comes
    // first.
    if (overBound())
        return QCoreApplication::translate("KVLZip", "Reading %1 would inflate more than %2 bytes.").arg(m_archivePath).arg(m_maxInflated);
    return QString::fromUtf8(archive_error_string(m_archive.get()));
}

bool ArchiveReader::File::isFile()
{
    return archive_entry_filetype(m_entry) == AE_IFREG;
}

bool ArchiveReader::File::writeFile(archive *out, const QString &targetFileName, bool notBlock)
{
    return writeFile(out, targetFileName, std::nullopt, notBlock);
}

bool ArchiveReader::File::writeFile(archive *out, const QString &targetFileName, std::optional<QDir> root, bool notBlock)
{
    // Cloned at most once, and only when a name has to change. Reading goes on with m_entry, which
    // also keeps the original name for the messages.
    std::unique_ptr<archive_entry, void (*)(archive_entry *)> clone(nullptr, archive_entry_free);
    auto editableEntry = [&]() {
        if (!clone)
            clone.reset(archive_entry_clone(m_entry));
        return clone.get();
    };
    if (!targetFileName.isEmpty())
        archive_entry_set_pathname_utf8(editableEntry(), targetFileName.toUtf8().constData());

    if (root) {
        // The check has to see the entry under its new name, as that decides the folder a relative
        // symbolic link starts from.
        archive_entry *entry = clone ? clone.get() : m_entry;
        const QString path = decodePath(archive_entry_pathname_utf8(entry), archive_entry_pathname(entry));
        const QString symlink = decodePath(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
        const QString hardlink = decodePath(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
        if (!path.isEmpty() && (!symlink.isEmpty() || !hardlink.isEmpty())) {
            const bool symbolic = !symlink.isEmpty();
            const LinkCheck check = checkLink(*root, path, symbolic ? symlink : hardlink, symbolic);
            if (!check.inside) {
                qCritical() << "Failed to write header to entry:" << filename() << "-" << "file outside root";
                return false;
            }
            // A relative hard-link target names a file of the archive, not of the process's
            // working folder, so it is bound to its place inside the root.
            if (!symbolic)
                archive_entry_set_hardlink_utf8(editableEntry(), check.resolvedHardLink.toUtf8().constData());
        }
    }

    archive_entry *entry = clone ? clone.get() : m_entry;
    // A warning for the header already counts as a failure here, while one from finishing the
    // entry below is logged and accepted.
    if (archive_write_header(out, entry) < ARCHIVE_OK) {
        qCritical() << "Failed to write header to entry:" << filename() << "-" << archive_error_string(out) << targetFileName;
        return false;
    }
    if (archive_entry_size(m_entry) > 0 && !copyData(out, notBlock))
        return false;

    const int finished = archive_write_finish_entry(out);
    if (finished < ARCHIVE_OK)
        qCritical() << "Failed to finish writing entry:" << archive_error_string(out);
    return finished >= ARCHIVE_WARN;
}

bool ArchiveReader::File::copyData(archive *out, bool notBlock)
{
    return copyBlocks([out, notBlock](const void *buff, size_t size, qint64 offset) {
        // An archive being written takes its data in sequence and reports the bytes taken; the
        // disk writer gets the offset, so that it can leave holes.
        const auto written = notBlock ? la_ssize_t(archive_write_data(out, buff, size))
                                      : la_ssize_t(archive_write_data_block(out, buff, size, offset));
        // the disk writer warns when it cuts a block short
        if (written < ARCHIVE_OK || (notBlock && size_t(written) != size)) {
            qCritical() << "Failed writing data block:" << archive_error_string(out);
            return false;
        }
        return true;
    });
}

// Gives each block to `sink` until the entry ends. m_dataError is set only when the entry itself
// is damaged; when the sink returns false it stays empty, which tells a failed write from bad
// data.
bool ArchiveReader::File::copyBlocks(const std::function<bool(const void *, size_t, qint64)> &sink)
{
    m_dataError.clear();
    const auto damaged = [this](const QString &why) {
        m_dataError = QCoreApplication::translate("KVLZip", "The entry %1 of %2 is damaged: %3").arg(filename(), m_archivePath, why);
        qCritical().noquote() << m_dataError;
        return false;
    };
    // Libarchive hands over the last block with a warning when the data's checksum or length
    // disagrees with the header, and the disk writer then sizes the file to what the header
    // declares: the block is never passed on, and the length is checked here as well.
    const bool sizeKnown = archive_entry_size_is_set(m_entry) != 0;
    const qint64 declared = archive_entry_size(m_entry);
    // a sparse entry may end in a hole that no block covers
    const bool sparse = archive_entry_sparse_count(m_entry) > 0;
    qint64 end = 0;
    for (;;) {
        const void *buff = nullptr;
        size_t size = 0;
        qint64 offset = 0;
        const int status = readBlock(&buff, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        if (status != ARCHIVE_OK)
            return damaged(error().trimmed());
        // `end` is the furthest position reached, not a sum, so holes count: 4096 bytes at 0 and
        // 100 bytes at 8192 give 8292.
        end = qMax(end, qint64(offset) + qint64(size));
        // Tested before the sink is called: with 100 bytes declared and two blocks of 64, the
        // second is refused and never written.
        if (sizeKnown && end > declared)
            return damaged(QCoreApplication::translate("KVLZip", "it holds more than the %1 bytes its header declares").arg(declared));
        if (!sink(buff, size, offset))
            return false;
    }
    // Catches data that stops early without an error from libarchive, such as 64 bytes where 100
    // are declared.
    if (sizeKnown && !sparse && end != declared)
        return damaged(QCoreApplication::translate("KVLZip", "it holds %1 bytes, but its header declares %2").arg(end).arg(declared));
    return true;
}

// Declined means that no file was made and none of the entry's data was read, so the caller can
// still pass the entry to writeFile. Failed comes after the file was created, when the data may be
// partly used up and the entry cannot be handed on.
ArchiveReader::File::PlainWrite ArchiveReader::File::writePlainFileBelow(int folderFd, const QString &relativePath,
                                                                         const DiskDefaults &defaults)
{
#if defined(Q_OS_LINUX) && defined(SYS_openat2)
    // Anything the disk writer would restore beyond mode and times, or judge on its own.
    const mode_t mode = archive_entry_mode(m_entry);
    if (archive_entry_filetype(m_entry) != AE_IFREG || archive_entry_hardlink(m_entry) || archive_entry_symlink(m_entry) ||
        !archive_entry_size_is_set(m_entry) || archive_entry_sparse_count(m_entry) > 0 || (mode & 07000) != 0 ||
        archive_entry_acl_count(m_entry, ARCHIVE_ENTRY_ACL_TYPE_POSIX1E | ARCHIVE_ENTRY_ACL_TYPE_NFS4) > 0 ||
        archive_entry_xattr_count(m_entry) > 0)
        return PlainWrite::Declined;
    unsigned long setFlags = 0;
    unsigned long clearFlags = 0;
    archive_entry_fflags(m_entry, &setFlags, &clearFlags);
    size_t macMetadata = 0;
    if (setFlags != 0 || clearFlags != 0 || archive_entry_mac_metadata(m_entry, &macMetadata) != nullptr)
        return PlainWrite::Declined;
    // Whole components are compared, so a name like "a..b" passes while "a/../b" is declined.
    if (relativePath.isEmpty() || relativePath.startsWith(u'/') || relativePath.split(u'/').contains(QLatin1String("..")))
        return PlainWrite::Declined;

    // The disk writer's secure-symlink check, and its refusal of names that climb out, in the
    // kernel: no symbolic link anywhere on the way, nothing outside the folder. O_EXCL leaves a
    // place that is taken (a duplicate entry, a link) to the disk writer, which replaces it.
    const mode_t finalMode = mode & 0777;
    open_how how{};
    how.flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    // Masked here so that the code knows which bits creation leaves out: for 0666 and a mask of
    // 022 the file starts as 0644 and needs the fchmod below, for 0644 it does not.
    how.mode = finalMode & ~mode_t(defaults.umask);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const QByteArray path = QFile::encodeName(relativePath);
    const int fd = int(::syscall(SYS_openat2, folderFd, path.constData(), &how, sizeof how));
    // A kernel without openat2, a parent folder that does not exist yet and a name already taken
    // all end here, with the entry's data still unread.
    if (fd < 0)
        return PlainWrite::Declined;
    const auto failed = [&](const char *what) {
        // errno is read before close, which may change it.
        qCritical() << "Failed to" << what << relativePath << "-" << std::strerror(errno);
        ::close(fd);
        return PlainWrite::Failed;
    };
    if (archive_entry_size(m_entry) > 0) {
        const bool copied = copyBlocks([&](const void *buff, size_t size, qint64 offset) {
            const char *data = static_cast<const char *>(buff);
            while (size > 0) {
                // pwrite may take only part of a block, so the loop moves on by what was written.
                // The explicit offset keeps each block in its place.
                const ssize_t written = ::pwrite(fd, data, size, off_t(offset));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written <= 0) {
                    // A write of 0 bytes sets no errno, and going on would loop forever; it is
                    // reported as a full disk unless errno says otherwise.
                    qCritical() << "Failed writing data block:" << std::strerror(errno ? errno : ENOSPC);
                    return false;
                }
                data += written;
                size -= size_t(written);
                offset += written;
            }
            return true;
        });
        if (!copied) {
            ::close(fd);
            return PlainWrite::Failed;
        }
    }
    // the mode is restored whole, beyond the creation mask; then the times, as they come last
    if (how.mode != finalMode && ::fchmod(fd, finalMode) != 0)
        return failed("set the mode of");
    const bool atimeSet = archive_entry_atime_is_set(m_entry) != 0;
    const bool mtimeSet = archive_entry_mtime_is_set(m_entry) != 0;
    if (atimeSet || mtimeSet) {
        timespec times[2];
        // futimens expects the access time first, then the modification time, and sets both. When
        // the entry has only one, the other becomes the start time from `defaults`.
        times[0].tv_sec = atimeSet ? archive_entry_atime(m_entry) : time_t(defaults.startTime);
        times[0].tv_nsec = atimeSet ? archive_entry_atime_nsec(m_entry) : 0;
        times[1].tv_sec = mtimeSet ? archive_entry_mtime(m_entry) : time_t(defaults.startTime);
        times[1].tv_nsec = mtimeSet ? archive_entry_mtime_nsec(m_entry) : 0;
        if (::futimens(fd, times) != 0)
            return failed("set the times of");
    }
    // Some file systems report a failed write only at close, so the file counts as written only
    // after this succeeds.
    if (::close(fd) != 0) {
        qCritical() << "Failed to close" << relativePath << "-" << std::strerror(errno);
        return PlainWrite::Failed;
    }
    return PlainWrite::Written;
#else
    Q_UNUSED(folderFd);
    Q_UNUSED(relativePath);
    Q_UNUSED(defaults);
    // Other systems decline every entry, which leaves them all to the disk writer.
    return PlainWrite::Declined;
#endif
}

ArchiveReader::ArchiveReader(QString archivePath, qint64 blockSize) : m_archivePath(std::move(archivePath)), m_blockSize(blockSize) {}

ArchiveReader::ArchiveReader(QString archivePath, Formats formats, qint64 maxInflated, qint64 blockSize)
    : m_archivePath(std::move(archivePath)), m_blockSize(blockSize), m_formats(formats), m_maxInflated(maxInflated)
{}

// Each call opens the file anew with its own count of inflated bytes, so several Files of one
// reader do not disturb each other. Returns null when the open fails.
std::unique_ptr<ArchiveReader::File> ArchiveReader::openArchive() const
{
    auto file = std::make_unique<File>();
    file->m_archivePath = m_archivePath;
    file->m_maxInflated = m_maxInflated;
    archive *a = file->m_archive.get();
    // ZipOnly turns on neither the other formats nor the compression filters, so such a file is
    // not recognised.
    if (m_formats == Formats::ZipOnly) {
        archive_read_support_format_zip(a);
    } else {
        archive_read_support_format_all(a);
        archive_read_support_filter_all(a);
    }
#ifdef Q_OS_WIN
    const int status = archive_read_open_filename_w(a, reinterpret_cast<const wchar_t *>(m_archivePath.utf16()), size_t(m_blockSize));
#else
    const int status = archive_read_open_filename(a, QFile::encodeName(m_archivePath).constData(), size_t(m_blockSize));
#endif
    if (status != ARCHIVE_OK) {
        qCritical() << "Failed to open archive file:" << m_archivePath << "-" << file->error();
        return nullptr;
    }
    return file;
}

bool ArchiveReader::parse(const ParseCallback &callback)
{
    auto file = openArchive();
    if (!file)
        return false;

    bool stop = false;
    int status;
    // A header with a warning is still usable and goes to the callback. A false return from the
    // callback fails the whole parse, while setting `stop` ends it early as a success.
    while ((status = file->readNextHeader()) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (status == ARCHIVE_WARN)
            qWarning() << "Warning while reading the header of" << file->filename() << "-" << file->error();
        if (!callback(file.get(), stop)) {
            qCritical() << "Failed to parse file:" << file->filename() << "-" << file->error();
            return false;
        }
        if (stop)
            break;
    }
    // After a stop the status is still that of the last header, so only a loop that ran out by
    // itself must have reached ARCHIVE_EOF.
    if (!stop && status != ARCHIVE_EOF) {
        qCritical() << "Failed to read the next entry of" << m_archivePath << "-" << file->error();
        return false;
    }
    archive_read_close(file->m_archive.get());
    return true;
}

bool ArchiveReader::parse(const SimpleParseCallback &callback)
{
    return parse([&callback](File *file, bool &) { return callback(file); });
}

bool ArchiveReader::collectFiles(bool onlyFiles)
{
    return parse([this, onlyFiles](File *file) {
        // Names and sizes are added in pairs, so one index serves both lists; an undeclared size
        // is stored as 0.
        if (!onlyFiles || file->isFile()) {
            m_fileNames << file->filename();
            m_fileSizes << (archive_entry_size_is_set(file->m_entry) ? qint64(archive_entry_size(file->m_entry)) : 0);
        }
        return file->skip();
    });
}

// Looks only at the names gathered by collectFiles, ignoring case; before that call only the root
// is found.
bool ArchiveReader::exists(const QString &filePath) const
{
    if (filePath.isEmpty() || filePath == QLatin1String("/"))
        return true;
    QString path = QDir::cleanPath(filePath);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path == QLatin1String(".."))
        return false;
    if (path == QLatin1String("."))
        return true;
    if (m_fileNames.contains(path, Qt::CaseInsensitive))
        return true;
    // Finds folders that have no entry of their own: "a" exists because of "a/b.txt". The slash
    // keeps "ab.txt" from matching.
    const QString folder = path + u'/';
    for (const QString &name : m_fileNames) {
        if (name.startsWith(folder, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::unique_ptr<ArchiveReader::File> ArchiveReader::goToFile(const QString &filename)
{
    auto file = openArchive();
    if (!file)
        return nullptr;
    while (file->readNextHeader() == ARCHIVE_OK) {
        // The match is exact, case included, unlike in exists(). The returned File stands on the
        // entry with its data unread and belongs to the caller.
        if (file->filename() == filename)
            return file;
        archive_read_data_skip(file->m_archive.get());
    }
    archive_read_close(file->m_archive.get());
    return nullptr;
}

}  // namespace KVLZip
