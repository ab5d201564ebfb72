#include "ApiHeaderProxy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QUrl>

#include <array>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "SecureAddress.h"

namespace Net {

namespace {

// The hosts of the services' base addresses, asked for every request of a job of thousands:
// each address is parsed once per thread, again only when a test or an override changes it.
QString hostOf(const QString &url)
{
    struct Known {
        QString url;
        QString host;
    };
    thread_local std::array<Known, 4> known;
    thread_local size_t next = 0;
    for (const Known &entry : known) {
        if (!entry.url.isNull() && entry.url == url)
            return entry.host;
    }
    Known &entry = known[next++ % known.size()];
    entry = { url, QUrl(url).host(QUrl::FullyDecoded) };
    return entry.host;
}

}  // namespace

QList<HeaderPair> ApiHeaderProxy::headers(const QNetworkRequest &request) const
{
    QList<HeaderPair> hdrs;
    const QUrl url = request.url();
    const QString host = url.host(QUrl::FullyDecoded);
    auto *application = ApplicationServices::instance();

    // Keys and tokens must not cross the network in the clear.
    if (application && SecureAddress::isHttpsOrLoopback(url)) {
        const bool curseForgeHost = host == hostOf(BuildConfig.curseForgeApiUrl) || host == BuildConfig.curseForgeCdnHost;
        const bool modrinthHost = host == hostOf(BuildConfig.modrinthApiUrl) || host == hostOf(BuildConfig.modrinthStagingApiUrl);
        if ((application->capabilities() & ApplicationServices::SupportsFlame) && curseForgeHost) {
            hdrs.append({ "x-api-key", application->getFlameAPIKey().toUtf8() });
        } else if (modrinthHost) {
            const QString token = application->getModrinthAPIToken();
            if (!token.isNull())
                hdrs.append({ "Authorization", token.toUtf8() });
        }
    }

    if (host == BuildConfig.modrinthCdnHost && !m_meta.reason.isEmpty()) {
        QJsonObject meta;
        meta.insert(QStringLiteral("reason"), m_meta.reason);
        if (!m_meta.gameVersion.isEmpty())
            meta.insert(QStringLiteral("game_version"), m_meta.gameVersion);
        if (!m_meta.loader.isEmpty())
            meta.insert(QStringLiteral("loader"), m_meta.loader);
        hdrs.append({ "modrinth-download-meta", QJsonDocument(meta).toJson(QJsonDocument::Compact) });
    }
    return hdrs;
}

}  // namespace Net
