#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// Where the paths a pack names (manifest entries, index paths, override folders, file names)
// may land. A pack comes from outside, so every such path is judged before anything is written.
namespace PackPaths {

// True when `path` lies strictly below `folder`: not the folder itself, not beside it (a sibling
// sharing its prefix is outside), and no existing part of the way down is a symbolic link that
// leads out of it.
bool liesInside(const QString &folder, const QString &path);

// The place of `relative` inside `folder`: characters invalid in paths become "-", "." and ".."
// parts are resolved, and the result must lie inside the folder. Empty when it does not.
QString placeInside(const QString &folder, const QString &relative);

// True when `path` ("/" or "\\" separated) names a drive: a part that is a drive letter and a
// colon ("mods/C:/x"), or a first part that begins with one ("C:x", "c:/x"). Such a part leads
// to the root of a drive on Windows wherever it stands, so a path from outside must not hold one;
// a colon elsewhere in a name ("mods/a:b.jar") is only a character invalid in paths.
bool namesADrive(const QString &path);

// True when a part of `path` ("/" or "\\" separated) is read otherwise on Windows than here: a
// part made only of dots and spaces other than "." and ".." (".. " is ".." there), or one that
// ends in a dot or a space, which Windows drops. Such a part leads somewhere else there, so a
// path from outside must not hold one, as it must not name a drive.
bool hasMisleadingPart(const QString &path);

// True when `text` (a component version, a loader id) can stand as one part of a path: not
// empty, without separators, without "..".
bool staysOnePart(const QString &text);

// Why the absolute `path` cannot be made on this system: a part longer than a file name may be,
// or the whole longer than a path may be (both in the bytes the system stores). Empty when it fits.
QString lengthFault(const QString &path);

// Two paths of `paths` that name one place, exactly or differing only in case (the file systems
// the packs are made for do not tell them apart), after "." and ".." parts are resolved; the
// earlier first. Empty when every path names a place of its own.
std::optional<std::pair<QString, QString>> firstDuplicate(const QStringList &paths);

// A path of `paths` that lies below another of them (by case as above): the other would have to
// be a file and a folder at once. The other first. Empty when none does.
std::optional<std::pair<QString, QString>> firstBelowAnother(const QStringList &paths);

// True when `fileName` is a plain name: not empty, not "." or "..", and without separators once
// invalid path characters are replaced.
bool isPlainFileName(const QString &fileName);

}  // namespace PackPaths
