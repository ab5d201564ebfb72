#include "PackIconName.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace PackIconName {

bool isSafe(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!plain.match(name).hasMatch())
        return false;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot < 0 ? name : name.left(dot);
    return !stem.isEmpty() && stem != QLatin1String(".");
}

QString safeOr(const QString &wanted, const QString &prefix, const QString &source, const QString &suffix)
{
    if (isSafe(wanted))
        return wanted;
    return prefix + QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha1).toHex()) + suffix;
}

}  // namespace PackIconName
