#pragma once

#include <QString>
#include <QStringList>

class QImage;

// What counts as an icon file, for the instance icon library, the icon picker and the imports
// that bring an icon along.
namespace IconUtils {

// The suffixes, in the order the file dialog lists them.
const QStringList &validIconSuffixes();
// Exact and case-sensitive: "PNG" is no icon suffix.
bool isIconSuffix(const QString &suffix);
// The name filter of a file dialog for icon files: "(*.svg *.png ...)".
QString getIconFilter();
// The absolute path of the first file directly in `folder` (hidden files and sub-folders not
// seen) whose name without its last suffix, or whole name, is `key` and that has an icon
// suffix; empty when there is none.
QString findBestIconIn(const QString &folder, const QString &key);

// A PNG of the program's own (a resource), read without asking the image plugins: left to find
// the reader itself, Qt loads every image plugin to ask whether it reads PNG, which a start
// paid before its first frame. Null when the file is no readable PNG. A resource is decoded once.
QImage readOwnPng(const QString &path);

}  // namespace IconUtils
