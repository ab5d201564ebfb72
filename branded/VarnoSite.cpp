/*
 * Builds the addresses and requests for the branded site and finds the network manager that sends
 * them.
 */
#include "VarnoSite.h"

#include "net/SecureAddress.h"

#include "core/ApplicationServices.h"
#include "core/Config.h"

namespace VarnoSite {

QString baseUrl()
{
    QString base = BuildConfig.siteUrl;
    // Strips every trailing slash, so that a path with its leading "/" does not give a double one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl address(const QString &path)
{
    const QUrl url(baseUrl() + path);
    // The empty QUrl is invalid, which is what VarnoUpdateCheck::check() tests for.
    return SecureAddress::isHttpsOrLoopback(url) ? url : QUrl();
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
