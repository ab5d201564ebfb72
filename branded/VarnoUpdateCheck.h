#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <optional>

#include "VarnoPackUpdate.h"

class QNetworkAccessManager;
class QNetworkReply;

// The branded update manifest, fetched from the site and kept: it says whether the launcher
// is outdated and which revision the pack's files should have. One request at most is in
// flight; checks asked for meanwhile fold into it.
class VarnoUpdateCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoUpdateCheck)

public:
    struct Outcome {
        bool succeeded = false;
        // A manual check was asked for since the last reply (the flag is taken by this one).
        bool manual = false;
        // The stored manifest is new, or its revision differs from the one it replaced.
        bool manifestChanged = false;
        // The base pack's revision when the reply arrived; 0 without a base pack.
        int installedRevision = 0;
        // Why the check failed, for the log; empty when it succeeded.
        QString failure;
        // The site gave no answer at all (refused, timed out, not found on the network).
        bool siteUnreachable = false;
    };

    // The requests go through `network` (the application's; null: none can be made).
    // `installedRevision` answers the base pack's installed revision (0 when it is not
    // installed); it is asked when a reply arrives.
    VarnoUpdateCheck(QNetworkAccessManager *network, std::function<int()> installedRevision, QObject *parent = nullptr);
    ~VarnoUpdateCheck() override;

    void check(bool manual);
    bool inFlight() const { return !m_reply.isNull(); }

    // Null until a check has succeeded.
    const VarnoPackUpdate::Manifest *manifest() const { return m_manifest ? &*m_manifest : nullptr; }

    // A newer launcher exists and runs on this system.
    bool launcherUpdateAvailable() const;
    // A newer launcher exists, whether or not it runs here.
    bool newerLauncherExists() const;

    // The rule behind launcherUpdateAvailable: the build is older than the manifest's launcher
    // and the system is at least its minimum version (27.0 when the manifest names none). A
    // null system version (a system the published launcher is not made for) never qualifies.
    static bool launcherUpdateAvailable(const VarnoPackUpdate::Manifest &manifest, int buildNumber, const QVersionNumber &system);
    // The running macOS version; null on other systems.
    static QVersionNumber runningSystemVersion();
    // The site's launcher download page.
    static QUrl launcherDownloadUrl();

signals:
    void finished(const VarnoUpdateCheck::Outcome &outcome);

private:
    void onReply(QNetworkReply *reply);
    // `networkError` is the reply's error text; empty when the request itself went through.
    void conclude(int status, const QString &networkError, const QByteArray &body);

    QPointer<QNetworkAccessManager> m_network;
    std::function<int()> m_installedRevision;
    std::optional<VarnoPackUpdate::Manifest> m_manifest;
    QPointer<QNetworkReply> m_reply;
    bool m_manual = false;
    bool m_pending = false;  // a check without a reply (no usable address) is being concluded
};
