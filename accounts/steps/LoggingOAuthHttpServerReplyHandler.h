#pragma once

#include <QNetworkReply>
#include <QOAuthHttpServerReplyHandler>

// Receives the browser sign-in's redirect on a local HTTP listener, bound to 127.0.0.1 only.
class LoggingOAuthHttpServerReplyHandler final : public QOAuthHttpServerReplyHandler {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoggingOAuthHttpServerReplyHandler)
public:
    explicit LoggingOAuthHttpServerReplyHandler(QObject *parent = nullptr);

signals:
    // The token request failed or its answer could not be used.
    void tokenRequestFailed(QNetworkReply::NetworkError error);

protected:
    void networkReplyFinished(QNetworkReply *reply) override;
};
