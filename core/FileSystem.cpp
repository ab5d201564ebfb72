/*
 * Wraps Qt, std::filesystem and POSIX calls for whole files, path texts and folder trees. Reading
 * and writing files reports failure by a FileSystemException whose text comes from reasonOf, while
 * moving and deleting reports it by returning false. Writers make the target's folder first, and
 * write and appendSafe then share writeAtomically. move tries a rename and falls back on
 * moveByCopy, which deletes the source only after both the copy and reproduceFoldersAndLinks have
 * succeeded. The functions at the end work on errno values and test by a real write whether a
 * folder takes data.
 */
#include "FileSystem.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utime.h>

#include "ApplicationServices.h"
#include "PSaveFile.h"

namespace fs = std::filesystem;

namespace {

Q_LOGGING_CATEGORY(fileSystemLog, "launcher.filesystem")

// Why a file operation failed, in the player's language: the system's own text is often in
// another language or names no cause a player knows ("Unknown error"); it goes to the log.
// `error` is errno right after the failed call.
QString reasonOf(const QString &path, const QString &systemText, int error)
{
    qCInfo(fileSystemLog).noquote() << path << "failed:" << systemText << "(errno" << error << ")";
    switch (error) {
    case EACCES:
    case EPERM: return QCoreApplication::translate("FS", "permission denied");
    case ENOENT: return QCoreApplication::translate("FS", "the file or its folder does not exist");
    case ENOSPC:
    case EDQUOT: return QCoreApplication::translate("FS", "there is no space left on the disk");
    case EROFS: return QCoreApplication::translate("FS", "the disk is read-only");
    case EISDIR: return QCoreApplication::translate("FS", "it is a folder");
    case ENOTDIR: return QCoreApplication::translate("FS", "a part of the path is not a folder");
    case ENAMETOOLONG: return QCoreApplication::translate("FS", "the name is too long");
    case EMFILE:
    case ENFILE: return QCoreApplication::translate("FS", "too many files are open");
    case EIO: return QCoreApplication::translate("FS", "the disk reported a read or write error");
    case EFBIG: return QCoreApplication::translate("FS", "the file would be larger than the system allows");
    // Also reached with 0, when a caller cleared errno and the operation failed without a system
    // call setting it; the text handed in is then all there is to show.
    default: return systemText;
    }
}

QString reasonOf(const QFileDevice &file, int error)
{
    return reasonOf(file.fileName(), file.errorString(), error);
}

QString cannotWrite(const QString &path, const QFileDevice &file, int error)
{
    return QCoreApplication::translate("FS", "Couldn't open %1 for writing: %2").arg(path, reasonOf(file, error));
}

QString writeFailed(const QString &path, const QFileDevice &file, int error)
{
    return QCoreApplication::translate("FS", "Error writing data to %1: %2").arg(path, reasonOf(file, error));
}

QString fromStdMessage(const std::error_code &error)
{
    return QString::fromStdString(error.message());
}

const QString &invalidCharacters()
{
    static const QString characters = QStringLiteral("<>:\"|?*\r\n!");
    return characters;
}

// Swaps characters one for one, so the length stays the same: "a:b" with "-" becomes "a-b". It
// works on UTF-16 units, so a character stored as a surrogate pair counts as two unprintable ones
// and gives two replacements. The replacement itself is not checked.
QString replaceInvalid(QString string, const QString &extra, QChar replaceWith)
{
    const QString &invalid = invalidCharacters();
    for (qsizetype i = 0; i < string.length(); ++i) {
        const QChar c = string.at(i);
        if (c.unicode() < 32 || !c.isPrint() || invalid.contains(c) || extra.contains(c))
            string[i] = replaceWith;
    }
    return string;
}

// Throws on each failed step, so commit() is reached only after all of the data has been accepted.
void writeAtomically(const QString &path, const QByteArray &data)
{
    PSaveFile file(path);
    // Without this an error left by some earlier call could be reported as the reason for this
    // failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw FS::FileSystemException(cannotWrite(path, file, errno));
    if (file.write(data) != data.size())
        throw FS::FileSystemException(writeFailed(path, file, errno));
    if (!file.commit()) {
        // Saved first, because translating and formatting the message may change errno before it
        // is read.
        const int error = errno;
        throw FS::FileSystemException(
            QCoreApplication::translate("FS", "Error while committing data to %1: %2").arg(path, reasonOf(file, error)));
    }
}

// What FS::copy leaves out of a tree: folders (empty ones matter), links to folders and
// dangling links. A move by copy reproduces them so that deleting the source loses nothing.
// False when an entry can be neither reproduced nor ignored (a pipe, a socket, a device).
bool reproduceFoldersAndLinks(const QString &source, const QString &dest)
{
    // A single file or a link as the source has no tree below it to walk.
    const QFileInfo root(source);
    if (!root.isDir() || root.isSymLink())
        return true;
    // The iterator does not enter linked folders, so these are made again as links and their
    // contents are not duplicated. Hidden and System bring in dot files, dangling links and
    // special files, which would otherwise go unnoticed and be lost with the source.
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir sourceDir(source);
    bool ok = true;
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = FS::PathCombine(dest, sourceDir.relativeFilePath(path));
        std::error_code error;
        // Must come before the other tests, since isDir and isFile look at what a link points to.
        if (info.isSymLink()) {
            if (info.isFile())
                continue;  // FS::copy made it already
            // The link's text is carried over unchanged, so a relative link between two places in
            // the tree still points inside the tree after the move.
            const fs::path linkTarget = fs::read_symlink(fs::path(path.toStdString()), error);
            std::error_code probe;
            // A link already at the target is kept. The separate probe matters because a target
            // that does not exist yet is the normal case and must not count as an error.
            if (!error && !fs::is_symlink(fs::symlink_status(fs::path(target.toStdString()), probe))) {
                FS::ensureFilePathExists(target);
                fs::create_symlink(linkTarget, fs::path(target.toStdString()), error);
            }
        } else if (info.isDir()) {
            fs::create_directories(fs::path(target.toStdString()), error);
        } else if (!info.isFile()) {
            qWarning() << "Cannot move special file:" << path;
            // The false result keeps moveByCopy from deleting the source; the walk goes on, so
            // further problems are logged as well.
            ok = false;
            continue;
        }
        if (error) {
            qWarning() << "Failed to copy files:" << fromStdMessage(error);
            ok = false;
        }
    }
    return ok;
}

}  // namespace

