#pragma once

#include <memory>

#include "ui/setupwizard/BaseWizardPage.h"

// Offers to add a Microsoft account; the page can be passed without one.
class LoginWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginWizardPage)

public:
    explicit LoginWizardPage(QWidget *parent = nullptr);
    ~LoginWizardPage() override;

    bool validatePage() override { return true; }
    void retranslate() override;

private slots:
    // Runs the sign-in; a new account becomes the default and the wizard goes on.
    void on_pushButton_clicked();

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
