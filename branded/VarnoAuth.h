#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

#include "core/SecretStore.h"

class QNetworkReply;

// The Torvella ID sign-in through the branded site, and the site session it yields.
//
// Sign-in runs in the desktop browser: the launcher asks the site for a short-lived sign-in
// request, opens the site's sign-in page for it and polls until the player has confirmed it
// there. The session (token, expiry, account name) is kept in the system's secret store, so
// it survives restarts, and a timer ends it when it expires. Everything runs on the GUI thread.
class VarnoAuth final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoAuth)

public:
    // Restores the session from the system's secret store; emits nothing.
    explicit VarnoAuth(QObject *parent = nullptr);
    // The same with the store already chosen (SecretStore::systemBackend()), for a caller that
    // asked for it ahead.
    VarnoAuth(SecretStore::Backend backend, QObject *parent);
    // The same with a given store, which the object takes over.
    VarnoAuth(std::unique_ptr<SecretStore> store, QObject *parent);
    ~VarnoAuth() override;

    bool hasSession() const;

    void signIn();
    void openSignInPage();
    void pollSignIn();
    void cancel();
    void clearSignIn();
    void signOut();
    void refreshPlayerProfile();
    // The caller owns the reply and reads it. Null when the site's address may not be used or
    // there is no network.
    QNetworkReply *requestMinecraftSession();
    void armSessionTimeout();

    QString signInCode() const { return m_code; }
    QString accountName() const { return m_accountName; }
    QString playerNickname() const { return m_nickname; }
    QDateTime sessionExpiry() const { return m_expiry; }

    // The intervals of the running timers in milliseconds, -1 for a timer that is not running.
    int pollTimerInterval() const { return m_pollTimer.isActive() ? m_pollTimer.interval() : -1; }
    int sessionTimerInterval() const { return m_sessionTimer.isActive() ? m_sessionTimer.interval() : -1; }
    int requestExpiryInterval() const { return m_requestExpiryTimer.isActive() ? m_requestExpiryTimer.interval() : -1; }

    // The session of the game server that the site issues for the player's nickname.
    struct GameSession {
        QString accessToken;
        QString nickname;
    };
    // The game session in the site's answer to requestMinecraftSession(). Only a 200 answer
    // without a network error and with a whole token carries one, whatever else its body says;
    // otherwise nothing, with the reason in `reason` when given.
    static std::optional<GameSession> parseGameSession(int status, bool networkError, const QByteArray &body,
                                                       QString *reason = nullptr);

    // The whole string is a session token of the site.
    static bool isSessionToken(const QString &token);
    // The identifier the session record is stored under.
    static QString serviceIdentifier();

signals:
    void waitingForBrowser();
    void exchangingCode();
    void signedIn();
    void signedOut();
    void playerProfileLoaded(const QString &error);
    void failed(const QString &error);

private:
    QNetworkReply *sendLauncherRequest(const QString &action, const QJsonObject &body, bool withToken);
    void onStartFinished(QNetworkReply *reply);
    void onPollFinished(QNetworkReply *reply);
    void onProfileFinished(QNetworkReply *reply);
    void onRequestExpired();
    void onSessionTimer();
    bool storeSessionRecord(const QJsonObject &record);
    void restoreSession();
    void dropReply(QPointer<QNetworkReply> &reply);

    QPointer<QNetworkReply> m_signInReply;
    QUrl m_signInUrl;
    QTimer m_requestExpiryTimer;
    QTimer m_pollTimer;
    QTimer m_sessionTimer;
    QString m_requestId;
    QString m_code;
    QString m_verifier;
    QString m_token;
    QPointer<QNetworkReply> m_profileReply;
    QString m_accountName;
    QString m_nickname;
    QDateTime m_expiry;
    std::unique_ptr<SecretStore> m_store;
};
