#pragma once

#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

// Text helpers: natural ordering, short URLs for status lines, file sizes, random names,
// splitting at a separator and a patch for HTML descriptions.
namespace StringUtils {

// Digit runs compare by value; ties fall back to plain comparison. Negative, 0 or positive.
int naturalCompare(const QString &s1, const QString &s2, Qt::CaseSensitivity cs);

// Drops folders from the middle of the path until the text fits `max_len`; with `hard_limit`
// a text that still does not fit is cut to exactly `max_len` characters.
QString truncateUrlHumanFriendly(QUrl &url, int max_len, bool hard_limit = false);

// Always in kilo units or above, with two decimals.
QString humanReadableFileSize(double bytes, bool use_si = false, int decimal_points = 1);

// 32 lower-case hexadecimal characters.
QString getRandomAlphaNumeric();

QPair<QString, QString> splitFirst(const QString &s, const QString &sep, Qt::CaseSensitivity cs = Qt::CaseSensitive);
QPair<QString, QString> splitFirst(const QString &s, QChar sep, Qt::CaseSensitivity cs = Qt::CaseSensitive);
QPair<QString, QString> splitFirst(const QString &s, const QRegularExpression &re);

// Puts a line break before every image that directly follows a closed list.
QString htmlListPatch(QString htmlStr);

}  // namespace StringUtils
