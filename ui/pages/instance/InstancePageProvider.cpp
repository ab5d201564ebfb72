#include "InstancePageProvider.h"

#include "CoreModFolderPage.h"
#include "DataPackPage.h"
#include "GlobalDataPackPage.h"
#include "InstancePages.h"
#include "InstanceSettingsPage.h"
#include "LogPage.h"
#include "ManagedPackPage.h"
#include "ModFolderPage.h"
#include "NilModFolderPage.h"
#include "NotesPage.h"
#include "OtherLogsPage.h"
#include "ResourcePackPage.h"
#include "ScreenshotsPage.h"
#include "ServersPage.h"
#include "ShaderPackPage.h"
#include "TexturePackPage.h"
#include "VersionPage.h"
#include "WorldListPage.h"
#include "core/FileSystem.h"
#include "game/MinecraftInstance.h"
#include "instances/BaseInstance.h"

// Each page is made in a function of its own, in list order; one that answers null leaves its
// page out.
namespace {

BasePage *versionPage(MinecraftInstance *instance)
{
    return new VersionPage(instance);
}

BasePage *managedPackPage(BaseInstance *instance)
{
    return ManagedPackPage::createPage(instance, instance->getManagedPackType(), nullptr);
}

BasePage *modFolderPage(MinecraftInstance *instance)
{
    auto *page = new ModFolderPage(instance, instance->loaderModList());
    page->setFileSelectorFilter(QStringLiteral("%1 (*.zip *.jar *.litemod *.nilmod)"));
    return page;
}

BasePage *coreModFolderPage(MinecraftInstance *instance)
{
    return new CoreModFolderPage(instance, instance->coreModList());
}

BasePage *nilModFolderPage(MinecraftInstance *instance)
{
    return new NilModFolderPage(instance, instance->nilModList());
}

BasePage *resourcePackPage(MinecraftInstance *instance)
{
    return new ResourcePackPage(instance, instance->resourcePackList());
}

BasePage *globalDataPackPage(MinecraftInstance *instance)
{
    return new GlobalDataPackPage(instance);
}

BasePage *texturePackPage(MinecraftInstance *instance)
{
    return new TexturePackPage(instance, instance->texturePackList());
}

BasePage *shaderPackPage(MinecraftInstance *instance)
{
    return new ShaderPackPage(instance, instance->shaderPackList());
}

BasePage *notesPage(BaseInstance *instance)
{
    return new NotesPage(instance);
}

BasePage *worldListPage(MinecraftInstance *instance)
{
    return new WorldListPage(instance, instance->worldList());
}

BasePage *serversPage(BaseInstance *instance)
{
    return new ServersPage(instance);
}

BasePage *screenshotsPage(BaseInstance *instance)
{
    return new ScreenshotsPage(FS::PathCombine(instance->gameRoot(), QStringLiteral("screenshots")));
}

BasePage *instanceSettingsPage(MinecraftInstance *instance)
{
    return new InstanceSettingsPage(instance);
}

}  // namespace

InstancePageProvider::InstancePageProvider(BaseInstance *instance, QObject *parent) : QObject(parent), m_instance(instance) {}

InstancePageProvider::~InstancePageProvider() = default;

QList<BasePage *> InstancePageProvider::getPages()
{
    BaseInstance *instance = m_instance;
    if (!instance)
        return {};
    // The window is opened for game instances; another kind gets only the pages that need no game.
    auto *game = qobject_cast<MinecraftInstance *>(instance);
    QList<BasePage *> pages{new LogPage(instance)};
    if (game) {
        pages << versionPage(game) << managedPackPage(instance) << modFolderPage(game) << coreModFolderPage(game)
              << nilModFolderPage(game) << resourcePackPage(game) << globalDataPackPage(game) << texturePackPage(game)
              << shaderPackPage(game);
    }
    pages << notesPage(instance);
    if (game)
        pages << worldListPage(game);
    pages << serversPage(instance) << screenshotsPage(instance);
    if (game)
        pages << instanceSettingsPage(game);
    const PageInfo logs = InstancePages::info("OtherLogsPage");
    pages << new OtherLogsPage(logs.id, logs.name, logs.helpPage, instance);
    pages.removeAll(nullptr);
    return pages;
}

QString InstancePageProvider::dialogTitle()
{
    return tr("Edit Instance (%1)").arg(m_instance ? m_instance->name() : QString());
}
