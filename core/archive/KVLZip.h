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

// What an extraction tells on its way; every member may be left empty.
struct ExtractionObserver {
    // polled before each entry: true stops the extraction, which then changes nothing
    std::function<bool()> canceled;
    // once the entries were counted, with the number of files among them
    std::function<void(qsizetype files)> counted;
    // before each entry of the archive, whether it is taken or not
    std::function<void()> step;
    // before an entry is written, with its name below the sub-folder
    std::function<void(const QString &taken)> unpacking;
};

struct ExtractionResult {
    // why the extraction failed, as a sentence for the player; empty on success or when canceled
    std::optional<QString> error;
    bool canceled = false;
    // the archive held no files (the target is left alone)
    bool empty = false;
    // the paths written, in the target
    QStringList extracted;
};

// Where the entries are written on their way.
enum class Landing {
    // in a folder beside the target, moved into it once every entry was written
    Staged,
    // straight into a target that nobody sees before the caller's own commit (an instance
    // being made): a failure leaves what was written there, for the caller to throw away
    // with the rest of it
    Direct,
};

// The one extraction every caller goes through. Entry names and `subdir` are cleaned alike
// (ArchiveStaging::cleanEntryName). Before anything is written, the sizes the entries declare
// are held against the free space of the target; an entry that climbs out of the target, whose
// data does not match its header, or that cannot be written fails the whole extraction, and
// the target only changes once every entry was written. `takes`, when given, is asked of every
// entry name as stored: an entry it declines is left out as if the archive did not hold it.
ExtractionResult extract(ArchiveReader &zip, const QString &subdir, const QString &target, const ExtractionObserver &observer = {},
                         Landing landing = Landing::Staged, const FilterFunction &takes = {});

// Extracts the entries whose names begin with `subdir`, without that prefix, into `target`.
// An entry that would land outside the target fails the whole extraction, and the target is
// only changed once every entry was written. Empty on failure; else the paths written.
std::optional<QStringList> extractSubDir(ArchiveReader *zip, const QString &subdir, const QString &target);
std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &dir);
std::optional<QStringList> extractDir(const QString &fileCompressed, const QString &subdir, const QString &dir);
// Like extractDir, for a target that is itself unseen until the caller commits it (Landing::Direct).
std::optional<QStringList> extractDirDirect(const QString &fileCompressed, const QString &dir);

// Extracts one entry (exact name) to `target`, replacing what is there only on success. Links
// may not lead out of the folder that holds the target.
bool extractFile(const QString &fileCompressed, const QString &file, const QString &target);

}  // namespace KVLZip
