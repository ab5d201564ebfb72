#pragma once

#include "accounts/AuthStep.h"
#include "net/Download.h"
#include "net/NetJob.h"

// Downloads the image of the active skin into the account's profile. Never fails the sign-in.
class GetSkinStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GetSkinStep)
public:
    // Larger answers are not skin images; they are dropped rather than stored in the accounts file.
    static constexpr qint64 maxSkinBytes = 1024 * 1024;

    explicit GetSkinStep(AccountData *data);

    QString describe() override;

public slots:
    void perform() override;

private slots:
    void onRequestDone(QByteArray *response);

private:
    shared_qobject_ptr<Net::Download> m_request;
    NetJob::Ptr m_job;
};