namespace FS {

// ---------------------------------------------------------------- whole files

QByteArray read(const QString &path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemException(QCoreApplication::translate("FS", "Unable to open %1 for reading: %2").arg(path, reasonOf(file, errno)));
    const qint64 size = file.size();
    // The buffer starts uninitialised, so a read that brings fewer bytes than the size, or -1 for
    // an error, has to throw below: otherwise random memory would be returned as file content.
    QByteArray data(size, Qt::Uninitialized);
    const qint64 got = file.read(data.data(), size);
    if (got != size)
        throw FileSystemException(QCoreApplication::translate("FS", "Error reading data from %1: %2").arg(path, reasonOf(file, errno)));
    return data;
}

void write(const QString &path, const QByteArray &data)
{
    ensureExists(QFileInfo(path).dir());
    writeAtomically(path, data);
}

// Reads the present content, adds the data in memory and replaces the file as a whole, where
// append extends it in place. The cost grows with the size of the file. A file that does not exist
// yet counts as empty.
void appendSafe(const QString &path, const QByteArray &data)
{
    ensureExists(QFileInfo(path).dir());
    QByteArray content;
    try {
        content = read(path);
    } catch (const FileSystemException &) {
        content.clear();
    }
    content.append(data);
    writeAtomically(path, content);
}

// Extends the file in place, so a write that fails halfway can leave a part of the data behind.
void append(const QString &path, const QByteArray &data)
{
    ensureExists(QFileInfo(path).dir());
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::Append))
        throw FileSystemException(cannotWrite(path, file, errno));
    if (file.write(data) != data.size())
        throw FileSystemException(writeFailed(path, file, errno));
}

// Makes missing parent folders too and accepts a folder that already exists. It throws on failure,
// unlike the two functions below, whose result the caller has to check.
void ensureExists(const QDir &dir)
{
    errno = 0;
    if (!QDir().mkpath(dir.absolutePath())) {
        const int error = errno;
        throw FileSystemException(QCoreApplication::translate("FS", "Unable to create folder %1 (%2): %3")
                                      .arg(dir.dirName(), dir.absolutePath(),
                                           reasonOf(dir.absolutePath(), QString::fromLocal8Bit(std::strerror(error)), error)));
    }
}

