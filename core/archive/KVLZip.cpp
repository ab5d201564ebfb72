#include "KVLZip.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ArchiveReader.h"
#include "ArchiveStaging.h"
#include "ArchiveWriter.h"
#include "core/FileSystem.h"

namespace {

Q_LOGGING_CATEGORY(archiveLog, "launcher.archive")

// The end-of-central-directory record alone: a zip without entries.
constexpr qint64 emptyZipSize = 22;

bool collectRecursively(const QString &rootDir, const QString &subDir, QList<QFileInfo> *files,
                        const KVLZip::FilterFileFunction &excludeFilter, QSet<QString> &visited)
{
    const QDir root(rootDir);
    if (!root.exists())
        return false;
    const QDir folder(subDir.isEmpty() ? rootDir : subDir);
    if (!folder.exists())
        return false;
    // a link to a folder above would otherwise be walked forever
    const QString canonical = QFileInfo(folder.absolutePath()).canonicalFilePath();
    if (visited.contains(canonical))
        return true;
    visited.insert(canonical);

    // One listing of the folder: every folder, hidden ones too, and the files that are not hidden.
    QList<QFileInfo> folders;
    QList<QFileInfo> entries;
    QDirIterator listing(folder.path(), QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    while (listing.hasNext()) {
        const QFileInfo entry = listing.nextFileInfo();
        if (entry.isDir())
            folders.append(entry);
        else if (!entry.isHidden())
            entries.append(entry);
    }
    for (const QFileInfo &child : std::as_const(folders)) {
        if (!collectRecursively(rootDir, child.filePath(), files, excludeFilter, visited))
            return false;
    }
    for (const QFileInfo &file : std::as_const(entries)) {
        if (excludeFilter && excludeFilter(file)) {
            qDebug() << "Skipping file" << root.relativeFilePath(file.absoluteFilePath());
            continue;
        }
        files->append(file);
    }
    return true;
}

// The folder an extraction writes into, open for ArchiveReader::File::writePlainFileBelow. It
// declines every entry (the disk writer takes them all, as it would) when the folder cannot be
// opened or its own path passes a symbolic link, which the disk writer's check refuses.
class PlainFileRoot {
public:
    explicit PlainFileRoot(const QString &root) : m_prefix(root + u'/')
    {
#ifdef Q_OS_UNIX
        QString walked;
        for (const QString &part : root.split(u'/', Qt::SkipEmptyParts)) {
            walked += u'/' + part;
            struct stat info {};
            if (::lstat(QFile::encodeName(walked).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                return;
        }
        m_fd = ::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        m_defaults.umask = processUmask();
        m_defaults.startTime = qint64(std::time(nullptr));
#endif
    }
    ~PlainFileRoot()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    PlainFileRoot(const PlainFileRoot &) = delete;
    PlainFileRoot &operator=(const PlainFileRoot &) = delete;

    KVLZip::ArchiveReader::File::PlainWrite write(KVLZip::ArchiveReader::File *file, const QString &path) const
    {
        if (m_fd < 0 || !path.startsWith(m_prefix))
            return KVLZip::ArchiveReader::File::PlainWrite::Declined;
        return file->writePlainFileBelow(m_fd, path.mid(m_prefix.size()), m_defaults);
    }

private:
#ifdef Q_OS_UNIX
    // Read where the system shows it: setting the mask to read it back is seen by every thread.
    static unsigned processUmask()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:")) {
                    bool ok = false;
                    const unsigned mask = line.mid(6).trimmed().toUInt(&ok, 8);
                    if (ok)
                        return mask;
                }
            }
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return unsigned(mask);
    }
#endif

    QString m_prefix;
    int m_fd = -1;
    KVLZip::ArchiveReader::File::DiskDefaults m_defaults;
};

// Makes the folders of `subPath` (relative to `root`) that `made` does not list yet, and lists
// them. Every folder of an archive costs one system call: making the whole path afresh for each
// would look at each part of it first, and archives hold thousands of folders. A sub-path with
// "." or ".." parts is made the general way.
bool makeFoldersBelow(const QString &root, const QString &subPath, QSet<QString> &made)
{
    if (made.contains(subPath))
        return true;
    const QStringList parts = subPath.split(u'/', Qt::SkipEmptyParts);
#ifdef Q_OS_UNIX
    const bool plain = std::none_of(parts.begin(), parts.end(), [](const QString &part) { return part == u"." || part == u".."; });
#else
    const bool plain = false;
#endif
    if (!plain) {
        if (!FS::ensureFolderPathExists(FS::PathCombine(root, subPath)))
            return false;
        made.insert(subPath);
        return true;
    }
#ifdef Q_OS_UNIX
    QString prefix;
    for (const QString &part : parts) {
        prefix += part + u'/';
        if (made.contains(prefix))
            continue;
        const QByteArray path = QFile::encodeName(root + u'/' + prefix);
        if (::mkdir(path.constData(), 0777) != 0) {
            // a folder already there (a target that is written straight into) is taken as it is
            struct stat info {};
            if (errno != EEXIST || ::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                return false;
        }
        made.insert(prefix);
    }
    made.insert(subPath);
#endif
    return true;
}

}  // namespace

namespace KVLZip {

bool mergeZipFiles(ArchiveWriter &into, const QFileInfo &from, QSet<QString> &contained, const FilterFunction &filter)
{
    ArchiveReader reader(from.absoluteFilePath());
    return reader.parse([&](ArchiveReader::File *file) {
        const QString name = file->filename();
        if (filter && !filter(name)) {
            qDebug() << "Skipping file" << name << "from" << from.fileName() << "- filtered";
            return file->skip();
        }
        if (contained.contains(name)) {
            qDebug() << "Skipping already contained file" << name << "from" << from.fileName();
            return file->skip();
        }
        contained.insert(name);
        if (!into.addFile(file)) {
            qCritical() << "Failed to copy data of" << name << "into the jar";
            return false;
        }
        return true;
    });
}

bool compressDirFiles(ArchiveWriter &zip, const QString &dir, const QList<QFileInfo> &files)
{
    const QDir directory(dir);
    if (!directory.exists())
        return false;
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        if (!zip.addFile(path, directory.relativeFilePath(path)))
            return false;
    }
    return true;
}

bool collectFileListRecursively(const QString &rootDir, const QString &subDir, QList<QFileInfo> *files,
                                const FilterFileFunction &excludeFilter)
{
    QSet<QString> visited;
    return collectRecursively(rootDir, subDir, files, excludeFilter, visited);
}

ExtractionResult extract(ArchiveReader &zip, const QString &subdir, const QString &target, const ExtractionObserver &observer,
                         Landing landing, const FilterFunction &takes)
{
    const QString targetRoot = QDir(target).absolutePath();
    qDebug() << "Extracting subdir" << subdir << "from" << zip.getZipName() << "to" << targetRoot;
    ExtractionResult result;
    if (!zip.collectFiles(true)) {
        result.error = QCoreApplication::translate("KVLZip", "Failed to enumerate files in archive");
        return result;
    }
    const QStringList files = zip.getFiles();
    if (files.isEmpty()) {
        result.empty = true;
        return result;
    }
    if (observer.counted)
        observer.counted(files.size());

    ArchiveStaging staging(targetRoot);
    const bool direct = landing == Landing::Direct;
    QString error;
    if (direct ? !FS::ensureFolderPathExists(targetRoot) : !staging.prepare(&error)) {
        result.error = direct ? QCoreApplication::translate("KVLZip", "Could not create the folder %1").arg(targetRoot) : error;
        return result;
    }
    // What the headers declare is what the disk writer makes room for, whatever the data holds.
    const QList<qint64> sizes = zip.getFileSizes();
    qint64 declared = 0;
    // every name begins with the empty sub-folder: then no entry's place needs working out here
    const bool everyFile = subdir.isEmpty() && !takes;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (everyFile || ((!takes || takes(files.at(i))) && staging.place(files.at(i), subdir)))
            declared = sizes.at(i) > std::numeric_limits<qint64>::max() - declared ? std::numeric_limits<qint64>::max() : declared + sizes.at(i);
    }
    if (!staging.hasRoomFor(declared, zip.getZipName(), &error)) {
        result.error = error;
        return result;
    }

