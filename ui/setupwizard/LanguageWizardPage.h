#pragma once

#include "ui/setupwizard/BaseWizardPage.h"

class LanguageSelectionWidget;

// Asks for the interface language; going on stores it as "Language".
class LanguageWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageWizardPage)

public:
    explicit LanguageWizardPage(QWidget *parent = nullptr);
    ~LanguageWizardPage() override = default;

    bool wantsRefreshButton() override { return true; }
    // Fetches the translations index again, in the background.
    void refresh() override;
    bool validatePage() override;
    void retranslate() override;

private:
    LanguageSelectionWidget *m_languageWidget = nullptr;
};
