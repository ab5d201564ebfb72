#pragma once

#include <memory>

#include "ui/setupwizard/BaseWizardPage.h"

// Asks what becomes of an older paste-service address now that the default service changed.
class PasteWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PasteWizardPage)

public:
    explicit PasteWizardPage(QWidget *parent = nullptr);
    ~PasteWizardPage() override;

    bool validatePage() override;
    void retranslate() override;

private:
    struct Form;
    std::unique_ptr<Form> m_ui;
};
