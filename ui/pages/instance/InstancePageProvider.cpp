#include "InstancePageProvider.h"

#include "InstancePages.h"
#include "InstanceSettingsPage.h"
#include "LogPage.h"
#include "OtherLogsPage.h"
#include "game/MinecraftInstance.h"
#include "instances/BaseInstance.h"

// Each page is made in a function of its own, in list order. A function that answers null
// leaves its page out: the pages not yet built are here already, at their place, with what they
// are given.
namespace {

BasePage *versionPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
}

// ModrinthManagedPackPage for "modrinth", FlameManagedPackPage for "flame" when there is a
// CurseForge key, GenericManagedPackPage otherwise: ManagedPackPage::createPage(instance,
// instance->getManagedPackType(), nullptr).
BasePage *managedPackPage(BaseInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
}

// With the add-file filter "%1 (*.zip *.jar *.litemod *.nilmod)".
BasePage *modFolderPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->loaderModList()
    return nullptr;
}

BasePage *coreModFolderPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->coreModList()
    return nullptr;
}

BasePage *nilModFolderPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->nilModList()
    return nullptr;
}

BasePage *resourcePackPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->resourcePackList()
    return nullptr;
}

BasePage *globalDataPackPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
}

BasePage *texturePackPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->texturePackList()
    return nullptr;
}

BasePage *shaderPackPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->shaderPackList()
    return nullptr;
}

BasePage *notesPage(BaseInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
}

BasePage *worldListPage(MinecraftInstance *instance)
{
    Q_UNUSED(instance)  // instance->worldList()
    return nullptr;
}

BasePage *serversPage(BaseInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
}

// Over FS::PathCombine(instance->gameRoot(), "screenshots").
BasePage *screenshotsPage(BaseInstance *instance)
{
    Q_UNUSED(instance)
    return nullptr;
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
