#pragma once

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace KVLZip {

class ArchiveReader;
class ArchiveWriter;

// Returns true to keep the entry of that name.
using FilterFunction = std::function<bool(const QString &)>;
// Returns true to leave the file out.
using FilterFileFunction = std::function<bool(const QFileInfo &)>;

// Copies the entries of `from` into `into`, passing over names already in `contained` (which
// receives every name copied) and names the filter refuses.
bool mergeZipFiles(ArchiveWriter &into, const QFileInfo &from, QSet<QString> &contained, const FilterFunction &filter = nullptr);

// Adds the files under the names of their paths relative to `dir`.
bool compressDirFiles(ArchiveWriter &zip, const QString &dir, const QList<QFileInfo> &files);

// Appends the files below `subDir` (or `rootDir`), sub-folders first; hidden folders are walked
// but hidden files are left out.
bool collectFileListRecursively(const QString &rootDir, const QString &subDir, QList<QFileInfo> *files,
                                const FilterFileFunction &excludeFilter);

// Extracts the entries whose names begin with `subdir`, without that prefix, into `target`.
// An entry that would land outside the target fails the whole extraction, and the target is
// only changed once every entry was written. Empty on failure; else the paths written.
std::optional<QStringList> extractSubDir(ArchiveReader *zip, const QString &subdir, const QString &target);
std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &dir);
std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &subdir, const QString &dir);

// Extracts one entry (exact name) to `target`, replacing what is there only on success. Links
// may not lead out of the folder that holds the target.
bool extractFile(const QString &fileCompressed, const QString &file, const QString &target);

}  // namespace KVLZip
