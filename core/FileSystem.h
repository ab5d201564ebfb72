#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "Exception.h"
#include "FolderCopy.h"
#include "PathFilter.h"

// File-system helpers of the whole program. Whole-file reads and writes throw
// FS::FileSystemException; the other operations answer with a bool and log why they failed,
// without undoing partial work.
namespace FS {

class FileSystemException : public ::Exception {
public:
    explicit FileSystemException(const QString &message) : Exception(message) {}
};

// --- whole files ---
QByteArray read(const QString &path);
// Creates the parent folder and replaces the file atomically; on failure the old file stays.
void write(const QString &path, const QByteArray &data);
// Atomic append: old content + data, written like write().
void appendSafe(const QString &path, const QByteArray &data);
// Plain append; on failure part of the data may be in the file.
void append(const QString &path, const QByteArray &data);

// Throws when the folder cannot be created.
void ensureExists(const QDir &dir);
bool ensureFilePathExists(QString filenamepath);
bool ensureFolderPathExists(const QFileInfo &folderPath);
bool ensureFolderPathExists(const QString &folderPathName);
// Sets access and modification time to now; false for a missing file.
bool updateTimestamp(const QString &path);
bool copyFileAttributes(QString src, QString dst);
void copyFolderAttributes(QString src, QString dst, QString relative);

// --- paths ---
// The one way paths are joined: an empty part yields the other, otherwise "/"-joined and cleaned.
QString PathCombine(const QString &path1, const QString &path2);
QString PathCombine(const QString &path1, const QString &path2, const QString &path3);
QString PathCombine(const QString &path1, const QString &path2, const QString &path3, const QString &path4);
QString AbsolutePath(const QString &path);
QString NormalizePath(QString path);
// Empty when nothing executable is found.
QString ResolveExecutable(QString path);
QString RemoveInvalidFilenameChars(QString string, QChar replaceWith = QChar('-'));
QString RemoveInvalidPathChars(QString string, QChar replaceWith = QChar('-'));
// A free folder name inside `inDir` for a display text; empty when none is left.
QString DirNameFromString(QString string, QString inDir = QStringLiteral("."));
int pathDepth(const QString &path);
QString pathTruncate(const QString &path, int depth);
bool checkProblemticPathJava(QDir folder);
QString getDesktopDir();
QString getApplicationsDir();
QString quoteArgs(const QStringList &args, const QString &quote, const QString &escapedQuote, bool quoteOnlyIfNeeded = false);

// Errors of a write that no retry mends: the disk is full, over its quota or past the size
// limit (`isOutOfSpace`), or, for `refusesStorage`, also a folder or disk that may not be written.
bool isOutOfSpace(int error);
bool refusesStorage(int error);

// Why nothing can be written into `folder` (missing, no permission, no space, read-only, ...),
// in the player's language, found by writing and removing a small file there; empty when it can
// be written. A folder's permission bits alone do not tell: the disk may be full or read-only.
QString whyNotWritable(const QString &folder);

// --- moving, deleting, trash ---
bool move(const QString &source, const QString &dest);
bool moveByCopy(const QString &source, const QString &dest);
bool deletePath(QString path);
bool deleteContents(const QString &path);
// `pathInTrash`, when given, receives the item's new path inside the trash.
bool trash(QString path, QString *pathInTrash = nullptr);
bool overrideFolder(QString overwrittenPath, QString overridePath);
QString getUniqueResourceName(const QString &filePath);
bool removeFiles(QStringList listFile);

}  // namespace FS
