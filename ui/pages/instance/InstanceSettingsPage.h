#pragma once

#include "ui/pageframework/BasePage.h"
#include "ui/settings/MinecraftSettingsWidget.h"

// The instance window's settings page: the game settings editor over one instance. Before the
// global settings dialog opens it saves what it holds, and when that dialog's pages were
// applied it reads again, so that what follows the global values shows them.
class InstanceSettingsPage final : public MinecraftSettingsWidget, public BasePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceSettingsPage)

public:
    // `instance` must not be null.
    explicit InstanceSettingsPage(MinecraftInstance *instance, QWidget *parent = nullptr);
    ~InstanceSettingsPage() override = default;

    PageInfo info() const override;
    // Writes instance.cfg once, and only when something changed.
    bool apply() override;
};
