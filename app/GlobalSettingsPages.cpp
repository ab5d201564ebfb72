/*
 * Fills the global settings dialog by handing each page's class to the provider. The dialog lists
 * the pages in the order of the calls in addAll(), so moving a line there moves the page; nothing
 * is kept or returned here.
 */
#include "GlobalSettingsPages.h"

#include "ui/pageframework/GenericPageProvider.h"
#include "ui/pages/global/APIPage.h"
#include "ui/pages/global/AccountListPage.h"
#include "ui/pages/global/AppearancePage.h"
#include "ui/pages/global/ExternalToolsPage.h"
#include "ui/pages/global/JavaPage.h"
#include "ui/pages/global/LanguagePage.h"
#include "ui/pages/global/LauncherPage.h"
#include "ui/pages/global/MinecraftPage.h"
#include "ui/pages/global/ProxyPage.h"

namespace GlobalSettingsPages {

void addAll(GenericPageProvider &provider)
{
    provider.addPage<LauncherPage>();
    provider.addPage<LanguagePage>();
    provider.addPage<AppearancePage>();
    provider.addPage<MinecraftPage>();
    provider.addPage<JavaPage>();
    provider.addPage<AccountListPage>();
    provider.addPage<APIPage>();
    provider.addPage<ExternalToolsPage>();
    provider.addPage<ProxyPage>();
}

}  // namespace GlobalSettingsPages
