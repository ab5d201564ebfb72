#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Addresses on the branded site. Everything the launcher asks of the site (sign-in, the
// player's profile, the update manifest and the pack objects, the server status) starts from
// the one base address of the build configuration, which the environment can point elsewhere
// (TORVELLAHOLD_SITE_URL).
namespace VarnoSite {

// The base address without a trailing slash.
QString baseUrl();

// The base address followed by `path` (which starts with "/"). An invalid QUrl unless the base
// address is https or plain http to this machine (127.0.0.0/8, ::1, localhost), so that no
// request and no token ever leaves over plain http to another machine.
QUrl address(const QString &path);

// A request for `url` that gives up after `timeoutMs` and never follows a redirect: the
// redirect itself is the answer, handled like any other.
QNetworkRequest request(const QUrl &url, int timeoutMs);

// The application's shared network manager; null without an application.
QNetworkAccessManager *network();

}  // namespace VarnoSite
