#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct archive;
struct archive_entry;

namespace KVLZip {

// Reads archives of every format and filter libarchive knows, or zips alone. Nothing is held
// open between calls: every walk opens the file afresh and visits the entries in stored order.
class ArchiveReader {
public:
    // Zip alone for files that must be zips (mods, packs, worlds): a file of another format
    // then fails at once instead of being decompressed whole to find out.
    enum class Formats { Any, ZipOnly };

    // The cursor of one walk; belongs to the walk and must not be kept after its callback.
    class File {
    public:
        File();
        virtual ~File();
        File(const File &) = delete;
        File &operator=(const File &) = delete;

        QString filename();
        // The rest of the current entry's data; the final libarchive status goes to `outStatus`.
        QByteArray readAll(int *outStatus = nullptr);
        // The entry's data when it holds at most `maxSize` bytes and reads to its end; null
        // otherwise, so a huge or damaged entry of an untrusted archive is never held whole.
        std::optional<QByteArray> readAtMost(qint64 maxSize);
        QDateTime dateTime();
        int readNextHeader();
        bool skip();
        // Libarchive's last error, or that the walk inflated more than it may.
        QString error();
        bool isFile();
        // Why the last writeFile failed on the entry's data (naming the entry and the
        // archive); empty when it did not fail there.
        QString dataError() const { return m_dataError; }

        // Writes the current entry (header and data) to another libarchive handle, renamed to
        // `targetFileName` when that is not empty. With a root folder, a link entry whose link
        // or target would lie outside the root, judged on the real tree below it, is refused.
        // `notBlock`: archive_write_data (archive writers) rather than data blocks (disk writer).
        // Data that ends in a warning (a bad checksum) or that does not match the size the
        // header declares fails the entry, so a damaged entry is never passed on as whole.
        bool writeFile(archive *out, const QString &targetFileName, std::optional<QDir> root, bool notBlock);
        bool writeFile(archive *out, const QString &targetFileName, bool notBlock = false);

        // What the disk writer does besides the data, for writePlainFileBelow to do alike.
        struct DiskDefaults {
            // the process's file mode creation mask
            unsigned umask = 022;
            // the time a missing access or modification time of an entry stands in for
            qint64 startTime = 0;
        };
        enum class PlainWrite { Written, Declined, Failed };
        // Writes a plain file entry at `relativePath` below the folder open as `folderFd` the
        // way the disk writer does it (mode, times, the same checks of the data), opening the
        // place in one system call that takes no symbolic link on the way and never leaves the
        // folder. Declined, with nothing written, for any other kind of entry, an entry with
        // more to restore than mode and times, a name with "..", a place already taken or one
        // that cannot be reached so: the caller then hands the entry to the disk writer.
        PlainWrite writePlainFileBelow(int folderFd, const QString &relativePath, const DiskDefaults &defaults);

    private:
        friend class ArchiveReader;
        bool copyData(archive *out, bool notBlock);
        // Hands every block to `sink` (data, size, offset), checking the data against its header.
        bool copyBlocks(const std::function<bool(const void *, size_t, qint64)> &sink);
        // archive_read_data_block, counting what it inflates against the walk's bound.
        int readBlock(const void **buff, size_t *size, qint64 *offset);
        bool overBound() const { return m_maxInflated >= 0 && m_inflated > m_maxInflated; }

        std::unique_ptr<archive, int (*)(archive *)> m_archive;
        archive_entry *m_entry = nullptr;
        QString m_archivePath;
        QString m_dataError;
        qint64 m_maxInflated = -1;
        qint64 m_inflated = 0;
    };

    using ParseCallback = std::function<bool(File *, bool &stop)>;
    using SimpleParseCallback = std::function<bool(File *)>;

    explicit ArchiveReader(QString archivePath, qint64 blockSize = 10240);
    // `maxInflated`: the data bytes one walk may hand out, all entries together (negative: no
    // bound); a walk that needs more fails there, as a damaged archive does.
    ArchiveReader(QString archivePath, Formats formats, qint64 maxInflated = -1, qint64 blockSize = 10240);
    virtual ~ArchiveReader() = default;

    // Walks every entry; false when the archive cannot be opened, the callback refuses an
    // entry, or a header is damaged. Only the archive's proper end counts as success.
    bool parse(const ParseCallback &callback);
    bool parse(const SimpleParseCallback &callback);

    // Appends the entry names (only regular files when `onlyFiles`) to the collected names, and
    // the sizes their headers declare (0 when a header declares none) to the collected sizes.
    bool collectFiles(bool onlyFiles = true);
    QStringList getFiles() const { return m_fileNames; }
    QList<qint64> getFileSizes() const { return m_fileSizes; }
    QString getZipName() const { return m_archivePath; }

    // Whether a collected name, or a folder holding one, matches the path (case-insensitive).
    bool exists(const QString &filePath) const;

    // A cursor on the first entry with exactly this name, its data unread; null when absent.
    std::unique_ptr<File> goToFile(const QString &filename);

private:
    std::unique_ptr<File> openArchive() const;

    QString m_archivePath;
    qint64 m_blockSize;
    Formats m_formats = Formats::Any;
    qint64 m_maxInflated = -1;
    QStringList m_fileNames;
    QList<qint64> m_fileSizes;
};

}  // namespace KVLZip
