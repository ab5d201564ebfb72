/*
 * Judges paths segment by segment and copies files by way of a ".part" neighbour of the target.
 */
#include "GamePaths.h"

#include <QFile>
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
    // Empty parts are kept by the split, so "a//b" and "a/" are refused just like "a/../b".
    const auto segments = path.split(QLatin1Char('/'));
    for (const auto &segment : segments) {
        if (!isPlainName(segment))
            return false;
    }
    return true;
}

bool copyThroughTemporary(const QString &source, const QString &target)
{
    const QString temporary = target + QStringLiteral(".part");
    // QFile::copy() does not overwrite, so a leftover from an interrupted copy would block this
    // one.
    QFile::remove(temporary);
    if (!QFile::copy(source, temporary))
        return false;
    // QFile::rename() does not overwrite either.
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

}  // namespace GamePaths
