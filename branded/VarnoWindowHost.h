#pragma once

#include <QObject>
#include <QString>

#include <memory>

class BaseInstance;
class InstanceList;
class QNetworkReply;
class QNetworkAccessManager;
class QUrl;
class SettingsObject;
class Task;

// Everything the branded window's flow uses outside itself: the site sign-in client and the
// parts of the application it talks to. The flow owns one and drives only this; the program
// gives it the real client and application, a test a fake that needs no network. The sign-in
// signals have the meaning of the site sign-in client's own.
class VarnoWindowHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~VarnoWindowHost() override;

    // --- the site sign-in client
    virtual bool hasSession() const = 0;
    virtual void signIn() = 0;
    virtual void cancelSignIn() = 0;
    virtual void signOut() = 0;
    virtual void refreshPlayerProfile() = 0;
    // The caller owns the reply.
    virtual QNetworkReply *requestMinecraftSession() = 0;
    virtual QString signInCode() const = 0;
    virtual QString accountName() const = 0;
    virtual QString playerNickname() const = 0;

    // --- the application
    // Never null.
    virtual InstanceList *instances() const = 0;
    virtual std::shared_ptr<SettingsObject> settings() const = 0;
    virtual QNetworkAccessManager *network() const = 0;
    virtual bool updaterEnabled() const = 0;
    // Starts the self-updater's check; only called when updaterEnabled().
    virtual void triggerUpdateCheck() = 0;
    virtual void showLogWindow() = 0;
    // The desktop's handler for the address (browser, file viewer); false when none took it.
    virtual bool openUrl(const QUrl &url) = 0;
    // 0 when it cannot be read.
    virtual quint64 totalRamMiB() const = 0;
    virtual int defaultMaxJvmMem() const = 0;
    // The unattended install of the base pack, wrapped so that it commits a new instance; null
    // when this build cannot install it. Not started; the caller owns it.
    virtual Task *createBasePackInstall() = 0;
    // The managed launch of the base pack onto the game server with the site's game session;
    // false when the application refused it. Its course comes back through the managed-launch
    // signals.
    virtual bool launch(BaseInstance *pack, const QString &serverAddress, const QString &nickname,
                        const QString &accessToken, const QString &agentJarPath) = 0;

signals:
    void waitingForBrowser();
    void exchangingCode();
    void signedIn();
    void signedOut();
    void playerProfileLoaded(const QString &error);
    void failed(const QString &error);

    void managedLaunchProgress(qint64 done, qint64 total);
    void managedGameStarted();
    void managedLaunchFinished(const QString &reason);
};
