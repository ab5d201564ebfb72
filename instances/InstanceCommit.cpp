#include "InstanceCommit.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "core/FileSystem.h"

namespace fs = std::filesystem;

namespace {

// Inside the commit folder: the journal, which becomes the committed mark by its rename, the
// new version's files until they are moved into place, and the replaced files until the end.
const QString journalName = QStringLiteral("journal.json");
const QString committedName = QStringLiteral("committed.json");
const QString newFolder = QStringLiteral("new");
const QString oldFolder = QStringLiteral("old");

// One file the commit changes, by its path inside the instance: the installed file it moves
// aside (old) and the new file it moves into its place (new); a removed file has no new one.
struct Change {
    QString path;
    bool old = false;
    bool replacement = false;
};

// What a commit does, written down before its first change: the files in the order the commit
// takes them, and the folders of the new version that the instance did not have.
struct Journal {
    QList<Change> changes;
    QStringList folders;

    QByteArray toJson() const;
    static std::optional<Journal> fromJson(const QByteArray &data);
};

std::function<void()> &stepObserver()
{
    static std::function<void()> observer;
    return observer;
}

void step()
{
    if (stepObserver())
        stepObserver()();
}

// A file or a link, also a link that leads nowhere.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool isRealFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

bool isCommitFolder(const QString &relative)
{
    const QString name = QString::fromLatin1(InstanceCommit::FolderName);
    return relative == name || relative.startsWith(name + QLatin1Char('/'));
}

// A path the journal may name: inside the instance and outside the commit folder.
bool isInside(const QString &relative)
{
    return !relative.isEmpty() && QDir::isRelativePath(relative) && QDir::cleanPath(relative) == relative &&
           relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../")) && !isCommitFolder(relative);
}

QByteArray Journal::toJson() const
{
    QJsonArray files;
    for (const Change &change : changes)
        files.append(QJsonObject{{QStringLiteral("path"), change.path}, {QStringLiteral("old"), change.old},
                                 {QStringLiteral("new"), change.replacement}});
    return QJsonDocument(QJsonObject{{QStringLiteral("files"), files}, {QStringLiteral("folders"), QJsonArray::fromStringList(folders)}})
        .toJson(QJsonDocument::Compact);
}

std::optional<Journal> Journal::fromJson(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Journal journal;
    for (const QJsonValue &value : document.object().value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        const Change change{file.value(QStringLiteral("path")).toString(), file.value(QStringLiteral("old")).toBool(),
                            file.value(QStringLiteral("new")).toBool()};
        if (!isInside(change.path) || !(change.old || change.replacement))
            return std::nullopt;
        journal.changes.append(change);
    }
    for (const QJsonValue &value : document.object().value(QStringLiteral("folders")).toArray()) {
        const QString folder = value.toString();
        if (!isInside(folder))
            return std::nullopt;
        journal.folders.append(folder);
    }
    return journal;
}

// The paths of one change.
struct Places {
    QString target;
    QString replacement;
    QString backup;
};

Places placesOf(const QString &root, const Change &change)
{
    const QString work = FS::PathCombine(root, QString::fromLatin1(InstanceCommit::FolderName));
    return {FS::PathCombine(root, change.path), FS::PathCombine(work, newFolder, change.path),
            FS::PathCombine(work, oldFolder, change.path)};
}

bool moveStep(const QString &from, const QString &to)
{
    step();
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    qWarning() << "Could not move" << from << "to" << to << ":" << std::strerror(errno);
    return false;
}

// The journal of putting `staging` into `root`; nothing when the two cannot be merged file by
// file (a file of one where the other has a folder), which is said in the log.
std::optional<Journal> plan(const QString &root, const QString &staging, const QStringList &filesToRemove)
{
    QMap<QString, Change> changes;
    QStringList folders;
    const QDir stagingDir(staging);
    QDirIterator it(staging, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = stagingDir.relativeFilePath(it.next());
        const QString target = FS::PathCombine(root, relative);
        if (isCommitFolder(relative)) {
            qWarning() << "The update holds" << relative << ", a name the commit needs for itself";
            return std::nullopt;
        }
        if (it.fileInfo().isDir() && !it.fileInfo().isSymLink()) {
            if (!present(target))
                folders.append(relative);
            else if (!QFileInfo(target).isDir()) {
                qWarning() << "The update has a folder where the instance has the file" << target;
                return std::nullopt;
            }
            continue;
        }
        if (isRealFolder(target)) {
            qWarning() << "The update has a file where the instance has the folder" << target;
            return std::nullopt;
        }
        changes.insert(relative, {relative, present(target), true});
    }

    // The files the update drops, only from inside the instance being replaced.
    const QString rootPrefix = QDir::cleanPath(root) + QLatin1Char('/');
    for (const QString &file : filesToRemove) {
        const QString clean = QDir::cleanPath(file);
        const QString relative = clean.mid(rootPrefix.size());
        if (!clean.startsWith(rootPrefix) || !isInside(relative)) {
            qWarning() << "Not removing" << file << "outside of" << root;
            continue;
        }
        if (!present(clean) || changes.contains(relative))
            continue;
        if (isRealFolder(clean)) {
            qWarning() << "The update would remove the folder" << clean << ", not a file";
            return std::nullopt;
        }
        changes.insert(relative, {relative, true, false});
    }
    // Parents before their children.
    folders.sort();
    return Journal{changes.values(), folders};
}

// Puts back what the changes of `journal` moved, in the reverse order, taking only the steps
// that are still to take, so that it can be cut off and run again. The new files go back to
// the commit folder; `newFilesLost` tells when one of them could not.
bool rollBack(const QString &root, const Journal &journal, bool *newFilesLost)
{
    bool ok = true;
    for (auto change = journal.changes.crbegin(); change != journal.changes.crend(); ++change) {
        const Places places = placesOf(root, *change);
        // The installed file went aside first, so a file in its place is the new one only once it has.
        const bool newInPlace = present(places.target) && (!change->old || present(places.backup));
        if (change->replacement && newInPlace) {
            QDir().mkpath(QFileInfo(places.replacement).path());
            if (!moveStep(places.target, places.replacement)) {
                *newFilesLost = true;
                // The old file's return below takes its place in one rename as well.
                if (!change->old && !QFile::remove(places.target))
                    ok = false;
            }
        }
        if (change->old && present(places.backup) && !moveStep(places.backup, places.target))
            ok = false;
    }
    for (auto folder = journal.folders.crbegin(); folder != journal.folders.crend(); ++folder) {
        const QString path = FS::PathCombine(root, *folder);
        if (isRealFolder(path)) {
            step();
            QDir().rmdir(path);  // an unexpected file keeps its folder
        }
    }
    return ok;
}

// Whether a folder on the way from `base` to `relative` is a link (the entry itself may be one,
// as a player's file can be).
bool reachedThroughLink(const QString &base, const QString &relative)
{
    QString folder = base;
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (int i = 0; i + 1 < parts.size(); ++i) {
        folder = FS::PathCombine(folder, parts.at(i));
        if (QFileInfo(folder).isSymLink())
            return true;
    }
    return false;
}

// A commit makes every folder of its own, so a link among them is not the commit's, and
// following it would move the instance's files out or outside files in.
bool holdsLinks(const QString &work, const Journal &journal)
{
    for (const QString &part : {oldFolder, newFolder}) {
        const QString base = FS::PathCombine(work, part);
        if (QFileInfo(base).isSymLink())
            return true;
        for (const Change &change : journal.changes) {
            if (reachedThroughLink(base, change.path))
                return true;
        }
    }
    return false;
}

// Removes the commit folder, the file that tells what to do with it last, so that a cut-off
// removal is taken up again the same way.
bool removeWork(const QString &work, const QString &lastFile)
{
    for (const QString &part : {oldFolder, newFolder}) {
        step();
        if (!FS::deletePath(FS::PathCombine(work, part)))
            return false;
    }
    step();
    if (present(FS::PathCombine(work, lastFile)) && !QFile::remove(FS::PathCombine(work, lastFile)))
        return false;
    step();
    return FS::deletePath(work);
}

}  // namespace

