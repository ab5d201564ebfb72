/*
 * Recognises sign-in redirects, unpacks their query and passes it on by signal through one shared
 * object, so sender and waiting sign-in need not know each other.
 */
#include "OAuthRedirects.h"

#include "core/Config.h"

#include <QUrlQuery>

OAuthRedirects *OAuthRedirects::instance()
{
    static OAuthRedirects redirects;
    return &redirects;
}

bool OAuthRedirects::isRedirect(const QUrl &url)
{
    return url.scheme() == BuildConfig.binaryName && url.host() == QLatin1String("oauth")
        && url.path() == QLatin1String("/microsoft");
}

QVariantMap OAuthRedirects::queryItems(const QUrl &redirect)
{
    QVariantMap out;
    if (!isRedirect(redirect))
        return out;
    const QUrlQuery query(redirect);
    // Values arrive percent-decoded; if a key is repeated, the last value wins.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        out.insert(key, value);
    return out;
}

void OAuthRedirects::deliver(const QVariantMap &queryItems)
{
    emit redirectReceived(queryItems);
}
