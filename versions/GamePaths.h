#pragma once

#include <QString>

// Checks for paths built from server or file data (coordinates, uids, version ids, index ids,
// asset names), which must stay below the folder they are joined to.
namespace GamePaths {

// A relative path of non-empty segments, none of them "." or "..", without backslashes or a
// drive letter.
bool isSafeRelativePath(const QString &path);
// One such segment: a plain file or folder name.
bool isPlainName(const QString &name);
// Copies through a temporary file beside the target that is renamed into place, so a cut-off
// copy never stands under the target's name. An existing target is replaced.
bool copyThroughTemporary(const QString &source, const QString &target);

}  // namespace GamePaths
