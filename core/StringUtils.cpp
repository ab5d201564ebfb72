/*
 * Orders, shortens, formats and splits text. The functions keep no state between calls and work on
 * their own, except that naturalCompare() reads its input through charAt(). Results are new
 * strings; htmlListPatch() edits its own copy of the argument.
 */
#include "StringUtils.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUuid>

#include <cmath>

namespace {

// Past the end this gives a null character, which is neither space nor digit, so the scanning
// loops of naturalCompare() stop there without bounds checks of their own. The index must not be
// negative.
QChar charAt(const QString &text, qsizetype index)
{
    return index < text.size() ? text.at(index) : QChar(0);
}

}  // namespace

namespace StringUtils {

int naturalCompare(const QString &s1, const QString &s2, Qt::CaseSensitivity cs)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // The <= lets the loop run one step past the shorter text, so that its end is compared with
    // what the other still holds.
    while (i <= s1.size() && j <= s2.size()) {
        QChar a = charAt(s1, i);
        QChar b = charAt(s2, j);
        while (a.isSpace())
            a = charAt(s1, ++i);
        while (b.isSpace())
            b = charAt(s2, ++j);

        if (a.isDigit() && b.isDigit()) {
            // Leading zeros go first, because the run comparison below takes the longer run for
            // the larger number.
            while (a.isDigit() && a.digitValue() == 0)
                a = charAt(s1, ++i);
            while (b.isDigit() && b.digitValue() == 0)
                b = charAt(s2, ++j);

            // The first differing digit decides only between runs of equal length. For "file10"
            // and "file9" the bias becomes -1 at '1' against '9', but the next step finds a digit
            // only in the first text and returns 1, so 10 sorts after 9.
            int bias = 0;
            for (qsizetype k = 0;; ++k) {
                const QChar x = charAt(s1, i + k);
                const QChar y = charAt(s2, j + k);
                const bool xd = x.isDigit();
                const bool yd = y.isDigit();
                if (!xd && !yd)
                    break;
                if (xd && !yd)
                    return 1;
                if (yd && !xd)
                    return -1;
                if (bias == 0 && x != y)
                    bias = x < y ? -1 : 1;
            }
            if (bias != 0)
                return bias;
            a = charAt(s1, i);
            b = charAt(s2, j);
        }

        if (cs == Qt::CaseInsensitive) {
            a = a.toLower();
            b = b.toLower();
        }
        const int order = QString(a).localeAwareCompare(QString(b));
        if (order < 0)
            return -1;
        if (order > 0)
            return 1;
        ++i;
        ++j;
    }
    // Reached when the loop found no difference, as for texts that differ only in spaces or
    // leading zeros: "a007" and "a7" tie above and are ordered here, '0' before '7'.
    return QString::compare(s1, s2, cs);
}

QString truncateUrlHumanFriendly(QUrl &url, int max_len, bool hard_limit)
{
    const QString display = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    if (display.size() <= max_len)
        return display;

    // The file name is kept apart, the empty part before the leading slash goes, and the last
    // folder gives way to "...". The path /a/b/c/f.zip starts as /a/b/.../f.zip, and the loop
    // below shortens it to /a/.../f.zip and then /.../f.zip. The query stays in each form.
    QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'));
    const QString fileName = parts.takeLast();
    if (!parts.isEmpty()) {
        if (parts.first().isEmpty())
            parts.removeFirst();
        if (!parts.isEmpty())
            parts.removeLast();
    }

    const QString query = url.hasQuery() ? QLatin1Char('?') + url.query() : QString();
    auto build = [&] {
        const QString path = parts.isEmpty() ? QStringLiteral(".../") + fileName
                                             : (QStringList(parts) << QStringLiteral("...") << fileName).join(QLatin1Char('/'));
        return url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyDecoded) + QLatin1Char('/') + path + query;
    };

    QString shortForm = build();
    while (shortForm.size() > max_len && !parts.isEmpty()) {
        parts.removeLast();
        shortForm = build();
    }
    // The cut is made from the full display text, not from the short form: a max_len of 40 keeps
    // 37 characters and adds three dots. Without hard_limit the result may stay longer than
    // max_len.
    if (hard_limit && shortForm.size() > max_len)
        return display.left(max_len - 3) + QStringLiteral("...");
    return shortForm;
}

