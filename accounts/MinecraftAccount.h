#pragma once

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QUuid>

#include "AccountData.h"
#include "AuthFlow.h"
#include "AuthSession.h"
#include "Usable.h"
#include "core/QObjectPtr.h"

// The live object of one game account: owns its data, runs its sign-in and refresh flows and
// fills the session a launch hands to the game.
class MinecraftAccount : public QObject, public Usable {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinecraftAccount)
public:
    using Ptr = shared_qobject_ptr<MinecraftAccount>;

    explicit MinecraftAccount(QObject *parent = nullptr);
    ~MinecraftAccount() override = default;

    // Null when the object has no usable "type".
    static Ptr loadFromJsonV3(const QJsonObject &json);
    static Ptr createBlankMSA();
    static Ptr createOffline(const QString &username);
    // The short-lived account of the branded session; its game token is never saved.
    static Ptr createVarno(const QString &username, const QString &accessToken, const QString &agentPath);
    static QUuid uuidFromUsername(const QString &username);

    QJsonObject saveToJson() const;

    // Not started: the caller starts the returned flow.
    shared_qobject_ptr<AuthFlow> login(bool useDeviceCode = false);
    // The running flow when there is one, else a new refresh flow, not started.
    shared_qobject_ptr<AuthFlow> refresh();
    // Null when no flow runs.
    shared_qobject_ptr<AuthFlow> currentTask() const { return m_currentTask; }
    bool isActive() const { return bool(m_currentTask); }

    AccountState accountState() const { return data.state; }
    QString displayName() const;
    // A null image when the account has no usable skin.
    QImage getFace(int width, int height) const;
    bool shouldRefresh() const;
    void fillSession(AuthSession::Ptr session) const;

    AccountKind accountType() const { return data.type; }
    QString internalId() const { return data.internalId; }
    QString profileId() const { return data.profileId(); }
    QString profileName() const { return data.profileName(); }
    QString accessToken() const { return data.accessToken(); }
    QString lastError() const { return data.lastError(); }
    qint32 lastNetworkError() const { return data.lastNetworkError; }
    QString authAgentPath() const { return m_authAgentPath; }
    const AccountData &accountData() const { return data; }
    AccountData *accountDataForSignIn() { return &data; }

    void incrementUses() override;
    void decrementUses() override;

signals:
    void changed();
    void activityChanged(bool active);

public slots:
    void authSucceeded();
    void authFailed(QString reason);

private:
    shared_qobject_ptr<AuthFlow> startFlow(AuthFlow::Action action);
    bool isStaleFlow() const;

    AccountData data;
    QString m_authAgentPath;
    shared_qobject_ptr<AuthFlow> m_currentTask;
};
