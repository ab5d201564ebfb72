#pragma once

#include "ui/pageframework/BasePage.h"
#include "ui/settings/AppearanceWidget.h"

// The "Appearance" page of the global settings: the appearance widget in its full layout.
class AppearancePage final : public AppearanceWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppearancePage)

public:
    explicit AppearancePage(QWidget *parent = nullptr);
    ~AppearancePage() override = default;

    PageInfo info() const override
    {
        return {QStringLiteral("appearance-settings"), tr("Appearance"), QIcon::fromTheme(QStringLiteral("appearance")),
                QStringLiteral("Launcher-settings")};
    }
    bool apply() override
    {
        applySettings();
        return true;
    }
    void retranslate() override { retranslateUi(); }
};
