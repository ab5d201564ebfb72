/*
 * Lets the player pick one account from a list, with optional check boxes for making it a default.
 * The view shows the account list through a proxy, and accepting copies the chosen account into
 * m_selected. Both OK and Cancel end in close(), so callers learn the outcome from
 * selectedAccount() and not from the dialog's result code.
 */
#include "ProfileSelectDialog.h"

#include <QCheckBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/HideCheckboxProxyModel.h"
#include "accounts/AccountList.h"
#include "core/GameServices.h"

ProfileSelectDialog::ProfileSelectDialog(const QString &message, int flags, QWidget *parent, AccountList *accounts)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileSelectDialog"));
    setWindowTitle(tr("Select an Account"));
    resize(465, 300);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_msgLabel = new QLabel(tr("Select a profile."), this);
    m_msgLabel->setObjectName(QStringLiteral("msgLabel"));
    m_msgLabel->setWordWrap(true);
    layout->addWidget(m_msgLabel);

    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("view"));
    layout->addWidget(m_view);

    auto *checks = new QHBoxLayout;
    checks->setObjectName(QStringLiteral("horizontalLayout"));
    m_globalDefaultCheck = new QCheckBox(tr("Use as default?"), this);
    m_globalDefaultCheck->setObjectName(QStringLiteral("globalDefaultCheck"));
    checks->addWidget(m_globalDefaultCheck);
    m_instDefaultCheck = new QCheckBox(tr("Use as default for this instance only?"), this);
    m_instDefaultCheck->setObjectName(QStringLiteral("instDefaultCheck"));
    checks->addWidget(m_instDefaultCheck);
    layout->addLayout(checks);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);

    // A list passed in wins over the shared one from the game services; without either, the
    // pointer stays null and there are no accounts to show.
    m_accounts = accounts;
    if (!m_accounts && GameServices::instance())
        m_accounts = GameServices::instance()->accountList();
    // The view does not own its model, so the proxy is made its child to be deleted with it.
    auto *proxy = new HideCheckboxProxyModel(m_view);
    proxy->setSourceModel(m_accounts);
    m_view->setModel(proxy);

    m_msgLabel->setVisible(!message.isEmpty());
    m_msgLabel->setText(message);
    // The flags are bits and can be combined. A box that stays hidden also stays unchecked, so its
    // getter below returns false.
    m_globalDefaultCheck->setVisible(flags & ShowGlobalDefault);
    m_instDefaultCheck->setVisible(flags & ShowInstanceDefault);
    qDebug() << "Select account dialog flags:" << flags;

    // Preselects the first account so that OK works at once. With no rows the index is invalid and
    // nothing is selected.
    m_view->setCurrentIndex(m_view->model()->index(0, 0));
    connect(m_view, &QListView::doubleClicked, this, &ProfileSelectDialog::on_buttonBox_accepted);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &ProfileSelectDialog::on_buttonBox_accepted);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &ProfileSelectDialog::on_buttonBox_rejected);
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    m_view->setFocus();
}

MinecraftAccount::Ptr ProfileSelectDialog::selectedAccount() const
{
    return m_selected;
}

bool ProfileSelectDialog::useAsGlobalDefault() const
{
    return m_globalDefaultCheck->isChecked();
}

bool ProfileSelectDialog::useAsInstDefaullt() const
{
    return m_instDefaultCheck->isChecked();
}

void ProfileSelectDialog::on_buttonBox_accepted()
{
    // The selection can be empty, and m_selected is then left alone. The account object itself is
    // fetched from the row through the proxy by its role.
    const QModelIndexList selection = m_view->selectionModel()->selectedIndexes();
    if (!selection.isEmpty())
        m_selected = selection.first().data(AccountList::AccountObjectRole).value<MinecraftAccount::Ptr>();
    // Closing a visible QDialog counts as rejecting it, so exec() returns Rejected here too; a
    // non-null selectedAccount() is what marks a choice.
    close();
}

// Leaves m_selected untouched, so a dialog cancelled without an earlier choice reports no account.
// The check boxes keep their state and mean something just together with an account.
void ProfileSelectDialog::on_buttonBox_rejected()
{
    close();
}
