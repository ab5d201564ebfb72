/*
 * Shows the accounts of the game services in a list with a tool bar at its right, and turns the
 * bar's actions into calls on that shared list. The page keeps no account data of its own: a
 * handler that needs an account looks up the selected row when it runs and calls the list, whose
 * signals lead back to updateButtonStates to work out afresh what is enabled. Handlers are tied to
 * their actions by object name at the end of setupUi. Without an account list the view gets no
 * model and the handlers change no accounts.
 */
#include "AccountListPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "core/ApplicationServices.h"
#include "core/GameServices.h"
#include "core/Task.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "ui/dialogs/MSALoginDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/skins/SkinManageDialog.h"
#include "ui/widgets/VersionListView.h"
#include "ui/widgets/WideBar.h"

namespace {

// The first selected row of the view; invalid when none is.
QModelIndex selectedRow(const QAbstractItemView *view)
{
    // The selection can hold one index for each column of a row, and the first is enough to lead
    // to the row. A view that was given no model may have no selection model, hence the check.
    const QItemSelectionModel *selection = view->selectionModel();
    const QModelIndexList selected = selection ? selection->selectedIndexes() : QModelIndexList();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

// Null for an invalid index, and also when the model has nothing under the role, because value()
// then yields a default pointer. Callers can test the result alone, without a separate check for
// an empty selection.
MinecraftAccount::Ptr accountAt(const QModelIndex &index)
{
    return index.isValid() ? index.data(AccountList::AccountObjectRole).value<MinecraftAccount::Ptr>() : MinecraftAccount::Ptr();
}

}  // namespace

struct AccountListPage::Form {
    VersionListView *listView;
    WideBar *toolBar;
    QAction *actionAddMicrosoft;
    QAction *actionAddOffline;
    QAction *actionRefresh;
    QAction *actionRemove;
    QAction *actionSetDefault;
    QAction *actionNoDefault;
    QAction *actionMoveUp;
    QAction *actionMoveDown;
    QAction *actionManageSkins;

    // The object name is what connectSlotsByName matches, such as actionRemove with
    // on_actionRemove_triggered, and it searches the children of the page. Both the parent and the
    // exact name are needed for a click to reach its handler.
    static QAction *action(AccountListPage *page, const char *name)
    {
        auto *made = new QAction(page);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    }

