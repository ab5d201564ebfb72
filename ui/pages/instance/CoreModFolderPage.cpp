/*
 * Keeps the page's visibility up to date while the game's version data, on which it depends, is
 * still being loaded.
 */
#include "CoreModFolderPage.h"

#include "ContentPageRules.h"
#include "InstancePages.h"
#include "content/ModFolderModel.h"
#include "game/ComponentUpdateTask.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "ui/pageframework/BasePageContainer.h"

CoreModFolderPage::CoreModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent)
    : ModFolderPage(instance, model, parent)
{
    if (!ContentPageRules::coreModsNeedVersionData(instance))
        return;
    PackProfile *profile = static_cast<MinecraftInstance *>(instance)->getPackProfile();
    profile->reload(Net::Mode::Offline);
    // reload() may leave no task behind, and then there is nothing to wait for.
    const auto task = profile->getCurrentTask();
    if (!task)
        return;
    // Connected before the start, so that even a quick finish is noticed. The page is the context
    // object, so the connection ends with it.
    connect(task.get(), &Task::finished, this, [this] {
        if (BasePageContainer *container = parentContainer())
            container->refreshContainer();
    });
    // A task already under way is only listened to.
    if (!task->isRunning())
        task->start();
}

bool CoreModFolderPage::shouldDisplay() const
{
    // Any other kind of instance keeps the page, as a page without an instance does.
    auto *game = dynamic_cast<MinecraftInstance *>(instance());
    return !game || InstancePages::listsCoreMods(game);
}
