#pragma once

#include "ui/setupwizard/BaseWizardPage.h"

class JavaWizardWidget;

// Asks for the Java runtime, whether Java is managed automatically, and the memory of the
// instances. The only page that can hold the user back: when the Java check refuses.
class JavaWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(JavaWizardPage)

public:
    explicit JavaWizardPage(QWidget *parent = nullptr);
    ~JavaWizardPage() override = default;

    void initializePage() override;
    bool wantsRefreshButton() override { return true; }
    // Reloads the list of Java installations, in the background.
    void refresh() override;
    bool validatePage() override;
    void retranslate() override;

private:
    JavaWizardWidget *m_javaWidget = nullptr;
};
