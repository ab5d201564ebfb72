/*
 * Lets tests drive the branded window's host interface by hand, with outcomes set through public
 * fields and requests recorded for later comparison. Most requests are noted by name in calls,
 * while opened addresses and launches go to lists of their own with their arguments. Settings, the
 * instance list and the network manager are real objects, built on the given folder. A HeldTask
 * can be put in install to keep a pack installation pending until the test ends it.
 */
#pragma once

#include <QDir>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

#include <memory>

#include "branded/VarnoWindowHost.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "core/Task.h"
#include "instances/GameLikeInstance.h"
#include "instances/InstanceList.h"

// A long job that ends when the test says so.
class HeldTask final : public Task {
public:
    explicit HeldTask(bool abortable) { setAbortable(abortable); }
    bool abort() override
    {
        // A task built as not abortable refuses and keeps running, so the test must still end it
        // with succeed or fail.
        if (!canAbort())
            return false;
        emitAborted();
        return true;
    }
    void succeed() { emitSucceeded(); }
    void fail() { emitFailed(QStringLiteral("The pack's files could not be fetched.")); }

protected:
    // Does nothing on purpose: starting the task leaves it unfinished until succeed, fail or an
    // accepted abort emits the outcome.
    void executeTask() override {}
};

// The branded window's outside world without the application: a sign-in client that does
// what the test says and records what it was asked, an instance list in `folder`, and the
// game session asked of `sessionUrl` (a local fake site).
class FakeVarnoHost final : public VarnoWindowHost {
public:
    FakeVarnoHost(const QString &folder, const QUrl &sessionUrl) : m_sessionUrl(sessionUrl)
    {
        // The settings come first because the instance list is built on them, and the folder is
        // made before loadList reads it.
        m_settings = TestInstances::makeGlobalSettings(QDir(folder).filePath("global.cfg"));
        m_settings->registerSetting(GlobalSettingKeys::MaxMemAlloc, 4096);
        m_settings->registerSetting(GlobalSettingKeys::MinMemAlloc);
        m_settings->registerSetting(GlobalSettingKeys::VarnoFullscreen);
        QDir().mkpath(QDir(folder).filePath("instances"));
        m_instances = new InstanceList(m_settings, QDir(folder).filePath("instances"), this);
        m_instances->loadList();
    }

    bool hasSession() const override { return session; }
    // Only records the request. The session field stays as it was, so a test that wants a
    // signed-in host sets it itself.
    void signIn() override { calls << "signIn"; }
    void cancelSignIn() override { calls << "cancel"; }
    void signOut() override
    {
        calls << "signOut";
        // Cleared before the signal, so that a directly connected slot already sees hasSession
        // return false.
        session = false;
        emit signedOut();
    }
    void refreshPlayerProfile() override { calls << "refreshPlayerProfile"; }
    QNetworkReply *requestMinecraftSession() override
    {
        calls << "requestMinecraftSession";
        // The call is recorded even when no request can be made, and the caller then gets null
        // instead of a reply.
        if (!sessionRequests)
            return nullptr;
        QNetworkRequest request(m_sessionUrl);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return m_network.post(request, QByteArray("{}"));
    }
    QString signInCode() const override { return code; }
    QString accountName() const override { return name; }
    QString playerNickname() const override { return nickname; }

    InstanceList *instances() const override { return m_instances; }
    std::shared_ptr<SettingsObject> settings() const override { return m_settings; }
    // The method is const but callers need a manager they can send requests with, hence the cast.
    QNetworkAccessManager *network() const override { return const_cast<QNetworkAccessManager *>(&m_network); }
    bool updaterEnabled() const override { return updater; }
    void triggerUpdateCheck() override { calls << "triggerUpdateCheck"; }
    void showLogWindow() override { calls << "showLogWindow"; }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return openAccepted;
    }
    quint64 totalRamMiB() const override { return ram; }
    // The two branches meet at 6144 MiB, where dividing by 1.5 also gives 4096. With ram at 4096
    // the result is 2730, the fraction being dropped.
    int defaultMaxJvmMem() const override { return ram >= 6144 ? 4096 : int(ram / 1.5); }
    Task *createBasePackInstall() override
    {
        calls << "createBasePackInstall";
        // Ownership passes to the caller and install is left empty, so a second call returns null
        // unless the test fills it again.
        return install.release();
    }
    bool launch(BaseInstance *, const QString &server, const QString &player, const QString &token, const QString &agent) override
    {
        // Recorded whether or not the launch is accepted, in the order server, player, token,
        // agent; the instance is not kept.
        launches << QStringList{server, player, token, agent};
        return launchAccepted;
    }

    bool session = false;
    QString code = QStringLiteral("123 456");
    QString name = QStringLiteral("Анастасия Торвелльская-Варновская из долины");
    QString nickname;
    bool updater = true;
    quint64 ram = 8192;
    bool launchAccepted = true;
    // False: no program on the system takes the addresses opened.
    bool openAccepted = true;
    // False: the site cannot be asked for a game session at all.
    bool sessionRequests = true;
    std::unique_ptr<Task> install;
    QStringList calls;
    QList<QUrl> opened;
    QList<QStringList> launches;

private:
    QUrl m_sessionUrl;
    std::shared_ptr<SettingsObject> m_settings;
    InstanceList *m_instances = nullptr;
    QNetworkAccessManager m_network;
};
