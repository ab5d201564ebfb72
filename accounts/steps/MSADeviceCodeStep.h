#pragma once

#include <QTimer>

#include "accounts/AuthStep.h"
#include "net/NetJob.h"
#include "net/Upload.h"

// Microsoft sign-in with a code the user enters on any device (OAuth 2.0 device
// authorization grant): asks for a code, shows it, and polls until the user approved.
class MSADeviceCodeStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MSADeviceCodeStep)
public:
    // Bounds on what the service may ask of us, so a bad reply can neither make us poll in a
    // tight loop nor wait for hours.
    static constexpr int minInterval = 1;
    static constexpr int maxInterval = 60;
    static constexpr int maxCodeLifetime = 3600;

    explicit MSADeviceCodeStep(AccountData *data);

    QString describe() override;
    // Seconds between two polls.
    int interval() const { return m_interval; }

public slots:
    void perform() override;
    void abort() override;

signals:
    void authorizeWithBrowser(QString url, QString code, int expiresIn);

private slots:
    void deviceAuthorizationFinished(QByteArray *response);
    void startPoolTimer();
    void authenticateUser();
    void authenticationFinished(QByteArray *response);

private:
    void setInterval(int seconds);

    QString m_clientId;
    QString m_deviceCode;
    bool m_isAborted = false;
    int m_interval = 5;
    QTimer m_pollTimer;
    QTimer m_expireTimer;
    shared_qobject_ptr<Net::Upload> m_request;
    NetJob::Ptr m_job;
};
