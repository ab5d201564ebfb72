#pragma once

#include <memory>

#include "LaunchStep.h"
#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"

class AccountList;

// Marks the signed-in account as in use for as long as the launch lives.
class ClaimAccount final : public LaunchStep {
    Q_OBJECT

public:
    // The account is looked up in `accounts`, or in the application's list when that is null.
    ClaimAccount(LaunchTask *parent, AuthSession::Ptr session, AccountList *accounts = nullptr);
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