// Makes the folder that will hold the file, not the last component: "a/b/c.txt" makes "a/b".
bool ensureFilePathExists(QString filenamepath)
{
    return QDir().mkpath(QFileInfo(filenamepath).path());
}

bool ensureFolderPathExists(const QFileInfo &folderPath)
{
    if (folderPath.exists())
        return true;
    return QDir().mkpath(folderPath.filePath());
}

bool ensureFolderPathExists(const QString &folderPathName)
{
    return ensureFolderPathExists(QFileInfo(folderPathName));
}

bool updateTimestamp(const QString &path)
{
    // A null time means now. The call does not create a file, so a missing one gives false.
    return ::utime(path.toUtf8().constData(), nullptr) == 0;
}

bool copyFileAttributes(QString src, QString dst)
{
    // Attributes that matter here travel with the content copy.
    Q_UNUSED(src);
    Q_UNUSED(dst);
    return true;
}

void copyFolderAttributes(QString src, QString dst, QString relative)
{
    Q_UNUSED(src);
    Q_UNUSED(dst);
    Q_UNUSED(relative);
}

// ---------------------------------------------------------------- paths

QString PathCombine(const QString &path1, const QString &path2)
{
    // An empty side returns the other one as it is, not cleaned up. Otherwise "a/b" and "../c"
    // give "a/c", and a leading slash in the second path does not make it absolute: "/a" and "/b"
    // give "/a/b".
    if (path1.isEmpty())
        return path2;
    if (path2.isEmpty())
        return path1;
    return QDir::cleanPath(path1 + QLatin1Char('/') + path2);
}

QString PathCombine(const QString &path1, const QString &path2, const QString &path3)
{
    return PathCombine(PathCombine(path1, path2), path3);
}

QString PathCombine(const QString &path1, const QString &path2, const QString &path3, const QString &path4)
{
    return PathCombine(PathCombine(path1, path2, path3), path4);
}

QString AbsolutePath(const QString &path)
{
    // This is the folder that holds the path, not the path itself: "/a/b.txt" gives "/a".
    return QFileInfo(path).absolutePath();
}

// Gives a relative path for places below the current folder and an absolute one elsewhere. With
// "/w" as the current folder "a/../b" becomes "b", while "/x" stays. A relative result holds only
// as long as the current folder does not change.
QString NormalizePath(QString path)
{
    const QString current = QDir::current().absolutePath();
    const QString absolute = QDir(path).absolutePath();
    if (absolute.startsWith(current))
        return QDir(current).relativeFilePath(absolute);
    return absolute;
}

QString ResolveExecutable(QString path)
{
    if (path.isEmpty())
        return {};
    // A bare name is looked up in PATH, and the search gives an empty text when it finds nothing,
    // hence the second test for empty below.
    if (!path.contains(QLatin1Char('/')))
        path = QStandardPaths::findExecutable(path);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isExecutable())
        return {};
    return info.absoluteFilePath();
}

QString RemoveInvalidFilenameChars(QString string, QChar replaceWith)
{
    // For a single name, so both kinds of slash are replaced as well; RemoveInvalidPathChars
    // leaves them in as separators.
    return replaceInvalid(std::move(string), QStringLiteral("\\/"), replaceWith);
}

QString RemoveInvalidPathChars(QString string, QChar replaceWith)
{
    return replaceInvalid(std::move(string), QString(), replaceWith);
}

// Finds a free name without creating anything, so the caller has to make the folder before the
// name is taken. "A:B" gives "A-B", then "A-B(1)" when that exists, and so on up to 9000; after
// that the result is empty.
QString DirNameFromString(QString string, QString inDir)
{
    const QString base = RemoveInvalidFilenameChars(string, QLatin1Char('-'));
    for (int n = 0; n <= 9000; ++n) {
        const QString candidate = n == 0 ? base : base + QLatin1Char('(') + QString::number(n) + QLatin1Char(')');
        if (!QFileInfo::exists(PathCombine(inDir, candidate)))
            return candidate;
    }
    return {};
}

