/*
 * Turns a manifest into dated picture paths and picks one for a given day. The constructor reads
 * the manifest once and keeps month and day pairs without a year; path() places them in the year
 * it is asked about. The first variant whose window holds the date wins, so the order in the
 * manifest matters. Otherwise the default answers: a picture as it is, or a folder that is listed
 * again at each call.
 */
#include "JsonCatPack.h"

#include <QDir>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

#include "core/FileSystem.h"
#include "core/Json.h"
#include "core/PackPaths.h"

namespace {

// A pack comes from outside: a picture path that leads out of its folder would show (and
// reveal the existence of) any file of the player's, so such a member counts as not given.
QJsonObject withoutPathOutside(QJsonObject object, const QString &key, const QString &packFolder, bool folderItself)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return object;
    const QString joined = FS::PathCombine(packFolder, value.toString());
    // Both sides are made absolute and cleaned, so a default of "." counts as the pack folder
    // itself. Only the default may name that folder, since it can be a folder of pictures; a
    // variant has to name something inside.
    const bool sameFolder = QDir::cleanPath(QFileInfo(joined).absoluteFilePath()) == QDir::cleanPath(QFileInfo(packFolder).absoluteFilePath());
    if (!(folderItself && sameFolder) && !PackPaths::liesInside(packFolder, joined))
        object.remove(key);
    return object;
}

}  // namespace

QStringList JsonCatPack::pictureNameFilters()
{
    QStringList filters;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    return filters;
}

JsonCatPack::JsonCatPack(const QFileInfo &manifestInfo) : BasicCatPack(manifestInfo.dir().dirName(), manifestInfo.dir().dirName())
{
    m_name = manifestInfo.dir().dirName();
    const QString packFolder = manifestInfo.path();
    const QJsonObject root = Json::requireObject(
        Json::requireDocument(manifestInfo.absoluteFilePath(), QStringLiteral("CatPack JSON file")), QStringLiteral("CatPack JSON file"));
    m_name = Json::requireIsType<QString>(root, QStringLiteral("name"), QStringLiteral("Catpack name"));
    const QString defaultName = Json::requireIsType<QString>(
        withoutPathOutside(root, QStringLiteral("default"), packFolder, true), QStringLiteral("default"), QStringLiteral("Default Cat"));
    m_defaultPath = FS::PathCombine(packFolder, defaultName);

    const QJsonArray variants = root.value(QStringLiteral("variants")).toArray();
    for (const QJsonValue &element : variants) {
        const QJsonObject variant = withoutPathOutside(element.toObject(), QStringLiteral("path"), packFolder, false);
        DatedVariant dated;
        dated.path = FS::PathCombine(packFolder, Json::requireIsType<QString>(variant, QStringLiteral("path"), QStringLiteral("Variant path")));
        // A missing month or day reads as 1, so a start of {"month": 12} means December 1.
        dated.startTime = partialDate(Json::requireIsType<QJsonObject>(variant, QStringLiteral("startTime"), QStringLiteral("Variant startTime")));
        dated.endTime = partialDate(Json::requireIsType<QJsonObject>(variant, QStringLiteral("endTime"), QStringLiteral("Variant endTime")));
        m_variants.append(dated);
    }
}

JsonCatPack::MonthDay JsonCatPack::partialDate(const QJsonObject &date)
{
    const auto number = [&date](const char *key) {
        const QJsonValue value = date.value(QLatin1String(key));
        // The size limit keeps the conversion to int in range. A day of 2.5 or "7" in quotes gives
        // 1.
        const double d = value.toDouble(1);
        // Only whole numbers are days or months; anything else reads as the first.
        return value.isDouble() && d == std::floor(d) && std::abs(d) < 1e6 ? int(d) : 1;
    };
    // Month 13 becomes 12 and day 0 becomes 1. A day of 31 may still be too long for its month;
    // ensureDay() settles that once the year is known.
    return {std::clamp(number("month"), 1, 12), std::clamp(number("day"), 1, 31)};
}

QDate JsonCatPack::ensureDay(int year, int month, int day)
{
    return QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
}

QString JsonCatPack::path(const QDate &date) const
{
    for (const DatedVariant &variant : m_variants) {
        QDate start = ensureDay(date.year(), variant.startTime.month, variant.startTime.day);
        QDate end = ensureDay(date.year(), variant.endTime.month, variant.endTime.day);
        // A window across New Year: the part of it that holds the date lies in this year and the next or last.
        if (start > end) {
            // Take December 20 to January 5. On 27 December 2024 the end, 5 January 2024, is past,
            // so it moves to 2025 and the date matches. On 3 January 2025 the end is still ahead,
            // so the start moves back to 20 December 2024 and matches too. On 1 July 2025 the end
            // moves to 2026 and the date falls before the start.
            if (end < date)
                end = ensureDay(date.year() + 1, variant.endTime.month, variant.endTime.day);
            else
                start = ensureDay(date.year() - 1, variant.startTime.month, variant.startTime.day);
        }
        if (start <= date && date <= end)
            return variant.path;
    }

    const QFileInfo defaultInfo(m_defaultPath);
    // A path where nothing exists is no folder either, so it is returned unchanged.
    if (!defaultInfo.isDir())
        return m_defaultPath;
    const QDir folder(m_defaultPath);
    const QFileInfoList pictures = folder.entryInfoList(pictureNameFilters(), QDir::Files, QDir::Name);
    if (pictures.isEmpty())
        return {};
    // Drawn anew at each call, so two calls on one day can give different pictures.
    if (folder.dirName().compare(QLatin1String("random"), Qt::CaseInsensitive) == 0)
        return pictures.at(QRandomGenerator::global()->bounded(int(pictures.size()))).absoluteFilePath();
    // Days of the year count from 1, so January 1 takes the first picture by name. With 5
    // pictures, February 1 is day 32 and 31 % 5 = 1 gives the second.
    return pictures.at((date.dayOfYear() - 1) % pictures.size()).absoluteFilePath();
}
