/*
 * Resolves each service value from the player's setting, falling back to the build's value or an
 * empty text, and sets up the application's proxy. The text lookups share stored(), which turns a
 * null settings object into an empty string and so into the fallback. applyProxy() changes
 * process-wide Qt state first and then reads it back to find the proxy to return.
 */
#include "ServiceOverrides.h"

#include <QDebug>
#include <QNetworkProxyFactory>

#include "core/Config.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"

namespace ServiceOverrides {

namespace {

QString stored(SettingsObject *settings, const SettingKey<QString> &key)
{
    return settings ? settings->get(key) : QString();
}

}  // namespace

QString userAgent(SettingsObject *settings)
{
    QString agent = stored(settings, GlobalSettingKeys::UserAgentOverride);
    if (agent.isEmpty())
        return BuildConfig.userAgent;
    // Each occurrence of the placeholder in a custom agent is replaced; an agent without it is
    // used as written. The edit is made on the local copy, so the setting keeps its placeholder.
    return agent.replace(QStringLiteral("$LAUNCHER_VER"), BuildConfig.printableVersionString());
}

QString msaClientId(SettingsObject *settings)
{
    const QString id = stored(settings, GlobalSettingKeys::MSAClientIDOverride);
    return id.isEmpty() ? BuildConfig.msaClientId : id;
}

QString flameApiKey(SettingsObject *settings)
{
    const QString key = stored(settings, GlobalSettingKeys::FlameKeyOverride);
    return key.isEmpty() ? BuildConfig.curseForgeApiKey : key;
}

QString modrinthToken(SettingsObject *settings)
{
    const QString token = stored(settings, GlobalSettingKeys::ModrinthToken);
    // An empty setting may still be a non-null string, so it is swapped for a null one.
    return token.isEmpty() ? QString() : token;
}

QString javaFolder(SettingsObject *settings)
{
    return stored(settings, GlobalSettingKeys::JavaDir);
}

// The names are compared with case, so "socks5" counts as unknown and selects the system's
// configuration. Host, port, user and password matter for the two explicit proxy kinds alone.
QNetworkProxy applyProxy(const QString &kind, const QString &host, int port, const QString &user, const QString &password)
{
    // The port setting is an int; its low 16 bits are the port, so 40000 stays 40000.
    if (kind == QLatin1String("SOCKS5") || kind == QLatin1String("HTTP") || kind == QLatin1String("None")) {
        QNetworkProxy proxy(QNetworkProxy::NoProxy);
        if (kind == QLatin1String("SOCKS5"))
            proxy = QNetworkProxy(QNetworkProxy::Socks5Proxy, host, quint16(port), user, password);
        else if (kind == QLatin1String("HTTP"))
            proxy = QNetworkProxy(QNetworkProxy::HttpProxy, host, quint16(port), user, password);
        // System lookup goes off before the chosen proxy is set, so that the read-back below finds
        // this proxy. "None" takes this path too, which keeps a system proxy from being used.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy::setApplicationProxy(proxy);
    } else {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    }

    qDebug() << "Detecting proxy settings...";
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    // With system configuration on, the proxy comes from a lookup and not from applicationProxy().
    // The list is in order of preference, so its first entry is taken; an empty list leaves the
    // application's proxy.
    if (QNetworkProxyFactory::usesSystemConfiguration()) {
        const auto systemProxies = QNetworkProxyFactory::systemProxyForQuery();
        if (!systemProxies.isEmpty())
            proxy = systemProxies.first();
    }

    // Leaves early because there is no host or port to log.
    if (proxy.type() == QNetworkProxy::NoProxy) {
        qDebug() << "Using no proxy is an option!";
        return proxy;
    }
    QString prefix;
    switch (proxy.type()) {
    case QNetworkProxy::DefaultProxy: prefix = QStringLiteral("Default proxy: "); break;
    case QNetworkProxy::Socks5Proxy: prefix = QStringLiteral("Socks5 proxy: "); break;
    case QNetworkProxy::HttpProxy: prefix = QStringLiteral("HTTP proxy: "); break;
    case QNetworkProxy::HttpCachingProxy: prefix = QStringLiteral("HTTP caching: "); break;
    case QNetworkProxy::FtpCachingProxy: prefix = QStringLiteral("FTP caching: "); break;
    default: prefix = QStringLiteral("DERP proxy: "); break;
    }
    // The host and port only: the user name and password stay out of the log.
    qDebug().noquote() << prefix + QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
    return proxy;
}

}  // namespace ServiceOverrides
