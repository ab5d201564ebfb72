/*
 * Turns JSON text into typed values and back, and throws JsonException where the strict readers
 * meet something unexpected. Text enters through requireDocument(), which parses it, and the
 * requireIsType() specialisations then check a value before converting it, since Qt's own
 * conversions quietly give a default for the wrong kind. Richer types such as dates, URLs and byte
 * arrays are read as strings first and then parsed, and toJson() writes the matching text. The
 * list and map helpers at the end return an empty result instead of throwing.
 */
#include "Json.h"

#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QLoggingCategory>

#include "FileSystem.h"

namespace {

Q_LOGGING_CATEGORY(jsonLog, "launcher.json")

// What is wrong with the text, in the player's language; Qt's own wording goes to the log.
QString reasonOf(const QJsonParseError &error)
{
    switch (error.error) {
    case QJsonParseError::UnterminatedObject: return QCoreApplication::translate("Json", "an object is not closed with }");
    case QJsonParseError::MissingNameSeparator: return QCoreApplication::translate("Json", "a colon is missing after a name");
    case QJsonParseError::UnterminatedArray: return QCoreApplication::translate("Json", "a list is not closed with ]");
    case QJsonParseError::MissingValueSeparator: return QCoreApplication::translate("Json", "a comma is missing between two values");
    case QJsonParseError::IllegalValue: return QCoreApplication::translate("Json", "a value is not valid");
    case QJsonParseError::TerminationByNumber: return QCoreApplication::translate("Json", "the text ends in the middle of a number");
    case QJsonParseError::IllegalNumber: return QCoreApplication::translate("Json", "a number is not valid");
    case QJsonParseError::IllegalEscapeSequence: return QCoreApplication::translate("Json", "a text holds an invalid escape sequence");
    case QJsonParseError::IllegalUTF8String: return QCoreApplication::translate("Json", "a text is not valid UTF-8");
    case QJsonParseError::UnterminatedString: return QCoreApplication::translate("Json", "a text is not closed with a quotation mark");
    case QJsonParseError::MissingObject: return QCoreApplication::translate("Json", "an object was expected");
    case QJsonParseError::DeepNesting: return QCoreApplication::translate("Json", "it is nested too deeply");
    case QJsonParseError::DocumentTooLarge: return QCoreApplication::translate("Json", "it is too large");
    case QJsonParseError::GarbageAtEnd: return QCoreApplication::translate("Json", "more text follows the end of the data");
    case QJsonParseError::NoError: break;
    }
    // Reached for NoError and for a code the switch does not list, so the message still gives some
    // reason.
    return error.errorString();
}

// The line and the column of a parse error, as a person editing the file counts them: from 1.
std::pair<qsizetype, qsizetype> placeOf(const QByteArray &data, int offset)
{
    const QByteArray before = data.left(offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = offset - (before.lastIndexOf('\n') + 1) + 1;
    return {line, column};
}

}  // namespace

namespace Json {

QJsonDocument requireDocument(const QByteArray &data, const QString &what)
{
    // The default names no file; the sentence still has to read as one.
    const QString subject = what == QLatin1String("Document") ? QCoreApplication::translate("Json", "The document") : what;
    // Tested before parsing, so the message can name the format instead of reporting a syntax
    // error at the start of the data.
    if (data.startsWith("qbjs"))
        throw JsonException(QCoreApplication::translate("Json", "%1 is in the binary form of JSON, which is no longer read.").arg(subject));
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        const auto [line, column] = placeOf(data, error.offset);
        // The log takes the caller's name for the data and the raw offset; the exception carries
        // the translated sentence with line and column.
        qCInfo(jsonLog).noquote() << what << "does not parse:" << error.errorString() << "at offset" << error.offset;
        throw JsonException(QCoreApplication::translate("Json", "%1 is not valid JSON: %2 (line %3, column %4).")
                                .arg(subject, reasonOf(error))
                                .arg(line)
                                .arg(column));
    }
    return document;
}

QJsonDocument requireDocument(const QString &filename, const QString &what)
{
    return requireDocument(FS::read(filename), what.isEmpty() ? filename : what);
}

QJsonObject requireObject(const QJsonDocument &document, const QString &what)
{
    if (!document.isObject())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not an object").arg(what));
    return document.object();
}

QJsonArray requireArray(const QJsonDocument &document, const QString &what)
{
    if (!document.isArray())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not an array").arg(what));
    return document.array();
}

// The first parse finds where the valid data ends and the second parses just that part, so on
// return `error` describes the prefix and no longer reports the garbage. For "{}x" the offset is
// 2: the document is "{}" and `garbage` becomes "x". Without trailing text, or on another kind of
// error, `garbage` is left as it was.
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
    // Compact output has no line breaks or indentation, which suits a value stored inside a
    // setting; write() indents instead.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray toText(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

template <>
QString requireIsType<QString>(const QJsonValue &value, const QString &what)
{
    // toString() on a number or an object would return an empty string, so the kind has to be
    // tested first.
    if (!value.isString())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a string").arg(what));
    return value.toString();
}

template <>
bool requireIsType<bool>(const QJsonValue &value, const QString &what)
{
    if (!value.isBool())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a bool").arg(what));
    return value.toBool();
}

template <>
double requireIsType<double>(const QJsonValue &value, const QString &what)
{
    if (!value.isDouble())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a double").arg(what));
    return value.toDouble();
}

template <>
int requireIsType<int>(const QJsonValue &value, const QString &what)
{
    const double number = requireIsType<double>(value, what);
    // JSON numbers arrive as doubles: 3.0 passes as 3, while 3.5 is refused. This comes before the
    // range checks, so a whole number such as 1e10 is accepted and then becomes 2147483647.
    if (std::trunc(number) != number)
        throw JsonException(QCoreApplication::translate("Json", "%1 is not an integer").arg(what));
    // Beyond the range of int the value saturates instead of wrapping.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The checks above leave a number that fits; converting a double outside the range of int is
    // undefined behaviour in C++.
    return int(number);
}

template <>
QJsonObject requireIsType<QJsonObject>(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not an object").arg(what));
    return value.toObject();
}

template <>
QJsonArray requireIsType<QJsonArray>(const QJsonValue &value, const QString &what)
{
    if (!value.isArray())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not an array").arg(what));
    return value.toArray();
}

template <>
QVariant requireIsType<QVariant>(const QJsonValue &value, const QString &what)
{
    // A QVariant or QJsonValue can hold any kind, so being present and not null is the one demand
    // made here.
    if (value.isNull() || value.isUndefined())
        throw JsonException(QCoreApplication::translate("Json", "%1 is null or undefined").arg(what));
    return value.toVariant();
}

template <>
QJsonValue requireIsType<QJsonValue>(const QJsonValue &value, const QString &what)
{
    if (value.isNull() || value.isUndefined())
        throw JsonException(QCoreApplication::translate("Json", "%1 is null or undefined").arg(what));
    return value;
}

template <>
QDateTime requireIsType<QDateTime>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    const QDateTime result = QDateTime::fromString(text, Qt::ISODate);
    if (!result.isValid())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a ISO formatted date/time value").arg(what));
    return result;
}

