/*
 * Judges addresses by their scheme and host text alone, without a name lookup or shared state. The
 * two loopback checks each work on their own. followableLink instead leaves the verdict to
 * isWebLink, both for a link with a scheme and for a target taken out of a query.
 */
#include "SecureAddress.h"

#include <QHostAddress>
#include <QUrlQuery>

namespace SecureAddress {

bool isHttpsOrLoopback(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isLoopback(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    // Names under localhost resolve to this machine too, and a connection to the unspecified
    // address reaches it as well.
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return true;
    const QHostAddress address(host);
    if (address.isNull())
        return false;
    return address.isLoopback() || address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6);
}

bool isWebLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::optional<QUrl> followableLink(const QUrl &link)
{
    if (!link.scheme().isEmpty()) {
        if (isWebLink(link.toString(QUrl::FullyEncoded)))
            return link;
        return std::nullopt;
    }
    const QString remote = QUrlQuery(link).queryItemValue(QStringLiteral("remoteUrl"), QUrl::FullyDecoded);
    const QUrl target(QUrl::fromPercentEncoding(remote.toUtf8()));
    if (!target.isValid() || !isWebLink(target.toString(QUrl::FullyEncoded)))
        return std::nullopt;
    return target;
}

}  // namespace SecureAddress
