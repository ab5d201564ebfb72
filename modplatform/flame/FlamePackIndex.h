#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include "modindex/ModIndex.h"

class PackProfile;

// A CurseForge pack manifest ("manifest.json") as the system carries it: read from a pack,
// filled by the file resolution, and written by the CurseForge export.
namespace Flame {

struct ManifestModLoader {
    QString id;  // the loader's name, a hyphen and its version, e.g. "forge-47.2.0"
    bool primary = false;
};

struct ManifestMinecraft {
    QString version;
    QString libraries;  // kept as the pack gives it; nothing interprets it
    QList<ManifestModLoader> modLoaders;
    int recommendedRam = 0;  // MiB; 0 when the pack asks for nothing
};

struct ManifestFile {
    int projectId = 0;
    int fileId = 0;
    bool required = true;
    // Filled by the file resolution.
    ModPlatform::IndexedPack pack;
    ModPlatform::IndexedVersion version;
    // Below the game folder; the resolution moves world saves to "saves".
    QString targetFolder = QStringLiteral("mods");
    ModPlatform::ResourceType resourceType = ModPlatform::ResourceType::MOD;
};

struct Manifest {
    QString manifestType;
    int manifestVersion = 0;
    ManifestMinecraft minecraft;
    QString name;
    QString version;
    QString author;
    // Keyed by file id: entries come in ascending file id, and a repeated id is one entry.
    QMap<int, ManifestFile> files;
    QString overrides;
    bool loaded = false;
};

// Fills `manifest` from the file at `path`, storing each value as it is read. Throws
// Json::JsonException for every format error, and FS::FileSystemException when the file cannot
// be read; what was read before the throw stays, and `loaded` is set only at the end.
void loadManifest(Manifest &manifest, const QString &path);

// What a CurseForge export writes into the manifest besides the instance's components.
struct ManifestExport {
    struct File {
        int projectId = 0;
        int fileId = 0;
        bool enabled = true;  // false for a file disabled in the instance
    };

    QString name;
    QString version;
    QString author;
    int recommendedMemory = 0;   // MiB; left out when 0 or less
    bool optionalFiles = false;  // whether disabled files become optional entries
    QList<File> files;           // written in this order
};

// The manifest of an instance with these components, as compact JSON with sorted keys.
QByteArray writeManifest(const PackProfile &components, const ManifestExport &pack);

}  // namespace Flame