namespace InstanceCommit {

bool commit(const QString &root, const QString &staging, const QStringList &filesToRemove)
{
    if (!present(root)) {
        // Nothing of the old version is left: the new one moves in whole.
        return FS::move(staging, root);
    }
    if (!QFileInfo(root).isDir() || !isRealFolder(staging)) {
        qWarning() << "Cannot update" << root << "from" << staging << ": one of them is not a folder";
        return false;
    }
    const QString work = FS::PathCombine(root, QString::fromLatin1(FolderName));
    if (present(work) && !recover(root))
        return false;
    const std::optional<Journal> journal = plan(root, staging, filesToRemove);
    if (!journal)
        return false;
    qDebug() << "Updating" << root << "with" << journal->changes.size() << "file changes";

    // The new files move next to the instance first, so every later step is a rename on the
    // instance's own file system. From another file system they are copied, and the staging
    // folder stays until the end.
    const QString newFiles = FS::PathCombine(work, newFolder);
    step();
    if (!QDir().mkpath(work)) {
        qWarning() << "Could not make" << work;
        return false;
    }
    bool copied = false;
    step();
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(newFiles).constData()) != 0) {
        if (errno != EXDEV) {
            qWarning() << "Could not move" << staging << "to" << newFiles << ":" << std::strerror(errno);
            FS::deletePath(work);
            return false;
        }
        std::error_code error;
        fs::copy(fs::path(staging.toStdString()), fs::path(newFiles.toStdString()),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (error) {
            qWarning() << "Could not copy" << staging << "to" << newFiles << ":" << QString::fromStdString(error.message());
            FS::deletePath(work);
            return false;
        }
        copied = true;
    }

    const QString journalPath = FS::PathCombine(work, journalName);
    bool forward = false;
    try {
        step();
        FS::write(journalPath, journal->toJson());
        forward = true;
        for (const QString &folder : journal->folders) {
            step();
            if (!QDir(root).mkdir(folder)) {
                qWarning() << "Could not make the folder" << FS::PathCombine(root, folder);
                forward = false;
                break;
            }
        }
        for (int i = 0; forward && i < journal->changes.size(); ++i) {
            const Change &change = journal->changes.at(i);
            const Places places = placesOf(root, change);
            if (change.old) {
                QDir().mkpath(QFileInfo(places.backup).path());
                forward = moveStep(places.target, places.backup);
            }
            if (forward && change.replacement)
                forward = moveStep(places.replacement, places.target);
        }
        // The new version is whole: from here on it stays.
        if (forward)
            forward = moveStep(journalPath, FS::PathCombine(work, committedName));
    } catch (const FS::FileSystemException &e) {
        qWarning() << "Could not write the journal of the update of" << root << ":" << e.cause();
    }

    if (forward) {
        if (!removeWork(work, committedName))
            qWarning() << "Could not clear" << work << "after the update; the next start does";
        if (copied)
            FS::deletePath(staging);
        return true;
    }

    qWarning() << "The update of" << root << "is undone";
    bool newFilesLost = false;
    if (present(journalPath) && !rollBack(root, *journal, &newFilesLost)) {
        qCritical() << "Could not undo the update of" << root << "; the next start tries again";
        return false;
    }
    // The staged files are ready for another try, unless some of them are gone: then none is,
    // so that no try commits the rest.
    if (!copied && !newFilesLost)
        moveStep(newFiles, staging);
    removeWork(work, journalName);
    return false;
}

