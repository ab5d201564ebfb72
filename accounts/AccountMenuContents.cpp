/*
 * Builds a snapshot of the accounts menu from the account list and applies the choice made in it.
 * The default account is looked up first, since it sets the button and decides which row is
 * checked. Rows are numbered by list position, so a snapshot taken before the list changed can
 * carry outdated indexes.
 */
#include "AccountMenuContents.h"

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"

namespace {

// The size the menu draws a face at.
constexpr int faceSize = 64;

}  // namespace

QString AccountMenuContents::accountInUseLabel(const MinecraftAccount &account)
{
    const QString name = account.profileName().isEmpty() ? account.displayName() : account.profileName();
    return account.useCount() != 0 ? tr("%1 (in use)").arg(name) : name;
}

AccountMenuContents AccountMenuContents::of(const AccountList *accounts)
{
    AccountMenuContents contents;
    const MinecraftAccount::Ptr defaultAccount = accounts ? accounts->defaultAccount() : nullptr;
    contents.hasDefault = bool(defaultAccount);
    contents.noDefaultChecked = !defaultAccount;
    if (defaultAccount) {
        contents.buttonText = accountInUseLabel(*defaultAccount);
        contents.buttonFace = defaultAccount->getFace(faceSize, faceSize);
    } else {
        contents.buttonText = tr("Accounts");
    }
    const int count = accounts ? accounts->count() : 0;
    for (int i = 0; i < count; ++i) {
        const MinecraftAccount::Ptr account = accounts->at(i);
        Entry entry;
        entry.text = accountInUseLabel(*account);
        entry.index = i;
        // Compares pointers, so two accounts with the same name are still told apart.
        entry.checked = account == defaultAccount;
        entry.face = account->getFace(faceSize, faceSize);
        // Index 8 gets Ctrl+9; index 9 would need "Ctrl+10", which is no single key.
        if (i < 9)
            entry.shortcut = tr("Ctrl+%1").arg(i + 1);
        contents.accounts << entry;
    }
    return contents;
}

void AccountMenuContents::choose(AccountList *accounts, int index)
{
    if (!accounts)
        return;
    accounts->setDefaultAccount(index >= 0 && index < accounts->count() ? accounts->at(index) : nullptr);
}
