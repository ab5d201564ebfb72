#pragma once

#include <QVariantMap>

class QNetworkReply;

// Reads the token endpoint's answer for the browser sign-in's reply handlers.
namespace OAuthTokenReply {

// The token fields of a successful answer; false, after logging why (never the body outside
// the credentials category), when the request failed or the answer holds no access token.
bool read(QNetworkReply *reply, QVariantMap &tokens);

}  // namespace OAuthTokenReply
