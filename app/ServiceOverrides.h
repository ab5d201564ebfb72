#pragma once

#include <QNetworkProxy>
#include <QString>

class SettingsObject;

// What identifies the launcher to web services, and the proxy it goes through: each comes
// from a global setting the player may fill in, else from the build. Nothing is cached, so a
// changed setting counts from the next call. A null settings object gives the build's values.
namespace ServiceOverrides {

QString userAgent(SettingsObject *settings);
QString msaClientId(SettingsObject *settings);
QString flameApiKey(SettingsObject *settings);
// A null text when no token is set, so that no Authorization header goes out.
QString modrinthToken(SettingsObject *settings);
// The folder of managed Java runtimes, relative to the data folder unless absolute.
QString javaFolder(SettingsObject *settings);

// Makes the proxy of `kind` ("SOCKS5", "HTTP", "None", anything else: the system's) the
// application-wide one and returns the proxy a network manager should use for it.
QNetworkProxy applyProxy(const QString &kind, const QString &host, int port, const QString &user, const QString &password);

}  // namespace ServiceOverrides