bool recover(const QString &root)
{
    const QString work = FS::PathCombine(root, QString::fromLatin1(FolderName));
    if (!present(work))
        return true;
    if (QFileInfo(work).isSymLink()) {
        qCritical() << "The commit folder" << work << "is a link, which no update makes; it is removed, not followed";
        step();
        return QFile::remove(work);
    }
    if (present(FS::PathCombine(work, committedName))) {
        qInfo() << "Completing the update of" << root << "that was cut off";
        return removeWork(work, committedName);
    }
    const QString journalPath = FS::PathCombine(work, journalName);
    if (present(journalPath)) {
        QFile file(journalPath);
        const std::optional<Journal> journal =
            file.open(QIODevice::ReadOnly) ? Journal::fromJson(file.readAll()) : std::nullopt;
        if (!journal) {
            qCritical() << "The journal" << journalPath << "of a cut-off update cannot be read; it is left as it is";
            return false;
        }
        if (holdsLinks(work, *journal)) {
            qCritical() << "The commit folder" << work << "holds links, which no update makes; nothing is moved through them"
                        << "and the update counts as not made";
            return removeWork(work, journalName);
        }
        qInfo() << "Undoing the update of" << root << "that was cut off";
        bool newFilesLost = false;
        if (!rollBack(root, *journal, &newFilesLost)) {
            qCritical() << "Could not undo the cut-off update of" << root << "; the next start tries again";
            return false;
        }
    }
    return removeWork(work, journalName);
}

void setStepObserver(std::function<void()> observer)
{
    stepObserver() = std::move(observer);
}

}  // namespace InstanceCommit
