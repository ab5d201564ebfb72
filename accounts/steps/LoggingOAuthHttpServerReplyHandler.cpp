#include "LoggingOAuthHttpServerReplyHandler.h"

#include "OAuthTokenReply.h"

#include <QHostAddress>

LoggingOAuthHttpServerReplyHandler::LoggingOAuthHttpServerReplyHandler(QObject *parent)
    // Loopback only: the redirect carries the authorization code, which no other machine
    // may be able to deliver or read.
    : QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0, parent)
{}

void LoggingOAuthHttpServerReplyHandler::networkReplyFinished(QNetworkReply *reply)
{
    QVariantMap tokens;
    if (OAuthTokenReply::read(reply, tokens))
        emit tokensReceived(tokens);
    else
        emit tokenRequestFailed(reply->error());
}
