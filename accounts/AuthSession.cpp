/*
 * Gives a launch session its offline form and its user properties, which are always an empty JSON
 * object, "{}".
 */
#include "AuthSession.h"

#include <QJsonDocument>
#include <QJsonObject>

QString AuthSession::serializeUserProperties() const
{
    return QString::fromUtf8(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact));
}

bool AuthSession::MakeOffline(const QString &name)
{
    session = QStringLiteral("-");
    accessToken = QStringLiteral("0");
    playerName = name;
    return true;
}
