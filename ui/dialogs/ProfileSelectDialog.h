#pragma once

#include <QDialog>

#include "accounts/MinecraftAccount.h"

class AccountList;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QListView;

// Lets the player pick one account of the account list for a launch, and optionally make it
// the default.
class ProfileSelectDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileSelectDialog)
public:
    enum Flags { NoFlags = 0, ShowGlobalDefault = 1, ShowInstanceDefault = 2 };

    // `accounts` null: the application's account list.
    ProfileSelectDialog(const QString &message, int flags, QWidget *parent = nullptr, AccountList *accounts = nullptr);
    ~ProfileSelectDialog() override = default;

    // Null when the player chose none. The dialog always ends Rejected: read this instead.
    MinecraftAccount::Ptr selectedAccount() const;
    bool useAsGlobalDefault() const;
    bool useAsInstDefaullt() const;

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    AccountList *m_accounts = nullptr;
    MinecraftAccount::Ptr m_selected;
    QLabel *m_msgLabel = nullptr;
    QListView *m_view = nullptr;
    QCheckBox *m_globalDefaultCheck = nullptr;
    QCheckBox *m_instDefaultCheck = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
