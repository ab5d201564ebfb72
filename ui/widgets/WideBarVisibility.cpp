/*
 * Carries a bar's state to and from the settings, in base64 so that the bytes survive as a string.
 * Put the actions on the bar before calling restore(), because the state is checked against their
 * texts.
 */
#include "WideBarVisibility.h"

#include "WideBar.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"

namespace WideBarVisibility {

std::shared_ptr<Setting> restore(WideBar *bar, const QString &pageId)
{
    auto *application = ApplicationServices::instance();
    if (!application || !application->settings())
        return nullptr;
    auto setting = application->settings()->getOrRegisterSetting(GlobalSettingKeys::WideBarVisibility(pageId));
    bar->setVisibilityState(QByteArray::fromBase64(setting->get().toString().toUtf8()));
    return setting;
}

void store(const std::shared_ptr<Setting> &setting, const WideBar *bar)
{
    if (setting)
        setting->set(QString::fromUtf8(bar->getVisibilityState().toBase64()));
}

}  // namespace WideBarVisibility
