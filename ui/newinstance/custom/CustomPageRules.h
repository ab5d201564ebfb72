#pragma once

#include <QString>

// What the custom version page lists, apart from the widgets: the game version types the
// player checked and the loader versions that fit the chosen game version.
namespace CustomPageRules {

struct TypeChoice {
    bool alpha = false;
    bool beta = false;
    bool snapshot = false;
    bool release = true;
    bool experiments = false;
};

// The pattern searched for anywhere in a version's type text; empty (every version) when no
// type is checked.
QString typePattern(const TypeChoice &choice);

enum class Loader { None, NeoForge, Forge, Fabric, Quilt, LiteLoader };

// The loader's component uid; empty for Loader::None.
QString loaderUid(Loader loader);

// The value a loader version's parent game version must have exactly to be listed for
// `gameVersion`: the game version itself for loaders made per game version, empty (no game
// requirement) for Fabric and Quilt, and noVersion where nothing fits.
QString parentGameVersionFilter(Loader loader, const QString &gameVersion);

// A parent game version no loader version has: the list shows nothing.
inline const QString noVersion = QStringLiteral("AAA");

}  // namespace CustomPageRules
