#include "InstanceSettingsPage.h"

#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "ui/GlobalSettingsEvents.h"
#include "ui/InterfaceServices.h"

InstanceSettingsPage::InstanceSettingsPage(MinecraftInstance *instance, QWidget *parent) : MinecraftSettingsWidget(instance, parent)
{
    InterfaceServices *services = InterfaceServices::instance();
    if (GlobalSettingsEvents *events = services ? services->globalSettingsEvents() : nullptr) {
        connect(events, &GlobalSettingsEvents::aboutToOpen, this, [this] { static_cast<BasePage *>(this)->apply(); });
        connect(events, &GlobalSettingsEvents::applied, this, [this] { loadSettings(); });
    }
}

PageInfo InstanceSettingsPage::info() const
{
    return {QStringLiteral("settings"), tr("Settings"), QIcon::fromTheme(QStringLiteral("instance-settings")),
            QStringLiteral("Instance-settings")};
}

bool InstanceSettingsPage::apply()
{
    auto settings = instance()->settings();
    settings->suspendSave();
    try {
        saveSettings();
    } catch (...) {
        settings->resumeSave();
        throw;
    }
    settings->resumeSave();
    return true;
}