template <>
QDir requireIsType<QDir>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    // A relative path is taken from the working directory at the time of the call: "mods" read in
    // /home/user becomes /home/user/mods. An absolute path stays absolute.
    return QDir::current().absoluteFilePath(text);
}

template <>
QUuid requireIsType<QUuid>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    const QUuid uuid(text);
    // QUuid gives a null id for text it cannot read, and it accepts more than one spelling.
    // Comparing with toString() catches both: the text must have braces and lower-case digits,
    // exactly as toJson<QUuid>() writes it.
    if (uuid.toString() != text)
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a valid UUID").arg(what));
    return uuid;
}

template <>
QUrl requireIsType<QUrl>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    // An empty string stands for an empty QUrl; it has to return early because isValid() is false
    // for an empty URL and the check below would throw.
    if (text.isEmpty())
        return QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        throw JsonException(QCoreApplication::translate("Json", "%1 is not a correctly formatted URL").arg(what));
    return url;
}

template <>
QByteArray requireIsType<QByteArray>(const QJsonValue &value, const QString &what)
{
    const QString text = requireIsType<QString>(value, what);
    // Checked up front because toLatin1() cannot represent characters above 0xff and would lose
    // them without an error.
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            throw JsonException(QCoreApplication::translate("Json", "%1 is not encodable as Latin1").arg(what));
    }
    // Two hex digits make one byte, so "4869" gives the two bytes "Hi".
    return QByteArray::fromHex(text.toLatin1());
}

QString memberWhat(const QString &key, const QString &what)
{
    QString result = what;
    // For the key "version" the default text becomes 'version' with its quotes. A caller's own
    // text without the placeholder comes back unchanged.
    result.replace(QStringLiteral("__placeholder__"), QLatin1Char('\'') + key + QLatin1Char('\''));
    return result;
}

QJsonValue requireMember(const QJsonObject &parent, const QString &key, const QString &what)
{
    // Only a missing key is refused here. A key holding null passes and is left to the type check
    // that follows.
    if (!parent.contains(key))
        throw JsonException(QCoreApplication::translate("Json", "%1s parent does not contain %1").arg(what));
    return parent.value(key);
}

QList<QJsonObject> requireObjectList(const QJsonObject &parent, const QString &key, const QString &what)
{
    const QString localWhat = memberWhat(key, what);
    // A missing key throws, whereas toArray() turns a member of another kind into an empty array
    // and so an empty list.
    const QJsonArray array = requireMember(parent, key, localWhat).toArray();
    QList<QJsonObject> result;
    result.reserve(array.size());
    // One element that is not an object makes the whole call throw; no partial list is returned.
    for (const QJsonValue &element : array)
        result.append(requireIsType<QJsonObject>(element, QStringLiteral("Document")));
    return result;
}

template <>
QJsonValue toJson<QUrl>(const QUrl &value)
{
    // Full encoding turns spaces and other special characters into percent sequences, so the
    // strict parser in requireIsType<QUrl>() can read the text back.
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
    // Qt::ISODate writes whole seconds: a time of 12:00:00.250 is read back as 12:00:00.
    return value.toString(Qt::ISODate);
}

template <>
QJsonValue toJson<QDir>(const QDir &value)
{
    // The stored path depends on the working directory, so reading it back gives the same folder
    // only if the program then runs in the same one.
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
    // An empty value leaves no key behind, so a reader must treat the key as optional:
    // requireMember() would throw on it. A value already stored under the key is not cleared
    // either.
    if (!value.isEmpty())
        to.insert(key, value);
}

void writeStringList(QJsonObject &to, const QString &key, const QStringList &values)
{
    if (!values.isEmpty())
        to.insert(key, QJsonArray::fromStringList(values));
}

// The result is all or nothing: ["a","b"] gives two entries, but ["a",1] gives an empty list
// because the number makes requireIsType<QString>() throw. A caller cannot tell bad input from an
// empty array.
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
        // The document is known to be an array by now, so what arrives here is an element that is
        // not a string.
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
    // Unlike toStringList(), this accepts values of any kind, including nested objects and arrays;
    // just the outermost value must be an object.
    return document.object().toVariantMap();
}

QString fromMap(const QVariantMap &map)
{
    return QString::fromUtf8(toText(QJsonObject::fromVariantMap(map)));
}

}  // namespace Json
