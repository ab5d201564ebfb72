/*
 * Converts a command with its string arguments to JSON and back.
 */
#include "ApplicationMessage.h"

#include <QJsonObject>

#include "core/Json.h"

QByteArray ApplicationMessage::serialize() const
{
    QJsonObject argsObject;
    // The hash has no fixed order, but QJsonObject sorts its keys, so equal messages give equal
    // bytes.
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        argsObject.insert(it.key(), it.value());
    QJsonObject root;
    root.insert(QStringLiteral("command"), command);
    root.insert(QStringLiteral("args"), argsObject);
    return Json::toText(root);
}

void ApplicationMessage::parse(const QByteArray &input)
{
    const QString label = QStringLiteral("ApplicationMessage");
    const QJsonObject root = Json::requireObject(Json::requireDocument(input, label), label);
    // Reached only once the input has proved to be an object, so a throw leaves the old contents
    // intact.
    command = root.value(QStringLiteral("command")).toString();
    args.clear();
    const QJsonObject argsObject = root.value(QStringLiteral("args")).toObject();
    for (auto it = argsObject.constBegin(); it != argsObject.constEnd(); ++it)
        args.insert(it.key(), it.value().toString());
}