    void setupUi(AccountListPage *page)
    {
        page->setObjectName(QStringLiteral("AccountListPage"));
        page->resize(800, 600);
        auto *central = new QWidget(page);
        central->setObjectName(QStringLiteral("centralwidget"));
        auto *layout = new QHBoxLayout(central);
        layout->setObjectName(QStringLiteral("horizontalLayout"));
        layout->setContentsMargins(0, 0, 0, 0);
        listView = new VersionListView(central);
        listView->setObjectName(QStringLiteral("listView"));
        listView->setAlternatingRowColors(true);
        listView->setRootIsDecorated(false);
        listView->setItemsExpandable(false);
        listView->setAllColumnsShowFocus(true);
        listView->header()->setStretchLastSection(false);
        layout->addWidget(listView);
        page->setCentralWidget(central);

        toolBar = new WideBar(page);
        toolBar->setObjectName(QStringLiteral("toolBar"));
        page->addToolBar(Qt::RightToolBarArea, toolBar);

        actionAddMicrosoft = action(page, "actionAddMicrosoft");
        actionAddOffline = action(page, "actionAddOffline");
        actionRefresh = action(page, "actionRefresh");
        actionRemove = action(page, "actionRemove");
        actionSetDefault = action(page, "actionSetDefault");
        actionNoDefault = action(page, "actionNoDefault");
        // An indicator as well as a command: updateButtonStates checks it while no account is the
        // default.
        actionNoDefault->setCheckable(true);
        actionMoveUp = action(page, "actionMoveUp");
        actionMoveDown = action(page, "actionMoveDown");
        actionManageSkins = action(page, "actionManageSkins");
        for (QAction *each : {actionAddMicrosoft, actionAddOffline, actionRefresh, actionRemove, actionSetDefault, actionNoDefault,
                              actionMoveUp, actionMoveDown})
            toolBar->addAction(each);
        toolBar->addSeparator();
        toolBar->addAction(actionManageSkins);

        retranslateUi(page);
        // Must come after the actions are made and named; one created later would stay
        // unconnected.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(AccountListPage *page)
    {
        page->setWindowTitle(AccountListPage::tr("Accounts"));
        toolBar->setWindowTitle(AccountListPage::tr("Actions"));
        actionAddMicrosoft->setText(AccountListPage::tr("&Add Microsoft"));
        actionAddOffline->setText(AccountListPage::tr("Add &Offline"));
        actionRefresh->setText(AccountListPage::tr("&Refresh"));
        actionRefresh->setToolTip(AccountListPage::tr("Refresh the account tokens"));
        actionRemove->setText(AccountListPage::tr("Remo&ve"));
        actionSetDefault->setText(AccountListPage::tr("&Set Default"));
        actionNoDefault->setText(AccountListPage::tr("&No Default"));
        actionMoveUp->setText(AccountListPage::tr("Move &Up"));
        actionMoveDown->setText(AccountListPage::tr("Move &Down"));
        actionManageSkins->setText(AccountListPage::tr("&Manage Skins"));
        actionManageSkins->setToolTip(AccountListPage::tr("Manage Skins"));
        // A new action counts as visible, so the call from setupUi takes this branch. Where
        // Microsoft sign-in is not supported the constructor hides the action and calls
        // retranslateUi again, which then picks the other text.
        if (actionAddMicrosoft->isVisible()) {
            listView->setEmptyString(AccountListPage::tr("Welcome!\nIf you're new here, you can select the \"Add Microsoft\" button to "
                                                         "link your Microsoft account."));
        } else {
            actionAddMicrosoft->setToolTip(AccountListPage::tr("No Microsoft Authentication client ID was set."));
            // The welcome text must not point at a button that is not there.
            listView->setEmptyString(
                AccountListPage::tr("Welcome!\nIf you're new here, you can select the \"Add Offline\" button to add an offline account."));
        }
    }
};

AccountListPage::AccountListPage(QWidget *parent) : QMainWindow(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
    m_ui->listView->setEmptyMode(VersionListView::EmptyList);
    m_ui->listView->setContextMenuPolicy(Qt::CustomContextMenu);

    // Null without game services. The list then stays empty and the actions that need a selection
    // stay disabled.
    m_accounts = GameServices::instance() ? GameServices::instance()->accountList() : nullptr;
    if (m_accounts) {
        // setModel comes first: it brings the columns that the resize modes refer to and creates
        // the selection model whose signal is connected below. Setting another model later would
        // replace that selection model and lose the connection.
        m_ui->listView->setModel(m_accounts);
        QHeaderView *header = m_ui->listView->header();
        header->setSectionResizeMode(AccountList::ProfileNameColumn, QHeaderView::Stretch);
        header->setSectionResizeMode(AccountList::TypeColumn, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(AccountList::StatusColumn, QHeaderView::ResizeToContents);
        m_ui->listView->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(m_ui->listView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &AccountListPage::updateButtonStates);
        connect(m_ui->listView, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
            if (const auto account = accountAt(index))
                m_accounts->setDefaultAccount(account);
        });
        // Rows, account activity and the default account all bear on which actions are allowed, so
        // the three signals end in the same update.
        connect(m_accounts, &AccountList::listChanged, this, &AccountListPage::listChanged);
        connect(m_accounts, &AccountList::listActivityChanged, this, &AccountListPage::listChanged);
        connect(m_accounts, &AccountList::defaultAccountChanged, this, &AccountListPage::listChanged);
    }
    connect(m_ui->listView, &QWidget::customContextMenuRequested, this, &AccountListPage::ShowContextMenu);
    updateButtonStates();

    auto *app = ApplicationServices::instance();
    if (!app || !(app->capabilities() & ApplicationServices::SupportsMSA)) {
        m_ui->actionAddMicrosoft->setVisible(false);
        // The bar shows its own button for each entry; a hidden action has none there or in the menu.
        m_ui->toolBar->removeAction(m_ui->actionAddMicrosoft);
        m_ui->retranslateUi(this);
    }
}

// Defined where Form is complete, as unique_ptr needs to delete it.
AccountListPage::~AccountListPage() = default;

PageInfo AccountListPage::info() const
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("accounts"));
    // A theme without the first icon gives a null one, and the second name is tried instead.
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("noaccount"));
    return {QStringLiteral("accounts"), tr("Accounts"), icon, QStringLiteral("getting-started/adding-an-account")};
}

void AccountListPage::retranslate()
{
    m_ui->retranslateUi(this);
}

// Qt sends LanguageChange when a translator is installed or removed. If retranslate is called for
// the same change, the same texts are simply set twice.
void AccountListPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QMainWindow::changeEvent(event);
}

// Qt fills this menu with entries that show or hide tool bars. Taking out this bar's entry keeps
// the user from hiding the account actions through it. The base returns null when it has nothing
// to offer, hence the check.
QMenu *AccountListPage::createPopupMenu()
{
    QMenu *menu = QMainWindow::createPopupMenu();
    if (menu)
        menu->removeAction(m_ui->toolBar->toggleViewAction());
    return menu;
}

void AccountListPage::ShowContextMenu(const QPoint &pos)
{
    QMenu *menu = m_ui->toolBar->createContextMenu(this, tr("Context menu"));
    // popup returns at once, so the menu has to outlive this call; it is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The view reports the position in viewport coordinates. Mapping it from the view itself would
    // be off by the height of the header.
    menu->popup(m_ui->listView->viewport()->mapToGlobal(pos));
}

