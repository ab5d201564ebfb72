/*
 * Fetches the update manifest, judges it against the installed pack and keeps the last accepted
 * one for the questions about launcher versions. check() starts a request or joins the one under
 * way, onReply() takes the reply apart, and conclude() emits finished() with the outcome, for a
 * check that could not be sent as well. A refused or failed check leaves the stored manifest as it
 * was.
 */
#include "VarnoUpdateCheck.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QOperatingSystemVersion>
#include <QTimer>

#include <cstdlib>

#include "VarnoSite.h"
#include "core/Config.h"

Q_LOGGING_CATEGORY(varnoUpdateLog, "launcher.branded.update")

namespace {

constexpr int CheckTimeoutMs = 10000;

}  // namespace

VarnoUpdateCheck::VarnoUpdateCheck(QNetworkAccessManager *network, std::function<int()> installedRevision, QObject *parent)
    : QObject(parent), m_network(network), m_installedRevision(std::move(installedRevision))
{}

VarnoUpdateCheck::~VarnoUpdateCheck()
{
    // abort() emits finished(), which would run onReply() on an object being destroyed, so the
    // connection is cut first.
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

void VarnoUpdateCheck::check(bool manual)
{
    // Set before the test for a running check, so that a manual request made during a timer's
    // check marks that check's outcome as manual.
    if (manual)
        m_manual = true;
    if (m_reply || m_pending)
        return;
    const QUrl url = VarnoPackUpdate::manifestUrl();
    QNetworkAccessManager *network = m_network;
    if (!url.isValid() || !network) {
        const QString reason = QStringLiteral("the site address is not https or there is no network");
        qCWarning(varnoUpdateLog).noquote() << "The update manifest cannot be fetched:" << reason;
        // Answered from the event loop, as a reply would be.
        m_pending = true;
        QTimer::singleShot(0, this, [this, reason] {
            m_pending = false;
            conclude(0, reason, {});
        });
        return;
    }
    QNetworkRequest request = VarnoSite::request(url, CheckTimeoutMs);
    // Goes past any cache, so that a stored copy is not taken for the current manifest.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReply(reply); });
}

void VarnoUpdateCheck::onReply(QNetworkReply *reply)
{
    // Cleared before finished() is emitted, so that a slot of it can start the next check.
    m_reply.clear();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString networkError = reply->error() != QNetworkReply::NoError ? reply->errorString() : QString();
    conclude(status, networkError, reply->readAll());
}

void VarnoUpdateCheck::conclude(int status, const QString &networkError, const QByteArray &body)
{
    Outcome outcome;
    outcome.manual = m_manual;
    m_manual = false;
    outcome.installedRevision = m_installedRevision ? m_installedRevision() : 0;
    // Without an HTTP answer the status attribute is an invalid QVariant, whose toInt() gives 0.
    outcome.siteUnreachable = status == 0;

    std::optional<VarnoPackUpdate::Manifest> manifest;
    if (networkError.isEmpty() && status == 200) {
        QString reason;
        manifest = VarnoPackUpdate::parseManifest(body, &reason);
        if (!manifest)
            outcome.failure = QStringLiteral("the update manifest was refused: %1").arg(reason);
    } else if (status == 404 && outcome.installedRevision == 0 && (!m_manifest || m_manifest->revision == 0)) {
        // Before the first pack revision is published there is nothing to fetch; only then
        // does a missing manifest mean "no files", so that the first install can go ahead.
        qCWarning(varnoUpdateLog) << "The update manifest is not published (HTTP 404); no pack is installed, so it counts as empty";
        manifest = VarnoPackUpdate::Manifest{};
    } else {
        outcome.failure = QStringLiteral("the update manifest could not be fetched; HTTP status %1 %2").arg(status).arg(networkError).trimmed();
    }

    // The magnitude is compared: an installed revision of -7 refuses a manifest at 6 and lets one
    // at 7 through. A refusal returns before m_manifest is touched.
    if (!manifest || manifest->revision < std::abs(outcome.installedRevision)) {
        if (manifest) {
            outcome.failure = QStringLiteral("the update manifest's revision %1 is older than the installed %2")
                                  .arg(manifest->revision)
                                  .arg(outcome.installedRevision);
        }
        qCWarning(varnoUpdateLog).noquote() << "The update check failed:" << outcome.failure;
        emit finished(outcome);
        return;
    }
    outcome.succeeded = true;
    // Has to be worked out before the move below replaces the stored manifest.
    outcome.manifestChanged = !m_manifest || m_manifest->revision != manifest->revision;
    m_manifest = std::move(manifest);
    emit finished(outcome);
}

bool VarnoUpdateCheck::newerLauncherExists() const
{
    return m_manifest && m_manifest->launcherRevision > BuildConfig.buildNumber;
}

bool VarnoUpdateCheck::launcherUpdateAvailable() const
{
    return m_manifest && launcherUpdateAvailable(*m_manifest, BuildConfig.buildNumber, runningSystemVersion());
}

bool VarnoUpdateCheck::launcherUpdateAvailable(const VarnoPackUpdate::Manifest &manifest, int buildNumber, const QVersionNumber &system)
{
    if (buildNumber >= manifest.launcherRevision || system.isNull())
        return false;
    QVersionNumber required = QVersionNumber::fromString(manifest.minimumSystemVersion);
    if (required.isNull())
        required = QVersionNumber(27, 0);
    // QVersionNumber ranks 27.0.0 above 27.0, so the three-part version from
    // runningSystemVersion() meets a two-part minimum of the same number; 26.5.1 does not.
    return system >= required;
}

QVersionNumber VarnoUpdateCheck::runningSystemVersion()
{
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    if (current.type() != QOperatingSystemVersion::MacOS)
        return {};
    // Qt reports an unknown version part as -1, which is turned into 0 here.
    return QVersionNumber(std::max(current.majorVersion(), 0), std::max(current.minorVersion(), 0), std::max(current.microVersion(), 0));
}

QUrl VarnoUpdateCheck::launcherDownloadUrl()
{
    return VarnoSite::address(QStringLiteral("/download/"));
}
