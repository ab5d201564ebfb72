/*
 * Tests names and slash-separated relative paths by text alone, without touching the disk; a path
 * passes when each segment is a plain name.
 */
#include "GamePaths.h"

#include <QStringList>

namespace GamePaths {

bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
        && !name.contains(QChar(0));
}

bool isSafeRelativePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    // Empty parts are kept, so "a//b" and "a/" fail.
    const auto segments = path.split(QLatin1Char('/'));
    for (const auto &segment : segments) {
        if (!isPlainName(segment))
            return false;
    }
    return true;
}

}  // namespace GamePaths
