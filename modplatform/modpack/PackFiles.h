#pragma once

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <optional>

#include "modindex/ModIndex.h"

class QObject;

// What CurseForge and Modrinth pack installs do alike with the files a pack brings.
namespace PackFiles {

// The files below "mods" and "jarmods" of `gameFolder`, with links followed, as paths relative
// to the game folder ("mods/x.jar"). They came inside the archive rather than from a platform,
// and both folders hold code the game runs, so a pack from an unknown source must have them
// confirmed.
QStringList filesBroughtAsCode(const QString &gameFolder);

// Every file below `folder`, hidden ones included, as paths relative to it in the order the walk
// finds them; empty when there is no such folder.
QStringList filesBelow(const QString &folder);

// The algorithm of a platform's hash type name ("sha1", "sha256", "sha512", "md5"); nothing for
// any other name.
std::optional<QCryptographicHash::Algorithm> hashAlgorithm(const QString &hashType);

// The folder below the game folder that a resource kind belongs in; empty for kinds without one.
QString folderForKind(ModPlatform::ResourceType kind);

struct Placement {
    ModPlatform::ResourceType kind = ModPlatform::ResourceType::UNKNOWN;
    QString path;  // where the file is now
};

// Finds the kind of `fileName`, which the pack put into `targetFolder` of `gameFolder`, and
// moves it into the folder of that kind; a file of unknown kind, or one that cannot be moved,
// stays where it is. A world save is also installed as a world folder under "saves", next to
// its archive.
Placement placeByKind(const QString &gameFolder, const QString &fileName, const QString &targetFolder);

// Asks over `parent` whether an update may go on without the older version's index, which
// would have told what that version brought; true when the player continues.
bool continueWithoutOldIndex(QObject *parent);

}  // namespace PackFiles
