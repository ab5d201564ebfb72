#pragma once

#include "accounts/AuthStep.h"
#include "net/NetJob.h"
#include "net/Upload.h"

struct Token;

// Trades the Xbox user token for an XSTS token of one relying party.
class XboxAuthorizationStep final : public AuthStep {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(XboxAuthorizationStep)
public:
    // `token` lies inside `data` and receives the XSTS token.
    XboxAuthorizationStep(AccountData *data, Token *token, QString relyingParty, QString authorizationKind);

    QString describe() override;

public slots:
    void perform() override;

private slots:
    void onRequestDone(QByteArray *response);

private:
    // True when it ended the step for an XSTS error reply.
    bool processSTSError(const QByteArray &response);

    Token *m_token;
    QString m_relyingParty;
    QString m_authorizationKind;
    shared_qobject_ptr<Net::Upload> m_request;
    NetJob::Ptr m_job;
};