QString humanReadableFileSize(double bytes, bool use_si, int decimal_points)
{
    // The unit name is read at each call, in the interface language of the moment; only the one
    // shown is looked up, as progress reports format sizes by the thousand.
    static const char *const siUnits[] = {QT_TRANSLATE_NOOP("StringUtils", "KB"), QT_TRANSLATE_NOOP("StringUtils", "MB"),
                                          QT_TRANSLATE_NOOP("StringUtils", "GB"), QT_TRANSLATE_NOOP("StringUtils", "TB")};
    static const char *const binaryUnits[] = {QT_TRANSLATE_NOOP("StringUtils", "KiB"), QT_TRANSLATE_NOOP("StringUtils", "MiB"),
                                              QT_TRANSLATE_NOOP("StringUtils", "GiB"), QT_TRANSLATE_NOOP("StringUtils", "TiB")};
    const double base = use_si ? 1000.0 : 1024.0;
    const char *const *units = use_si ? siUnits : binaryUnits;
    constexpr qsizetype unitCount = 4;

    const double scale = std::pow(10.0, decimal_points);
    // decimal_points serves only to decide when the next unit is due; the output has two decimals
    // regardless. With one decimal, 1048570 bytes are 1023.99 KiB, which rounds to 1024.0 and so
    // shows as "1.00 MiB". The absolute value lets negative sizes change units too.
    auto rounded = [scale](double value) { return std::round(std::fabs(value) * scale) / scale; };

    double value = bytes / base;
    qsizetype unit = 0;
    // Stopping at the last unit keeps the index inside the table, so larger sizes stay in TB or
    // TiB with a growing number.
    while (rounded(value) >= base && unit < unitCount - 1) {
        value /= base;
        ++unit;
    }
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QCoreApplication::translate("StringUtils", units[unit]);
}

QString getRandomAlphaNumeric()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

QPair<QString, QString> splitFirst(const QString &s, const QString &sep, Qt::CaseSensitivity cs)
{
    const qsizetype index = s.indexOf(sep, 0, cs);
    return {s.left(index), s.mid(index + sep.size())};
}

QPair<QString, QString> splitFirst(const QString &s, QChar sep, Qt::CaseSensitivity cs)
{
    // "key=a=b" splits at the first '=' into "key" and "a=b". When the separator is missing the
    // index is -1, and left(-1) and mid(0) both return the whole text.
    const qsizetype index = s.indexOf(sep, 0, cs);
    return {s.left(index), s.mid(index + 1)};
}

QPair<QString, QString> splitFirst(const QString &s, const QRegularExpression &re)
{
    const QRegularExpressionMatch match = re.match(s);
    const qsizetype index = match.hasMatch() ? match.capturedStart() : -1;
    // Without a match, -1 and 1 add up to mid(0), so both halves are the whole text, as in the
    // QChar overload.
    const qsizetype length = match.hasMatch() ? match.capturedLength() : 1;
    return {s.left(index), s.mid(index + length)};
}

QString htmlListPatch(QString htmlStr)
{
    static const QRegularExpression closingList(QStringLiteral("<\\s*/\\s*ul\\s*>"));
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = closingList.match(htmlStr, from);
        if (!match.hasMatch())
            break;
        const qsizetype tagEnd = htmlStr.indexOf(QLatin1Char('>'), match.capturedStart());
        // If no image follows this list, none follows a later one either, so the search can end.
        const qsizetype image = htmlStr.indexOf(QStringLiteral("<img "), tagEnd + 1);
        if (image == -1)
            break;
        // Only white space may stand between list and image: "</ul> <img " becomes "</ul><br> <img
        // ". A second pass adds nothing, since the <br> then counts as text in between.
        if (htmlStr.mid(tagEnd + 1, image - tagEnd - 1).trimmed().isEmpty())
            htmlStr.insert(tagEnd + 1, QStringLiteral("<br>"));
        from = tagEnd + 1;
    }
    return htmlStr;
}

}  // namespace StringUtils
