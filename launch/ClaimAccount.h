#pragma once

#include <memory>

#include "LaunchStep.h"
#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"

// Marks the signed-in account as in use for as long as the launch lives.
class ClaimAccount final : public LaunchStep {
    Q_OBJECT

public:
    ClaimAccount(LaunchTask *parent, AuthSession::Ptr session);
    ~ClaimAccount() override;

    bool canAbort() const override { return false; }
    void finalize() override;

protected:
    void executeTask() override;

private:
    class Claim;
    MinecraftAccount::Ptr m_account;
    std::unique_ptr<Claim> m_lock;
};
