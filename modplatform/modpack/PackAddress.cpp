#include "PackAddress.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "net/SecureAddress.h"

namespace {

bool onTrustedHost(const QUrl &url)
{
    return BuildConfig.trustedModpackHosts.contains(url.host(QUrl::FullyDecoded));
}

}  // namespace

namespace PackAddress {

QString urlSegment(const QString &text)
{
    // "." and ".." alone would be resolved away on the way to the server. QUrl decodes "%2E"
    // back to a dot, so the percent sign itself is encoded: the server receives "%2E", a name
    // that leads nowhere else.
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        return QString(text).replace(QLatin1Char('.'), QLatin1String("%252E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString cacheSegment(const QString &text)
{
    const QString cleaned = FS::RemoveInvalidFilenameChars(text);
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String(".."))
        return {};
    return cleaned;
}

bool isAcceptedDownload(const QUrl &url)
{
    // Plain http to this machine only where the override made it the download host.
    return SecureAddress::isHttpsOrLoopback(url) && (url.scheme().toLower() == QLatin1String("https") || onTrustedHost(url));
}

bool isTrustedDownload(const QUrl &url)
{
    return isAcceptedDownload(url) && onTrustedHost(url);
}

}  // namespace PackAddress
