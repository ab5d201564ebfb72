/*
 * Turns a finished token request into a map of token fields: read() rejects a failed request,
 * decodes the body as a form or as JSON by its content type, and accepts the result only with a
 * non-empty access_token.
 */
#include "OAuthTokenReply.h"

#include "AuthRequest.h"
#include "accounts/AccountData.h"
#include "core/LogCensor.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QUrlQuery>

namespace OAuthTokenReply {

bool read(QNetworkReply *reply, QVariantMap &tokens)
{
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError) {
        qWarning() << "OAuth2 request failed:" << AuthRequest::errorName(reply->error())
                   << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        qCDebug(authCredentials).noquote() << "OAuth2 error reply:" << LogCensor::loggable(body);
        return false;
    }

    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // A prefix test, because parameters may follow the type, as in
    // "application/x-www-form-urlencoded; charset=utf-8". With another type, or none, the body is
    // read as JSON.
    if (contentType.startsWith(QLatin1String("application/x-www-form-urlencoded"))) {
        const QUrlQuery query(QString::fromUtf8(body));
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            tokens.insert(key, value);
    } else {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (!document.isObject()) {
            qWarning() << "OAuth2 token reply is not a JSON object";
            qCDebug(authCredentials).noquote() << "OAuth2 token reply:" << LogCensor::loggable(body);
            return false;
        }
        tokens = document.object().toVariantMap();
    }
    if (tokens.value("access_token").toString().isEmpty()) {
        qWarning() << "OAuth2 token reply holds no access token";
        // Fields already decoded, such as an error description sent with a success status, must
        // not reach the caller as tokens.
        tokens.clear();
        return false;
    }
    return true;
}

}  // namespace OAuthTokenReply
