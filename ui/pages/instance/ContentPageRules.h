#pragma once

#include <QList>
#include <QString>

class BaseInstance;
class Mod;

// The rules of the content pages that need no widget, beside the listing rules of the page
// table (InstancePages): which text an update check without updates reads, the order of an
// exported mod list, when the core mods page must load the game's version data.
namespace ContentPageRules {

// Whether the core mods page has to load the game's version data before it can decide.
bool coreModsNeedVersionData(BaseInstance *instance);

// Which "up to date" text an update check that found nothing shows.
enum class UpToDate { One, AllSelected, All };
UpToDate upToDateForm(qsizetype candidates, bool fromEmptySelection);

// By display name, case-sensitively: upper case first.
QList<Mod *> exportOrder(QList<Mod *> mods);

}  // namespace ContentPageRules
