#pragma once

#include <QMainWindow>
#include <QPointer>

#include <memory>

#include "core/QObjectPtr.h"
#include "ui/pageframework/BasePage.h"

class AccountList;
class MinecraftAccount;

// The "Accounts" page of the global settings: the game accounts, added, refreshed, removed,
// reordered and made default. Every action goes straight to the application's account list,
// which saves its file itself, so the page has nothing to apply.
class AccountListPage final : public QMainWindow, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountListPage)

public:
    explicit AccountListPage(QWidget *parent = nullptr);
    ~AccountListPage() override;

    PageInfo info() const override;
    void retranslate() override;
    // The window's menu without the entry that hides the tool bar.
    QMenu *createPopupMenu() override;

public slots:
    void listChanged();
    void updateButtonStates();
    void ShowContextMenu(const QPoint &pos);

private slots:
    void on_actionAddMicrosoft_triggered();
    void on_actionAddOffline_triggered();
    void on_actionRemove_triggered();
    void on_actionRefresh_triggered();
    void on_actionSetDefault_triggered();
    void on_actionNoDefault_triggered();
    void on_actionManageSkins_triggered();
    void on_actionMoveUp_triggered();
    void on_actionMoveDown_triggered();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Form;

    // Adds the account; the first one of the list becomes the default.
    void addAccount(const shared_qobject_ptr<MinecraftAccount> &account);

    std::unique_ptr<Form> m_ui;
    // Owned by the application; null without one.
    QPointer<AccountList> m_accounts;
};
