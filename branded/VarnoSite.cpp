#include "VarnoSite.h"

#include <QHostAddress>

#include "core/ApplicationServices.h"
#include "core/BuildConfig.h"

namespace VarnoSite {

QString baseUrl()
{
    QString base = BuildConfig.siteUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

bool isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QUrl address(const QString &path)
{
    const QUrl url(baseUrl() + path);
    return isAllowedAddress(url) ? url : QUrl();
}

QNetworkRequest request(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    return request;
}

QNetworkAccessManager *network()
{
    auto *application = ApplicationServices::instance();
    return application ? application->network() : nullptr;
}

}  // namespace VarnoSite
