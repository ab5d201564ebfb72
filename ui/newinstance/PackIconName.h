#pragma once

#include <QString>

// Names under which an icon from a server or another program enters the icon library, which
// uses the name as a file name and its stem as the instance's icon key.
namespace PackIconName {

// True for one plain file name of [A-Za-z0-9._-], at most 128 signs, with a stem of its own.
bool isSafe(const QString &name);
// `wanted` when it is safe; else `prefix`, the SHA-1 of `source` (the address or path the icon
// comes from) in hex, and `suffix`.
QString safeOr(const QString &wanted, const QString &prefix, const QString &source, const QString &suffix);

}  // namespace PackIconName
