#pragma once

#include <QList>
#include <QSet>
#include <QString>

class BaseInstance;
class Mod;

// The rules of the content pages that need no widget: which pages an instance lists, which
// text an update check without updates reads, the order of an exported mod list.
namespace ContentPageRules {

// The resource pack page: the game knows neither texture packs nor "no texture packs", which
// also holds while the profile is not resolved ("version-incomplete" alone).
bool listsResourcePacks(const QSet<QString> &traits);
bool listsTexturePacks(const QSet<QString> &traits);

// Core mods exist only for old games with Forge: a game component released strictly before the
// legacy cut-off. Any page without a game instance lists them; an instance whose game version
// is not loaded yet does not.
bool listsCoreMods(BaseInstance *instance);
// Whether the core mods page has to load the game's version data before it can decide.
bool coreModsNeedVersionData(BaseInstance *instance);

// Which "up to date" text an update check that found nothing shows.
enum class UpToDate { One, AllSelected, All };
UpToDate upToDateForm(qsizetype candidates, bool fromEmptySelection);

// By display name, case-sensitively: upper case first.
QList<Mod *> exportOrder(QList<Mod *> mods);

}  // namespace ContentPageRules