void AccountListPage::listChanged()
{
    updateButtonStates();
}

void AccountListPage::updateButtonStates()
{
    Form &f = *m_ui;
    const QModelIndex selected = selectedRow(f.listView);
    const auto account = accountAt(selected);
    // An account that reports isActive cannot be removed, made default, refreshed or given skins
    // from here until it has finished. Skins and refresh also need an account that is not offline.
    const bool ready = account && !account->isActive();
    const bool online = account && account->accountType() != AccountKind::Offline;
    f.actionRemove->setEnabled(ready);
    f.actionSetDefault->setEnabled(ready);
    f.actionManageSkins->setEnabled(ready && online);
    f.actionRefresh->setEnabled(ready && online);
    const bool hasDefault = m_accounts && m_accounts->defaultAccount();
    f.actionNoDefault->setEnabled(hasDefault);
    // setChecked sends toggled but not triggered, so this does not run
    // on_actionNoDefault_triggered. Without a default the action is both checked and disabled, so
    // a click cannot uncheck it.
    f.actionNoDefault->setChecked(!hasDefault);
    // Without a selection the row is -1 and both moves are off. In a list of three, row 0 can only
    // go down (0 < 2) and row 2 only up, as 2 < 2 fails; a single account can do neither.
    const int row = selected.isValid() ? selected.row() : -1;
    f.actionMoveUp->setEnabled(row > 0);
    f.actionMoveDown->setEnabled(row >= 0 && m_accounts && row < m_accounts->count() - 1);
}

void AccountListPage::addAccount(const MinecraftAccount::Ptr &account)
{
    if (!m_accounts)
        return;
    m_accounts->addAccount(account);
    // The count is read after adding, so 1 means that this is the only account and it becomes the
    // default. Otherwise the present choice of default is left alone.
    if (m_accounts->count() == 1)
        m_accounts->setDefaultAccount(account);
}

void AccountListPage::on_actionAddMicrosoft_triggered()
{
    if (const auto account = MSALoginDialog::newAccount(this))
        addAccount(account);
}

void AccountListPage::on_actionAddOffline_triggered()
{
    ChooseOfflineNameDialog dialog(tr("Please enter your desired username to add your offline account."), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto account = MinecraftAccount::createOffline(dialog.getUsername());
    if (!account)
        return;
    // An offline sign-in has no network steps; it only marks the account as ready.
    if (auto task = account->login())
        task->start();
    addAccount(account);
}

void AccountListPage::on_actionRemove_triggered()
{
    QMessageBox *question = CustomMessageBox::selectable(this, tr("Remove account?"), tr("Do you really want to delete this account?"),
                                                         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // exec runs its own event loop, during which the list can change. The selected row is
    // therefore looked up after the answer, so that removeAccount gets a current index.
    const int answer = question->exec();
    question->deleteLater();
    if (answer != QMessageBox::Yes || !m_accounts)
        return;
    if (const QModelIndex selected = selectedRow(m_ui->listView); selected.isValid())
        m_accounts->removeAccount(selected);
}

void AccountListPage::on_actionRefresh_triggered()
{
    // The request names the account by its internal id and not by its row, so it does not depend
    // on the order of the list.
    if (const auto account = accountAt(selectedRow(m_ui->listView)); account && m_accounts)
        m_accounts->requestRefresh(account->internalId());
}

void AccountListPage::on_actionSetDefault_triggered()
{
    if (const auto account = accountAt(selectedRow(m_ui->listView)); account && m_accounts)
        m_accounts->setDefaultAccount(account);
}

void AccountListPage::on_actionNoDefault_triggered()
{
    // A null account stands for no default. The click has already flipped the check mark; when the
    // list reports the change, updateButtonStates sets it from the actual state.
    if (m_accounts)
        m_accounts->setDefaultAccount(nullptr);
}

void AccountListPage::on_actionManageSkins_triggered()
{
    // m_accounts needs no test here: a non-null account can only come from the view's model, which
    // is that list.
    if (const auto account = accountAt(selectedRow(m_ui->listView))) {
        SkinManageDialog dialog(this, account);
        dialog.exec();
    }
}

// The offset counts rows, -1 for up and 1 for down. updateButtonStates disables the action at the
// end of the list, so only the selection is checked here.
void AccountListPage::on_actionMoveUp_triggered()
{
    if (const QModelIndex selected = selectedRow(m_ui->listView); selected.isValid() && m_accounts)
        m_accounts->moveAccount(selected, -1);
}

void AccountListPage::on_actionMoveDown_triggered()
{
    if (const QModelIndex selected = selectedRow(m_ui->listView); selected.isValid() && m_accounts)
        m_accounts->moveAccount(selected, 1);
}
