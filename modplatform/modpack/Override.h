#pragma once

#include <QString>
#include <QStringList>

// The list of files that a pack's override folder put into an instance, kept so that an update
// to another version of the pack can remove what the older version brought. The list lives in
// `parentFolder` as "<name>.txt": one path per line, relative to the override folder, every
// line ended by a line feed. Neither function throws; a list that cannot be opened is logged.
namespace Override {

// Replaces the list of `name` with the files below `overrideFolder`, in the order the walk
// finds them. Folders are not listed.
void createOverrides(const QString &name, const QString &parentFolder, const QString &overrideFolder);
// The entries of the list of `name`, in file order; empty when there is no list. A blank line
// gives an empty entry, which callers skip.
QStringList readOverrides(const QString &name, const QString &parentFolder);

}  // namespace Override