// Counts the folders above the last component: "a/b/c" gives 2 and a bare "x" gives 0. A ".."
// takes away itself and one folder, so "../a/b" has the parts ".." and "a" and gives 2 - 2 = 0;
// "../x" even gives -1.
int pathDepth(const QString &path)
{
    if (path.isEmpty())
        return 0;
    const QStringList parts =
        QDir::toNativeSeparators(QFileInfo(path).path()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int depth = int(parts.size());
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            depth -= 2;
        else if (part == QLatin1String("."))
            depth -= 1;
    }
    return depth;
}

// Drops the last component again and again until the parent is no deeper than asked. As pathDepth
// leaves out the last component, depth n keeps n + 1 folders: for "a/b/c/d" and 1 the parent
// "a/b/c" has depth 2 and is cut again, then "a/b" has depth 1 and is returned.
QString pathTruncate(const QString &path, int depth)
{
    if (depth < 0 || path.isEmpty())
        return {};
    const QString parent = QFileInfo(path).path();
    if (pathDepth(parent) > depth)
        return pathTruncate(parent, depth);
    QStringList parts = QDir::toNativeSeparators(parent).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // QFileInfo reports "." as the folder of a bare name; it is dropped unless the path itself
    // began with a dot.
    if (!parts.isEmpty() && parts.first() == QLatin1String(".") && !path.startsWith(QLatin1Char('.')))
        parts.removeFirst();
    // Splitting lost the leading slash of an absolute path; an empty first part brings it back
    // when joining.
    if (path.startsWith(QLatin1Char('/')))
        parts.prepend(QString());
    return parts.join(QLatin1Char('/'));
}

// Looks at the whole absolute path, so a "!" in a parent folder counts too. Java uses that
// character in jar addresses to separate the archive from the entry inside it.
bool checkProblemticPathJava(QDir folder)
{
    return folder.absolutePath().contains(QLatin1Char('!'));
}

QString getDesktopDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString getApplicationsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QString quoteArgs(const QStringList &args, const QString &quote, const QString &escapedQuote, bool quoteOnlyIfNeeded)
{
    QString line;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(' ');
        QString arg = args.at(i);
        // Escaping comes before the test below. With \" as the escaped form, a"b turns into a\"b,
        // still contains the quote and is therefore wrapped, while a plain ab stays bare.
        arg.replace(quote, escapedQuote);
        const bool bare = quoteOnlyIfNeeded && !arg.contains(QLatin1Char(' ')) && !arg.contains(QLatin1Char('\t')) &&
                          !arg.contains(quote);
        line += bare ? arg : quote + arg + quote;
    }
    return line;
}

// ---------------------------------------------------------------- moving and deleting

bool move(const QString &source, const QString &dest)
{
    ensureFilePathExists(dest);
    // A rename works only within one file system, but any failure leads on to the copy. Where it
    // succeeds, it replaces an existing file at the target.
    if (::rename(source.toUtf8().constData(), dest.toUtf8().constData()) == 0)
        return true;
    // Kept because the copy changes errno, and the log below is to name the reason the rename
    // failed.
    const int error = errno;
    if (moveByCopy(source, dest))
        return true;
    qDebug() << "Move of" << source << "to" << dest << "failed!";
    qWarning() << "Failed to move file:" << QString::fromLocal8Bit(std::strerror(error)) << error;
    return false;
}

bool moveByCopy(const QString &source, const QString &dest)
{
    // Links stay links and empty folders are made too: the source is deleted afterwards, so
    // whatever the copy leaves out would be lost.
    copy copier(source, dest);
    copier.setFollowSymlinks(false);
    // The second step runs only after a successful copy, and both must succeed before the source
    // is touched.
    const bool copied = copier(QString(), false) && reproduceFoldersAndLinks(source, dest);
    if (!copied) {
        qDebug() << "Copy of" << source << "to" << dest << "failed!";
        return false;
    }
    // When this fails the target is already complete, and the source may be partly gone, so false
    // does not mean that nothing happened.
    if (!deletePath(source)) {
        qDebug() << "Deletion of" << source << "failed!";
        return false;
    }
    return true;
}

// Removes a file or a whole tree, and a link itself without following it. A path that does not
// exist is no error and gives true.
bool deletePath(QString path)
{
    std::error_code error;
    fs::remove_all(fs::path(path.toStdString()), error);
    if (error) {
        qWarning() << "Failed to remove files:" << fromStdMessage(error);
        return false;
    }
    return true;
}

