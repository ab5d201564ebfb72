#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "ui/pageframework/BasePage.h"

class BaseInstance;
class MinecraftInstance;

// The one table of the instance window's pages: each page class's id, title, icon and help
// page, in list order, and the rules that decide which of them the side list shows. A page
// answers info() and shouldDisplay() from here, so the window's list and the pages never
// disagree.
namespace InstancePages {

struct Entry {
    // The page class; its title is translated in this context.
    const char *className;
    const char *id;
    // Empty where the page makes its own (the managed pack and global data pack pages).
    const char *title;
    // A theme icon name; empty where the page shows an icon of its own.
    const char *icon;
    // Taken when the icon theme has no `icon`; may be empty.
    const char *fallbackIcon;
    const char *helpPage;
};

// Every entry, in the order the window lists them. The managed pack has three classes, one per
// platform, at one place in the list.
const QList<Entry> &table();
// The entry of the class; null for a class not in the table.
const Entry *entry(const char *className);
// The icon of that name in the current icon theme; where the theme has none (no theme chosen
// yet, and no desktop theme has the launcher's names), the launcher's own built-in one.
QIcon themeIcon(const QString &name);

// The page's info from its entry: the title translated, the icon from the current theme.
PageInfo info(const char *className);

// --- which pages the list shows ---
// Resource packs: the game version knows neither "texturepacks" nor "no-texturepacks".
bool listsResourcePacks(const QSet<QString> &traits);
// Texture packs: the game version has "texturepacks".
bool listsTexturePacks(const QSet<QString> &traits);
// Core mods: true without a game instance; otherwise only with both Forge and the game, and a
// game released strictly before the old versions' cut-off.
bool listsCoreMods(MinecraftInstance *instance);
// The managed pack page of a platform: only for an instance that is a managed pack.
bool listsManagedPack(const BaseInstance *instance);
// The global data packs: while the instance's "GlobalDataPacksEnabled" is on.
bool listsGlobalDataPacks(MinecraftInstance *instance);

}  // namespace InstancePages
