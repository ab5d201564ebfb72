/*
 * Builds a page with a heading, a question and a sign-in button, and moves the wizard on by itself
 * once an account was added. The nested form owns the layout and texts, while the page owns the
 * click handler. The two are joined by object name only: setupUi names the button and then lets Qt
 * find the matching slot.
 */
#include "LoginWizardPage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWizard>

#include "accounts/AccountList.h"
#include "core/GameServices.h"
#include "ui/dialogs/MSALoginDialog.h"
#include "ui/setupwizard/WizardForm.h"

// Plain pointers suffice here: the widgets are children of the page, which deletes them.
struct LoginWizardPage::Form {
    QLabel *label = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *pushButton = nullptr;

    void setupUi(LoginWizardPage *page)
    {
        QVBoxLayout *layout = WizardForm::begin(page, "LoginWizardPage");
        label = WizardForm::wrappedLabel(page, layout, "label");
        label->setTextFormat(Qt::RichText);
        label_2 = WizardForm::wrappedLabel(page, layout, "label_2");
        WizardForm::line(page, layout);
        pushButton = new QPushButton(page);
        // This name is half of the slot name on_pushButton_clicked; changing one without the other
        // leaves the button without effect.
        pushButton->setObjectName(QStringLiteral("pushButton"));
        layout->addWidget(pushButton);
        WizardForm::end(layout);
        retranslateUi(page);
        // Must follow the creation and naming of the button, because it searches the children that
        // exist at this moment.
        QMetaObject::connectSlotsByName(page);
    }

    void retranslateUi(LoginWizardPage *page)
    {
        Q_UNUSED(page)
        label->setText(LoginWizardPage::tr(
            "<html><head/><body><p><span style=\" font-size:14pt; font-weight:600;\">Add Microsoft account</span></p></body></html>"));
        label_2->setText(LoginWizardPage::tr("In order to play Minecraft, you must have at least one Microsoft account logged in. Do you "
                                             "want to log in now?"));
        pushButton->setText(LoginWizardPage::tr("Add Microsoft account"));
    }
};

LoginWizardPage::LoginWizardPage(QWidget *parent) : BaseWizardPage(parent), m_ui(std::make_unique<Form>())
{
    m_ui->setupUi(this);
}

// Defined here, where Form is complete, as unique_ptr needs the full type to delete it.
LoginWizardPage::~LoginWizardPage() = default;

void LoginWizardPage::retranslate()
{
    m_ui->retranslateUi(this);
}

void LoginWizardPage::on_pushButton_clicked()
{
    QWizard *owner = wizard();
    // The sign-in runs over the wizard rather than with it hidden: hiding a wizard that runs
    // modally would end its run as rejected in the middle of the questions.
    MinecraftAccount::Ptr account = MSALoginDialog::newAccount(owner ? static_cast<QWidget *>(owner) : this);
    // No account means the sign-in brought nothing, so the wizard stays on this page and the user
    // can try again or go on without one.
    if (!account)
        return;
    if (GameServices *services = GameServices::instance(); services && services->accountList()) {
        services->accountList()->addAccount(account);
        services->accountList()->setDefaultAccount(account);
    }
    if (!owner)
        return;
    // On the last page next() has nowhere to go, so the wizard is finished instead.
    if (isFinalPage())
        owner->accept();
    else
        owner->next();
}
