/*
 * Relays redirects caught by the shared OAuthRedirects object into Qt's OAuth flow, and turns the
 * later token reply into either tokens or a failure signal.
 */
#include "CustomOAuthOobReplyHandler.h"

#include "OAuthTokenReply.h"
#include "accounts/OAuthRedirects.h"
#include "core/Config.h"

CustomOAuthOobReplyHandler::CustomOAuthOobReplyHandler(QObject *parent) : QOAuthOobReplyHandler(parent)
{
    connect(OAuthRedirects::instance(), &OAuthRedirects::redirectReceived, this,
            &QAbstractOAuthReplyHandler::callbackReceived);
}

CustomOAuthOobReplyHandler::~CustomOAuthOobReplyHandler()
{
    disconnect(OAuthRedirects::instance(), &OAuthRedirects::redirectReceived, this,
               &QAbstractOAuthReplyHandler::callbackReceived);
}

QString CustomOAuthOobReplyHandler::callback() const
{
    return BuildConfig.binaryName + QStringLiteral("://oauth/microsoft");
}

void CustomOAuthOobReplyHandler::networkReplyFinished(QNetworkReply *reply)
{
    // An unusable body also takes the failure branch, where error() may still be NoError.
    QVariantMap tokens;
    if (OAuthTokenReply::read(reply, tokens))
        emit tokensReceived(tokens);
    else
        emit tokenRequestFailed(reply->error());
}
