/*
 * Supplies the addresses and identifiers used for signing in, and prepares texture addresses for
 * fetching. The service getters read an environment variable first and fall back to a built-in
 * value, while the success page comes straight from the build configuration. Texture addresses are
 * first rewritten to HTTPS and then checked.
 */
#include "AuthEndpoints.h"

#include "core/Config.h"
#include "net/SecureAddress.h"


namespace {

QString fromEnvironment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    // A variable that is set but empty counts as unset, so an override cannot blank out a value.
    return value.isEmpty() ? fallback : value;
}

QUrl baseUrl(const char *name, const char *fallback)
{
    return QUrl(fromEnvironment(name, QString::fromLatin1(fallback)));
}

}  // namespace

namespace AuthEndpoints {

QUrl msaLogin()
{
    return baseUrl("TORVELLAHOLD_MSA_LOGIN_URL", "https://login.microsoftonline.com");
}

QUrl xboxUserAuth()
{
    return baseUrl("TORVELLAHOLD_XBOX_USER_AUTH_URL", "https://user.auth.xboxlive.com");
}

QUrl xsts()
{
    return baseUrl("TORVELLAHOLD_XSTS_URL", "https://xsts.auth.xboxlive.com");
}

QUrl gameServices()
{
    return baseUrl("TORVELLAHOLD_GAME_SERVICES_URL", "https://api.minecraftservices.com");
}

QUrl sessionServer()
{
    return baseUrl("TORVELLAHOLD_SESSION_SERVER_URL", "https://sessionserver.mojang.com");
}

QString xboxUserSiteName()
{
    return fromEnvironment("TORVELLAHOLD_XBOX_SITE_NAME", QStringLiteral("user.auth.xboxlive.com"));
}

QString xboxLiveRelyingParty()
{
    return fromEnvironment("TORVELLAHOLD_XBOX_RELYING_PARTY", QStringLiteral("http://auth.xboxlive.com"));
}

QString gameServicesRelyingParty()
{
    return fromEnvironment("TORVELLAHOLD_GAME_RELYING_PARTY", QStringLiteral("rp://api.minecraftservices.com/"));
}

QString textureHost()
{
    return fromEnvironment("TORVELLAHOLD_TEXTURE_HOST", QStringLiteral("textures.minecraft.net"));
}

QString loginSuccessPage()
{
    return BuildConfig.loginSuccessUrl;
}

QUrl withPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(path);
    return url;
}

QString secureTextureUrl(QString url)
{
    const QString host = textureHost();
    // An address already on https does not contain the searched text and passes unchanged, as does
    // one on another host.
    return url.replace(QStringLiteral("http://") + host, QStringLiteral("https://") + host);
}

QUrl fetchableTextureUrl(const QString &address)
{
    const QUrl url(secureTextureUrl(address));
    // The check has to follow the rewrite, or a plain-HTTP address of the texture host would be
    // refused instead of upgraded.
    return SecureAddress::isHttpsOrLoopback(url) ? url : QUrl();
}

}  // namespace AuthEndpoints