    auto disk = ArchiveWriter::createDiskWriter();
    // Written straight into the target, the entries still go through the disk writer's refusal
    // of symbolic links on their way, which the move out of a staging folder checks otherwise.
    const QString stagingRoot = direct ? targetRoot : staging.root();
    const QDir stagingDir(stagingRoot);
    // Plain files are written below the root's own descriptor, which the disk writer cannot do:
    // it walks the whole absolute path for symbolic links on every entry.
    const PlainFileRoot plainRoot(stagingRoot);
    QSet<QString> madeFolders;
    const bool walked = zip.parse([&](ArchiveReader::File *file) {
        if (observer.canceled && observer.canceled()) {
            result.canceled = true;
            return false;
        }
        if (observer.step)
            observer.step();
        if (takes && !takes(file->filename()))
            return true;
        const auto placement = staging.place(file->filename(), subdir);
        if (!placement)
            return true;
        if (observer.unpacking)
            observer.unpacking(placement->taken);
        if (!placement->inside) {
            result.error = QCoreApplication::translate("KVLZip", "Extracting %1 was cancelled, because it was effectively outside of the target path %2")
                               .arg(placement->name, targetRoot);
            return false;
        }
        // a folder entry naming the target itself: the target is made anyway
        if (placement->targetPath == targetRoot + u'/')
            return true;
        const auto failed = [&] { return QCoreApplication::translate("KVLZip", "Failed to extract file %1 to %2").arg(placement->taken, placement->targetPath); };
        // entries of one folder follow each other: each folder is made (and looked at) once
        if (!placement->subPath.isEmpty() && !makeFoldersBelow(stagingRoot, placement->subPath, madeFolders)) {
            result.error = failed();
            return false;
        }
        const QString written = direct ? placement->targetPath : staging.stagedPath(placement->targetPath);
        const auto plain = plainRoot.write(file, written);
        if (plain == ArchiveReader::File::PlainWrite::Failed) {
            result.error = file->dataError().isEmpty() ? failed() : file->dataError();
            return false;
        }
        if (plain == ArchiveReader::File::PlainWrite::Declined && !file->writeFile(disk.get(), written, stagingDir, false)) {
            result.error = file->dataError().isEmpty() ? failed() : file->dataError();
            return false;
        }
        result.extracted.append(placement->targetPath);
        qCDebug(archiveLog) << "Extracted file" << placement->name << "to" << placement->targetPath;
        return true;
    });
    // the disk writer finishes its last entry when it closes: before the staging goes
    disk.reset();

