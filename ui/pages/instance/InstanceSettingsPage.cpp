#include "InstanceSettingsPage.h"

#include "InstancePages.h"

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
    return InstancePages::info("InstanceSettingsPage");
}

bool InstanceSettingsPage::apply()
{
    // Held for the whole save, however it ends, so instance.cfg is written once.
    struct HeldSave {
        std::shared_ptr<SettingsObject> settings;
        ~HeldSave() { settings->resumeSave(); }
    } held{instance()->settings()};
    held.settings->suspendSave();
    saveSettings();
    return true;
}
