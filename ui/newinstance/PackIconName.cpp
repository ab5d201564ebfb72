/*
 * Decides whether a suggested icon name can serve as a file name, and derives a stable replacement
 * from the icon's source if not.
 */
#include "PackIconName.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

// Longer names are hashed too: some file systems stop at 255 bytes.
constexpr qsizetype maxNameLength = 128;

}  // namespace

namespace PackIconName {

bool isSafe(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (name.size() > maxNameLength || !plain.match(name).hasMatch())
        return false;
    // ".png" has an empty stem, and ".." has the stem "."; both are refused.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    return !stem.isEmpty() && stem != QLatin1String(".");
}

QString safeOr(const QString &wanted, const QString &prefix, const QString &source, const QString &suffix)
{
    if (isSafe(wanted))
        return wanted;
    // The same source gives the same 40 hex digits each time, so the icon keeps its name.
    return prefix + QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex()) + suffix;
}

}  // namespace PackIconName
