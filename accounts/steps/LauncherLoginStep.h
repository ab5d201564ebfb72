#pragma once

#include "accounts/AuthStep.h"
#include "net/NetJob.h"
#include "net/Upload.h"

// Trades the XSTS token of the game services for the game access token.
class LauncherLoginStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LauncherLoginStep)
public:
    explicit LauncherLoginStep(AccountData *data);

    QString describe() override;

public slots:
    void perform() override;

private slots:
    void onRequestDone(QByteArray *response);

private:
    shared_qobject_ptr<Net::Upload> m_request;
    NetJob::Ptr m_job;
};