    if (!walked || result.canceled) {
        staging.discard();
        if (!result.canceled && !result.error)
            result.error = QCoreApplication::translate("KVLZip", "Failed to parse file %1").arg(zip.getZipName());
        result.extracted.clear();
        return result;
    }
    if (!direct && !staging.commit(&error)) {
        result.error = error;
        result.extracted.clear();
    }
    return result;
}

namespace {

std::optional<QStringList> reported(ExtractionResult result)
{
    if (result.error) {
        qWarning().noquote() << *result.error;
        return std::nullopt;
    }
    if (result.empty)
        qDebug() << "Extracting empty archives seems odd...";
    return result.extracted;
}

}  // namespace

std::optional<QStringList> extractSubDir(ArchiveReader *zip, const QString &subdir, const QString &target)
{
    return reported(extract(*zip, subdir, target));
}

std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &dir)
{
    return extractDir(fileCompressed, QString(), dir);
}

std::optional<QStringList> extractDirDirect(const QString &fileCompressed, const QString &dir)
{
    if (QFileInfo(fileCompressed).size() == emptyZipSize)
        return QStringList();
    ArchiveReader zip(fileCompressed);
    return reported(extract(zip, QString(), dir, {}, Landing::Direct));
}

std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &subdir, const QString &dir)
{
    if (QFileInfo(fileCompressed).size() == emptyZipSize)
        return QStringList();
    ArchiveReader zip(fileCompressed);
    return extractSubDir(&zip, subdir, dir);
}

bool extractFile(const QString &fileCompressed, const QString &file, const QString &target)
{
    if (QFileInfo(fileCompressed).size() == emptyZipSize)
        return true;
    ArchiveReader zip(fileCompressed);
    auto entry = zip.goToFile(file);
    if (!entry)
        return false;

    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!FS::ensureFolderPathExists(folder))
        return false;
    // Written beside the target first, so that a failure leaves the old file alone.
    const QString partial = folder + "/." + targetInfo.fileName() + ".part-" + QUuid::createUuid().toString(QUuid::Id128);
    auto disk = ArchiveWriter::createDiskWriter();
    const bool written = entry->writeFile(disk.get(), partial, QDir(folder), false);
    disk.reset();
    if (written && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(targetInfo.absoluteFilePath()).constData()) == 0)
        return true;
    FS::deletePath(partial);
    return false;
}

}  // namespace KVLZip
