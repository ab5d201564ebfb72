#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>
#include <QVariantMap>

#include "Exception.h"

// Strict, typed access to JSON. Parsers ask for each value with the type it must have and let
// a refusal escape as Json::JsonException; `what` names the thing being read and starts every
// message ("'version' is not a string").
namespace Json {

class JsonException : public ::Exception {
public:
    explicit JsonException(const QString &message) : Exception(message) {}
};

// Throws JsonException on binary JSON and on parse errors; a parse error names the line and
// column where it was found.
QJsonDocument requireDocument(const QByteArray &data, const QString &what = QStringLiteral("Document"));
// Reads the file first; its FS::FileSystemException passes through. Without `what` the
// messages name the file.
QJsonDocument requireDocument(const QString &filename, const QString &what = QString());
QJsonObject requireObject(const QJsonDocument &document, const QString &what = QStringLiteral("Document"));
QJsonArray requireArray(const QJsonDocument &document, const QString &what = QStringLiteral("Document"));

// The document of the longest valid prefix; `garbage`, when given, receives what follows it.
// `error` is required.
QJsonDocument parseUntilGarbage(const QByteArray &data, QJsonParseError *error, QString *garbage = nullptr);

// Indented, atomically, creating the folder; throws FS::FileSystemException.
void write(const QJsonDocument &document, const QString &filename);
void write(const QJsonObject &object, const QString &filename);
void write(const QJsonArray &array, const QString &filename);

QByteArray toText(const QJsonObject &object);
QByteArray toText(const QJsonArray &array);

template <typename T>
T requireIsType(const QJsonValue &value, const QString &what = QStringLiteral("Value"));

template <> QString requireIsType<QString>(const QJsonValue &value, const QString &what);
template <> bool requireIsType<bool>(const QJsonValue &value, const QString &what);
template <> double requireIsType<double>(const QJsonValue &value, const QString &what);
template <> int requireIsType<int>(const QJsonValue &value, const QString &what);
template <> QJsonObject requireIsType<QJsonObject>(const QJsonValue &value, const QString &what);
template <> QJsonArray requireIsType<QJsonArray>(const QJsonValue &value, const QString &what);
template <> QVariant requireIsType<QVariant>(const QJsonValue &value, const QString &what);
template <> QJsonValue requireIsType<QJsonValue>(const QJsonValue &value, const QString &what);
template <> QDateTime requireIsType<QDateTime>(const QJsonValue &value, const QString &what);
template <> QDir requireIsType<QDir>(const QJsonValue &value, const QString &what);
template <> QUuid requireIsType<QUuid>(const QJsonValue &value, const QString &what);
template <> QUrl requireIsType<QUrl>(const QJsonValue &value, const QString &what);
template <> QByteArray requireIsType<QByteArray>(const QJsonValue &value, const QString &what);

// The "__placeholder__" in `what` becomes the key in single quotes.
QString memberWhat(const QString &key, const QString &what);
// Throws "<what>s parent does not contain <what>" when the key is missing.
QJsonValue requireMember(const QJsonObject &parent, const QString &key, const QString &what);

// The member under `key`, as T.
template <typename T>
T requireIsType(const QJsonObject &parent, const QString &key, const QString &what = QStringLiteral("__placeholder__"))
{
    const QString localWhat = memberWhat(key, what);
    return requireIsType<T>(requireMember(parent, key, localWhat), localWhat);
}

// A member that is not an array counts as empty; every element must be an object.
QList<QJsonObject> requireObjectList(const QJsonObject &parent, const QString &key,
                                     const QString &what = QStringLiteral("__placeholder__"));

template <typename T>
QJsonValue toJson(const T &value);

template <> QJsonValue toJson<QUrl>(const QUrl &value);
template <> QJsonValue toJson<QByteArray>(const QByteArray &value);
template <> QJsonValue toJson<QDateTime>(const QDateTime &value);
template <> QJsonValue toJson<QDir>(const QDir &value);
template <> QJsonValue toJson<QUuid>(const QUuid &value);
template <> QJsonValue toJson<QVariant>(const QVariant &value);

// Leave the object alone when the value is empty.
void writeString(QJsonObject &to, const QString &key, const QString &value);
void writeStringList(QJsonObject &to, const QString &key, const QStringList &values);

// Text forms of lists and maps kept in settings. Bad input gives an empty result.
QStringList toStringList(const QString &jsonString);
QString fromStringList(const QStringList &list);
QVariantMap toMap(const QString &jsonString);
QString fromMap(const QVariantMap &map);

}  // namespace Json