bool deleteContents(const QString &path)
{
    const QFileInfo info(path);
    // Nothing there counts as success. A dangling link does not, and fails the folder test below;
    // a link to a folder passes it, and the folder it points to is emptied.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isDir()) {
        qWarning() << "Attempted to delete contents of non-directory path:" << path;
        return false;
    }
    const QDir dir(path);
    // A folder that cannot be listed would look empty and be reported as emptied.
    if (!info.isReadable() || !info.isExecutable()) {
        qWarning() << "Attempted to delete contents of unreadable directory:" << path;
        return false;
    }
    bool ok = true;
    // Without Hidden and System, dot files and dangling links would stay behind.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        std::error_code error;
        fs::remove_all(fs::path(entry.filePath().toStdString()), error);
        if (error) {
            qWarning().nospace() << "Could not delete directory entry " << QDir(entry.filePath()) << ": "
                                 << fromStdMessage(error);
            // The loop goes on, so one stubborn entry does not keep the others from being removed.
            ok = false;
        }
    }
    return ok;
}

// Under Flatpak this gives up without trying and leaves pathInTrash untouched, so the caller has
// to handle false.
bool trash(QString path, QString *pathInTrash)
{
    if (ApplicationServices::isFlatpak())
        return false;
    return QFile::moveToTrash(path, pathInTrash);
}

// Lays one tree over another: files of the same name are replaced, others in the target stay. A
// failure midway leaves what was copied so far in place.
bool overrideFolder(QString overwrittenPath, QString overridePath)
{
    if (!ensureFolderPathExists(overwrittenPath))
        return false;
    std::error_code error;
    fs::copy(fs::path(overridePath.toStdString()), fs::path(overwrittenPath.toStdString()),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        qCritical() << qPrintable(QStringLiteral("Failed to apply override from %1 to %2").arg(overridePath, overwrittenPath));
        qCritical() << "Reason:" << fromStdMessage(error);
        return false;
    }
    return true;
}

// Only a disabled file whose enabled twin exists gets a new name. For "x.jar.disabled" beside
// "x.jar" that is "x.jar.duplicate", then "x.jar.duplicate2" and so on. Nothing is renamed here.
QString getUniqueResourceName(const QString &filePath)
{
    static const QString disabled = QStringLiteral(".disabled");
    if (!filePath.endsWith(disabled))
        return filePath;
    const QString enabled = filePath.chopped(disabled.size());
    if (!QFileInfo::exists(enabled))
        return filePath;
    const QFileInfo info(filePath);
    const QString base = info.completeBaseName();
    const QString folder = info.absolutePath();
    QString candidate = PathCombine(folder, base + QStringLiteral(".duplicate"));
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = PathCombine(folder, base + QStringLiteral(".duplicate") + QString::number(n));
    return candidate;
}

bool removeFiles(QStringList listFile)
{
    // Stops at the first file that can't be removed, a missing one included; those before it are
    // already gone.
    for (const QString &file : listFile) {
        if (!QFile::remove(file))
            return false;
    }
    return true;
}

}  // namespace FS

// Creates and writes a real file, since permission bits alone would not show a full or read-only
// disk. An empty result means that the folder can be written to.
QString FS::whyNotWritable(const QString &folder)
{
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    // Replaces the X characters in the buffer itself, so probe then holds the real name that
    // unlink needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        const int error = errno;
        return reasonOf(folder, QString::fromLocal8Bit(std::strerror(error)), error);
    }
    // The file system reserves room for a byte when it is written, so a full disk and a size
    // limit show here too; no sync, which would cost every start a wait for the disk.
    int error = 0;
    // A short write may leave errno at 0, and that would read as success below.
    if (::write(fd, "x", 1) != 1)
        error = errno ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? reasonOf(folder, QString::fromLocal8Bit(std::strerror(error)), error) : QString();
}

// A disk quota and the limit on file size count here as well as a full disk.
bool FS::isOutOfSpace(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

// Adds missing permission and a read-only disk to the causes above.
bool FS::refusesStorage(int error)
{
    return isOutOfSpace(error) || error == EACCES || error == EPERM || error == EROFS;
}
