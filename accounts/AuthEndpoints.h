#pragma once

#include <QString>
#include <QUrl>

// Where the sign-in services live. Each address has a built-in value and an environment
// override (TORVELLAHOLD_<NAME>), so that a test or a staging set-up can point the whole chain
// at other servers. Overrides are read at every call.
namespace AuthEndpoints {

// Base address (scheme, host, optional port) of the Microsoft identity platform's login host.
QUrl msaLogin();            // TORVELLAHOLD_MSA_LOGIN_URL
QUrl xboxUserAuth();        // TORVELLAHOLD_XBOX_USER_AUTH_URL
QUrl xsts();                // TORVELLAHOLD_XSTS_URL
QUrl gameServices();        // TORVELLAHOLD_GAME_SERVICES_URL
// The session server, which answers any player's profile with its textures.
QUrl sessionServer();       // TORVELLAHOLD_SESSION_SERVER_URL

// Identifiers rather than addresses: they name services in the Xbox requests and do not move
// when the servers above are overridden.
QString xboxUserSiteName();             // TORVELLAHOLD_XBOX_SITE_NAME
QString xboxLiveRelyingParty();         // TORVELLAHOLD_XBOX_RELYING_PARTY
QString gameServicesRelyingParty();     // TORVELLAHOLD_GAME_RELYING_PARTY

// Host name of the game's texture host, whose plain-HTTP addresses are rewritten to HTTPS.
QString textureHost();      // TORVELLAHOLD_TEXTURE_HOST

// Page the browser moves on to after the local redirect listener received the sign-in (the
// build configuration's, which has its own override).
QString loginSuccessPage();

// The address `base` with `path` as its path (the base's own path is replaced).
QUrl withPath(const QUrl &base, const QString &path);

// Every "http://<texture host>" in `url` becomes "https://<texture host>".
QString secureTextureUrl(QString url);

// A texture address from a service's reply, made secure as above; empty unless it is then
// https (or on this machine), since only those are fetched.
QUrl fetchableTextureUrl(const QString &address);

}  // namespace AuthEndpoints
