/*
 * Decides, without touching a widget, questions that the content pages ask about versions, update
 * texts and export order.
 */
#include "ContentPageRules.h"

#include <algorithm>

#include "content/Mod.h"
#include "game/Component.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"

namespace ContentPageRules {

namespace {

const QString gameUid = QStringLiteral("net.minecraft");
const QString forgeUid = QStringLiteral("net.minecraftforge");

// The game component of an instance that has both the game and Forge; null otherwise.
ComponentPtr gameWithForge(BaseInstance *instance)
{
    auto *game = dynamic_cast<MinecraftInstance *>(instance);
    PackProfile *profile = game ? game->getPackProfile() : nullptr;
    if (!profile || !profile->getComponent(forgeUid))
        return nullptr;
    return profile->getComponent(gameUid);
}

}  // namespace

bool coreModsNeedVersionData(BaseInstance *instance)
{
    // A true result also proves that the instance is a MinecraftInstance with a profile, which
    // CoreModFolderPage relies on for its static_cast.
    const ComponentPtr component = gameWithForge(instance);
    return component && !component->getVersionFile();
}

UpToDate upToDateForm(qsizetype candidates, bool fromEmptySelection)
{
    // The count wins over the selection: a folder of one mod with nothing selected gives One, five
    // unselected give All.
    if (candidates <= 1)
        return UpToDate::One;
    return fromEmptySelection ? UpToDate::All : UpToDate::AllSelected;
}

QList<Mod *> exportOrder(QList<Mod *> mods)
{
    // Stable, so mods of the same name keep their incoming order.
    std::stable_sort(mods.begin(), mods.end(), [](const Mod *a, const Mod *b) { return a->name() < b->name(); });
    return mods;
}

}  // namespace ContentPageRules
