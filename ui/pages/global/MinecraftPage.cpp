/*
 * Shows the shared game settings widget as a global page with no instance behind it, saving its
 * values on apply.
 */
#include "MinecraftPage.h"

MinecraftPage::MinecraftPage(QWidget *parent) : MinecraftSettingsWidget(nullptr, parent) {}

PageInfo MinecraftPage::info() const
{
    return {QStringLiteral("minecraft-settings"), tr("Minecraft"), QIcon::fromTheme(QStringLiteral("minecraft")),
            QStringLiteral("Minecraft-settings")};
}

bool MinecraftPage::apply()
{
    saveSettings();
    return true;
}
