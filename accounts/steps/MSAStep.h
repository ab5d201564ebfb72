#pragma once

#include <QNetworkReply>
#include <QOAuth2AuthorizationCodeFlow>
#include <QVariantMap>

#include "accounts/AuthStep.h"

class QAbstractOAuthReplyHandler;

// Microsoft sign-in in the browser (authorization code with PKCE), or a silent refresh of the
// stored Microsoft token.
class MSAStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSAStep)
public:
    MSAStep(AccountData *data, bool silent = false);

    QString describe() override;
    // Whether the redirect comes back to a local HTTP listener instead of the program's scheme.
    bool usesLocalListener() const { return m_localListener; }

public slots:
    void perform() override;

signals:
    void authorizeWithBrowser(const QUrl &url);

private slots:
    void onGranted();
    void onRequestFailed(QAbstractOAuth::Error error);
    void onTokenRequestFailed(QNetworkReply::NetworkError error);
    void onOAuthError(const QString &error, const QString &errorDescription, const QUrl &uri);
    void onRedirect(const QVariantMap &data);

private:
    void finish(AccountTaskState state, const QString &message);
    QString failureMessage() const;

    bool m_silent;
    bool m_localListener = false;
    bool m_finished = false;
    QString m_clientId;
    QString m_codeVerifier;
    QOAuth2AuthorizationCodeFlow m_oauth2;
    QAbstractOAuthReplyHandler *m_replyHandler = nullptr;
};
