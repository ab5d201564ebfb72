#pragma once

#include "Agent.h"
#include "Library.h"
#include "MojangAssetIndexInfo.h"

#include <QList>
#include <QSet>
#include <QString>

// The files of a resolved launch profile that the game-file update tasks bring up to date.
struct UpdateProfile {
    QList<LibraryPtr> libraries;
    QList<LibraryPtr> nativeLibraries;
    QList<LibraryPtr> mavenFiles;
    QList<Agent> agents;
    LibraryPtr mainJar;  // may be null
    QList<LibraryPtr> jarMods;
    QSet<QString> traits;
    // Never null: a profile without its own index information uses the "legacy" index.
    MojangAssetIndexInfo::Ptr assets;
};
