#pragma once

#include "accounts/AuthStep.h"
#include "net/NetJob.h"
#include "net/Upload.h"

// Trades the Microsoft access token for an Xbox user token.
class XboxUserStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XboxUserStep)
public:
    explicit XboxUserStep(AccountData *data);

    QString describe() override;

public slots:
    void perform() override;

private slots:
    void onRequestDone(QByteArray *response);

private:
    shared_qobject_ptr<Net::Upload> m_request;
    NetJob::Ptr m_job;
};
