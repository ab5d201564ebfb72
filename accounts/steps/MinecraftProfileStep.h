#pragma once

#include "accounts/AuthStep.h"
#include "net/Download.h"
#include "net/NetJob.h"

// Fetches the signed-in player's game profile: name, active skin and capes.
class MinecraftProfileStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinecraftProfileStep)
public:
    explicit MinecraftProfileStep(AccountData *data);

    QString describe() override;

public slots:
    void perform() override;

private slots:
    void onRequestDone(QByteArray *response);

private:
    shared_qobject_ptr<Net::Download> m_request;
    NetJob::Ptr m_job;
};
