#pragma once

#include <QNetworkReply>
#include <QOAuthOobReplyHandler>

// Receives the browser sign-in's redirect through the program's own URL scheme.
class CustomOAuthOobReplyHandler final : public QOAuthOobReplyHandler {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomOAuthOobReplyHandler)
public:
    explicit CustomOAuthOobReplyHandler(QObject *parent = nullptr);
    ~CustomOAuthOobReplyHandler() override;

    QString callback() const override;

signals:
    // The token request failed or its answer could not be used.
    void tokenRequestFailed(QNetworkReply::NetworkError error);

protected:
    void networkReplyFinished(QNetworkReply *reply) override;
};
