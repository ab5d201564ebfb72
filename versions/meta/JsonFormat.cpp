/*
 * Reads and writes the parts that index, list and version files have in common: the format number
 * and the requirement lists. Readers call requireKnownFormat first and then pull out typed values,
 * where a missing or mistyped mandatory value ends in an exception; the writers omit what is empty
 * or unrecognised.
 */
#include "JsonFormat.h"

#include "ParseException.h"

#include "core/Json.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace Meta {

MetadataVersion currentFormatVersion()
{
    return MetadataVersion::Version1;
}

// A missing number counts as Version1 only when `required` is false. Both 0 and 1 map to Version1,
// while 2 or a string such as "1" gives Unrecognised.
MetadataVersion parseFormatVersion(const QJsonObject &object, bool required)
{
    if (!object.contains(QStringLiteral("formatVersion")))
        return required ? MetadataVersion::Unrecognised : MetadataVersion::Version1;
    const QJsonValue value = object.value(QStringLiteral("formatVersion"));
    if (!value.isDouble())
        return MetadataVersion::Unrecognised;
    const double number = value.toDouble();
    int version = 0;
    // Converting a double outside int's range is undefined behaviour, so the range is tested
    // before the cast.
    if (number == std::floor(number) && number >= std::numeric_limits<int>::min()
        && number <= std::numeric_limits<int>::max())
        version = static_cast<int>(number);
    return (version == 0 || version == 1) ? MetadataVersion::Version1 : MetadataVersion::Unrecognised;
}

void serializeFormatVersion(QJsonObject &object, MetadataVersion version)
{
    if (version == MetadataVersion::Unrecognised)
        return;
    object.insert(QStringLiteral("formatVersion"), static_cast<int>(version));
}

// Adds to `target` without clearing it, and leaves it alone when the key is absent. Entries before
// a malformed one are already inserted when the exception leaves, so pass a set that can be thrown
// away.
void parseRequires(const QJsonObject &object, RequireSet *target, const char *key)
{
    const QString name = QString::fromLatin1(key);
    if (!object.contains(name))
        return;
    const auto array = Json::requireIsType<QJsonArray>(object, name);
    for (const auto &element : array) {
        const auto entry = Json::requireIsType<QJsonObject>(element, QStringLiteral("Value"));
        Require require;
        require.uid = Json::requireIsType<QString>(entry, QStringLiteral("uid"));
        require.equals = entry.value(QStringLiteral("equals")).toString();
        require.suggests = entry.value(QStringLiteral("suggests")).toString();
        // std::set keeps the first requirement of a uid.
        target->insert(require);
    }
}

// No key is written for an empty set, which parseRequires reads back as nothing to add.
void serializeRequires(QJsonObject &object, const RequireSet *requirements, const char *key)
{
    if (!requirements || requirements->empty())
        return;
    QJsonArray array;
    for (const auto &require : *requirements) {
        QJsonObject entry;
        entry.insert(QStringLiteral("uid"), require.uid);
        if (!require.equals.isEmpty())
            entry.insert(QStringLiteral("equals"), require.equals);
        if (!require.suggests.isEmpty())
            entry.insert(QStringLiteral("suggests"), require.suggests);
        array.append(entry);
    }
    object.insert(QString::fromLatin1(key), array);
}

QList<QJsonObject> requireObjectArray(const QJsonObject &object, const QString &key)
{
    QList<QJsonObject> out;
    for (const auto &element : Json::requireIsType<QJsonArray>(object, key))
        out.append(Json::requireIsType<QJsonObject>(element, QStringLiteral("Document")));
    return out;
}

void requireKnownFormat(const QJsonObject &object)
{
    if (parseFormatVersion(object, true) != MetadataVersion::Version1)
        throw ParseException(QCoreApplication::translate("QObject", "Unknown format version!"));
}

}  // namespace Meta
