/*
 * Counts one use of an account for the launch: the constructor finds the account, executeTask
 * takes the claim, and finalize or the step's destruction gives it back.
 */
#include "ClaimAccount.h"

#include "accounts/AccountList.h"
#include "core/GameServices.h"

// One use of the account, from its making until it is destroyed.
class ClaimAccount::Claim {
public:
    explicit Claim(MinecraftAccount::Ptr account) : m_account(std::move(account)) { m_account->incrementUses(); }
    ~Claim() { m_account->decrementUses(); }
    Q_DISABLE_COPY_MOVE(Claim)

private:
    MinecraftAccount::Ptr m_account;
};

ClaimAccount::ClaimAccount(LaunchTask *parent, AuthSession::Ptr session, AccountList *accounts) : LaunchStep(parent)
{
    if (!accounts) {
        if (const auto *services = GameServices::instance())
            accounts = services->accountList();
    }
    if (session && session->launchMode == 0 && accounts)
        m_account = accounts->getAccountByProfileName(session->playerName);
}

// Defined here because unique_ptr needs the complete Claim type to delete it.
ClaimAccount::~ClaimAccount() = default;

void ClaimAccount::executeTask()
{
    if (m_account) {
        // Drops an earlier claim first, so a repeated run never counts twice.
        m_lock.reset();
        m_lock = std::make_unique<Claim>(m_account);
    }
    emitSucceeded();
}

void ClaimAccount::finalize()
{
    m_lock.reset();
}
