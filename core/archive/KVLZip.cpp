#include "KVLZip.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <cstdio>

#include "ArchiveReader.h"
#include "ArchiveStaging.h"
#include "ArchiveWriter.h"
#include "core/FileSystem.h"

namespace {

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

    const auto folders = folder.entryInfoList(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &child : folders) {
        if (!collectRecursively(rootDir, child.filePath(), files, excludeFilter, visited))
            return false;
    }
    const auto entries = folder.entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &file : entries) {
        if (excludeFilter && excludeFilter(file)) {
            qDebug() << "Skipping file" << root.relativeFilePath(file.absoluteFilePath());
            continue;
        }
        files->append(file);
    }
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

std::optional<QStringList> extractSubDir(ArchiveReader *zip, const QString &subdir, const QString &target)
{
    const QString targetRoot = QDir(target).absolutePath();
    qDebug() << "Extracting subdir" << subdir << "from" << zip->getZipName() << "to" << target;

    if (!zip->collectFiles(true)) {
        qWarning() << "Failed to enumerate files in archive";
        return std::nullopt;
    }
    if (zip->getFiles().isEmpty()) {
        qDebug() << "Extracting empty archives seems odd...";
        return QStringList();
    }

    ArchiveStaging staging(targetRoot);
    QString error;
    if (!staging.prepare(&error)) {
        qWarning() << error;
        return std::nullopt;
    }

    auto disk = ArchiveWriter::createDiskWriter();
    QStringList extracted;
    const bool walked = zip->parse([&](ArchiveReader::File *file) {
        const auto placement = staging.place(FS::RemoveInvalidPathChars(file->filename()), subdir);
        if (!placement)
            return true;
        const QString &relativeName = placement->name;
        const QString &targetPath = placement->targetPath;
        if (!placement->inside) {
            qWarning() << "Extracting" << relativeName << "was cancelled, because it was effectively outside of the target path"
                       << target;
            return false;
        }
        if (!placement->subPath.isEmpty() && !FS::ensureFolderPathExists(FS::PathCombine(staging.root(), placement->subPath)))
            return false;

        if (!file->writeFile(disk.get(), staging.stagedPath(targetPath), QDir(staging.root()), false)) {
            qWarning() << "Failed to extract file" << relativeName << "to" << targetPath;
            return false;
        }
        extracted.append(targetPath);
        qDebug() << "Extracted file" << relativeName << "to" << targetPath;
        return true;
    });

    if (!walked) {
        qWarning() << "Failed to parse file" << zip->getZipName();
        staging.discard();
        return std::nullopt;
    }
    if (!staging.commit(&error)) {
        qWarning() << error;
        return std::nullopt;
    }
    return extracted;
}

std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &dir)
{
    return extractDir(fileCompressed, QString(), dir);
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
