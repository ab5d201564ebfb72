#pragma once

#include <memory>

#include "ui/setupwizard/BaseWizardPage.h"

// Asks once whether the launcher may download the right Java for each game version itself.
class AutoJavaWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoJavaWizardPage)

public:
    explicit AutoJavaWizardPage(QWidget *parent = nullptr);
    ~AutoJavaWizardPage() override;

    bool validatePage() override;
    void retranslate() override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
