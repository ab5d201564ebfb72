#include "ServiceUrlOverride.h"

#include <QUrl>

namespace ServiceUrlOverride {

namespace {

// Credentials and logs may travel to these addresses, so only this machine may stay in the clear.
void upgradeScheme(QUrl &url)
{
    static const QStringList loopback = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    if (url.scheme() == QLatin1String("http") && !loopback.contains(url.host()))
        url.setScheme(QStringLiteral("https"));
}

}  // namespace

QString normaliseServerBase(const QString &typed)
{
    QUrl url(typed, QUrl::TolerantMode);
    if (url.isEmpty())
        return QString();
    // The encoded form, so that an escaped "/" in a segment stays one.
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        url.setPath(path + QLatin1Char('/'), QUrl::StrictMode);
    upgradeScheme(url);
    return url.toString();
}

QString normalisePasteBase(const QString &typed)
{
    if (typed.isEmpty())
        return typed;
    QUrl url(typed, QUrl::TolerantMode);
    if (url.scheme() != QLatin1String("http"))
        return typed;
    upgradeScheme(url);
    return url.toString();
}

}  // namespace ServiceUrlOverride
