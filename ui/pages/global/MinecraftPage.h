#pragma once

#include "ui/pageframework/BasePage.h"
#include "ui/settings/MinecraftSettingsWidget.h"

// The global settings dialog's page of the game settings.
class MinecraftPage final : public MinecraftSettingsWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MinecraftPage)

public:
    explicit MinecraftPage(QWidget *parent = nullptr);
    ~MinecraftPage() override = default;

    PageInfo info() const override;
    bool apply() override;
};
