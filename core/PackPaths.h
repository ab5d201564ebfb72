#pragma once

#include <QString>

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

// True when `fileName` is a plain name: not empty, not "." or "..", and without separators once
// invalid path characters are replaced.
bool isPlainFileName(const QString &fileName);

}  // namespace PackPaths
