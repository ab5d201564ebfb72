#pragma once

#include "branded/VarnoWindowHost.h"

class VarnoAuth;

// The branded window's host in the program: the application object and the site sign-in
// client.
class ApplicationVarnoHost final : public VarnoWindowHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationVarnoHost)

public:
    explicit ApplicationVarnoHost(QObject *parent = nullptr);
    ~ApplicationVarnoHost() override;

    bool hasSession() const override;
    void signIn() override;
    void cancelSignIn() override;
    void signOut() override;
    void refreshPlayerProfile() override;
    QNetworkReply *requestMinecraftSession() override;
    QString signInCode() const override;
    QString accountName() const override;
    QString playerNickname() const override;

    InstanceList *instances() const override;
    std::shared_ptr<SettingsObject> settings() const override;
    QNetworkAccessManager *network() const override;
    bool updaterEnabled() const override;
    void triggerUpdateCheck() override;
    void showLogWindow() override;
    bool openUrl(const QUrl &url) override;
    quint64 totalRamMiB() const override;
    int defaultMaxJvmMem() const override;
    Task *createBasePackInstall() override;
    bool launch(BaseInstance *pack, const QString &serverAddress, const QString &nickname, const QString &accessToken,
                const QString &agentJarPath) override;

private:
    VarnoAuth *m_auth = nullptr;
};
