#pragma once

#include <QString>
#include <QStringList>

// What counts as an icon file, for the instance icon library and the imports that bring icons.
namespace IconUtils {

// In order of preference.
const QStringList &validIconSuffixes();
bool isIconSuffix(const QString &suffix);
// The absolute path of the first file directly in `folder` whose base name or whole name is
// `name` and whose suffix is an icon suffix; empty when there is none.
QString findBestIconIn(const QString &folder, const QString &name);

}  // namespace IconUtils
