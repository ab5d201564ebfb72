#include "Json.h"

#include <cmath>
#include <limits>

#include "FileSystem.h"

namespace {

// Where a parse error is, as a person editing the file counts: line and column from 1.
QString placeOf(const QByteArray &data, int offset)
{
    const QByteArray before = data.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return QStringLiteral(" at line %1, column %2").arg(line).arg(column);
}

}  // namespace

namespace Json {

QJsonDocument requireDocument(const QByteArray &data, const QString &what)
{
    if (data.startsWith("qbjs"))
        throw JsonException(what + ": Invalid JSON. Binary JSON unsupported");
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonException(what + ": Error parsing JSON: " + error.errorString() + placeOf(data, error.offset));
    return document;
}

QJsonDocument requireDocument(const QString &filename, const QString &what)
{
    return requireDocument(FS::read(filename), what.isEmpty() ? filename : what);
}

QJsonObject requireObject(const QJsonDocument &document, const QString &what)
{
    if (!document.isObject())
        throw JsonException(what + " is not an object");
    return document.object();
}

QJsonArray requireArray(const QJsonDocument &document, const QString &what)
{
    if (!document.isArray())
        throw JsonException(what + " is not an array");
    return document.array();
}

QJsonDocument parseUntilGarbage(const QByteArray &data, QJsonParseError *error, QString *garbage)
{
    QJsonDocument document = QJsonDocument::fromJson(data, error);
    if (error->error == QJsonParseError::GarbageAtEnd) {
        const int offset = error->offset;
        document = QJsonDocument::fromJson(data.left(offset), error);
        if (garbage)
            *garbage = QString::fromUtf8(offset > 0 ? data.mid(offset) : data);
    }
    return document;
}

void write(const QJsonDocument &document, const QString &filename)
{
    FS::write(filename, document.toJson(QJsonDocument::Indented));
}

void write(const QJsonObject &object, const QString &filename)
{
    write(QJsonDocument(object), filename);
}

void write(const QJsonArray &array, const QString &filename)
{
    write(QJsonDocument(array), filename);
}

QByteArray toText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray toText(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

template <>
QString requireIsType<QString>(const QJsonValue &value, const QString &what)
{
    if (!value.isString())
        throw JsonException(what + " is not a string");
    return value.toString();
}

template <>
bool requireIsType<bool>(const QJsonValue &value, const QString &what)
{
    if (!value.isBool())
        throw JsonException(what + " is not a bool");
    return value.toBool();
}

template <>
double requireIsType<double>(const QJsonValue &value, const QString &what)
{
    if (!value.isDouble())
        throw JsonException(what + " is not a double");
    return value.toDouble();
}

template <>
int requireIsType<int>(const QJsonValue &value, const QString &what)
{
    const double number = requireIsType<double>(value, what);
    if (std::trunc(number) != number)
        throw JsonException(what + " is not an integer");
    // Beyond the range of int the value saturates instead of wrapping.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

template <>
QJsonObject requireIsType<QJsonObject>(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw JsonException(what + " is not an object");
    return value.toObject();
}

template <>
QJsonArray requireIsType<QJsonArray>(const QJsonValue &value, const QString &what)
{
    if (!value.isArray())
        throw JsonException(what + " is not an array");
    return value.toArray();
}

template <>
QVariant requireIsType<QVariant>(const QJsonValue &value, const QString &what)
{
    if (value.isNull() || value.isUndefined())
        throw JsonException(what + " is null or undefined");
    return value.toVariant();
}

template <>
QJsonValue requireIsType<QJsonValue>(const QJsonValue &value, const QString &what)
{
    if (value.isNull() || value.isUndefined())
        throw JsonException(what + " is null or undefined");
    return value;
}

template <>
QDateTime requireIsType<QDateTime>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    const QDateTime result = QDateTime::fromString(text, Qt::ISODate);
    if (!result.isValid())
        throw JsonException(what + " is not a ISO formatted date/time value");
    return result;
}

template <>
QDir requireIsType<QDir>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    return QDir::current().absoluteFilePath(text);
}

template <>
QUuid requireIsType<QUuid>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    const QUuid uuid(text);
    if (uuid.toString() != text)
        throw JsonException(what + " is not a valid UUID");
    return uuid;
}

template <>
QUrl requireIsType<QUrl>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw JsonException(what + " is not a correctly formatted URL");
    return url;
}

template <>
QByteArray requireIsType<QByteArray>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            throw JsonException(what + " is not encodable as Latin1");
    }
    return QByteArray::fromHex(text.toLatin1());
}

QString memberWhat(const QString &key, const QString &what)
{
    QString result = what;
    result.replace(QStringLiteral("__placeholder__"), QLatin1Char('\'') + key + QLatin1Char('\''));
    return result;
}

QJsonValue requireMember(const QJsonObject &parent, const QString &key, const QString &what)
{
    if (!parent.contains(key))
        throw JsonException(what + "s parent does not contain " + what);
    return parent.value(key);
}

QList<QJsonObject> requireObjectList(const QJsonObject &parent, const QString &key, const QString &what)
{
    const QString localWhat = memberWhat(key, what);
    const QJsonArray array = requireMember(parent, key, localWhat).toArray();
    QList<QJsonObject> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array)
        result.append(requireIsType<QJsonObject>(element, QStringLiteral("Document")));
    return result;
}

template <>
QJsonValue toJson<QUrl>(const QUrl &value)
{
    return value.toString(QUrl::FullyEncoded);
}

template <>
QJsonValue toJson<QByteArray>(const QByteArray &value)
{
    return QString::fromLatin1(value.toHex());
}

template <>
QJsonValue toJson<QDateTime>(const QDateTime &value)
{
    return value.toString(Qt::ISODate);
}

template <>
QJsonValue toJson<QDir>(const QDir &value)
{
    return QDir::current().relativeFilePath(value.absolutePath());
}

template <>
QJsonValue toJson<QUuid>(const QUuid &value)
{
    return value.toString();
}

template <>
QJsonValue toJson<QVariant>(const QVariant &value)
{
    return QJsonValue::fromVariant(value);
}

void writeString(QJsonObject &to, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        to.insert(key, value);
}

void writeStringList(QJsonObject &to, const QString &key, const QStringList &values)
{
    if (!values.isEmpty())
        to.insert(key, QJsonArray::fromStringList(values));
}

QStringList toStringList(const QString &jsonString)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonString.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    try {
        QStringList result;
        const QJsonArray array = requireArray(document, QStringLiteral("Document"));
        for (const QJsonValue &element : array)
            result.append(requireIsType<QString>(element, QStringLiteral("Document")));
        return result;
    } catch (const JsonException &) {
        return {};
    }
}

QString fromStringList(const QStringList &list)
{
    return QString::fromUtf8(toText(QJsonArray::fromStringList(list)));
}

QVariantMap toMap(const QString &jsonString)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonString.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object().toVariantMap();
}

QString fromMap(const QVariantMap &map)
{
    return QString::fromUtf8(toText(QJsonObject::fromVariantMap(map)));
}

}  // namespace Json
