#pragma once

#include "ui/setupwizard/BaseWizardPage.h"

class AppearanceWidget;

// Asks for the widget and icon themes; the appearance widget stores each pick itself.
class ThemeWizardPage final : public BaseWizardPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThemeWizardPage)

public:
    explicit ThemeWizardPage(QWidget *parent = nullptr);
    ~ThemeWizardPage() override = default;

    bool validatePage() override { return true; }
    void retranslate() override;

private:
    AppearanceWidget *m_appearanceWidget = nullptr;
};
