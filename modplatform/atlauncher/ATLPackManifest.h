#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QJsonObject;

// The description of one ATLauncher pack version ("Configs.json"): game version, loader, the
// libraries and mods to fetch, the configs archive, launch additions, and what an update keeps
// or deletes. The reader checks presence and types only; paths, addresses and digests are
// judged by the install task.
namespace ATLauncher {

enum class DownloadType {
    Server = 0,   // "url" is a path below the download server
    Browser = 1,  // the player must fetch the file in a web browser
    Direct = 2,   // "url" is a complete address
    Unknown = 3,
};

enum class ModType {
    Root = 0,
    Forge = 1,
    Jar = 2,
    Mods = 3,
    Flan = 4,
    Dependency = 5,
    Ic2Lib = 6,
    DenLib = 7,
    Coremods = 8,
    MCPC = 9,
    Plugins = 10,
    Extract = 11,
    Decomp = 12,
    TexturePack = 13,
    ResourcePack = 14,
    ShaderPack = 15,
    TexturePackExtract = 16,
    ResourcePackExtract = 17,
    Millenaire = 18,
    Unknown = 19,
};

struct VersionMainClass {
    QString mainClass;
    // A mod that must be part of the pack for the main class to apply.
    QString depends;
};

struct VersionExtraArguments {
    QString arguments;
    QString depends;
};

struct VersionLoader {
    // "forge", "neoforge", "fabric"; empty when the pack has no loader.
    QString type;
    bool latest = false;
    bool recommended = false;
    bool choose = false;
    QString version;
};

struct VersionLibrary {
    QString url;
    QString file;
    // Maven-style path: group folders, artifact, version, file name.
    QString server;
    QString md5;
    DownloadType download = DownloadType::Unknown;
    QString downloadText;
};

struct VersionMod {
    QString name;
    QString version;
    QString url;
    QString file;
    QString md5;
    DownloadType download = DownloadType::Unknown;
    QString downloadText;
    ModType type = ModType::Unknown;
    QString typeText;
    // Read only when the entry names it; Unknown otherwise.
    ModType extractTo = ModType::Unknown;
    QString extractToText;
    // "%s%" already turned into "/".
    QString extractFolder;
    // Read only when the entry names it; Unknown otherwise.
    ModType decompType = ModType::Unknown;
    QString decompTypeText;
    QString decompFile;
    QString description;
    bool optional = false;
    bool recommended = false;
    bool selected = false;
    bool hidden = false;
    bool library = false;
    QString group;
    QStringList depends;
    QString colour;
    QString warning;
    bool client = false;
    bool effectivelyHidden = false;
};

struct VersionConfigs {
    int filesize = 0;
    QString sha1;
};

struct VersionMessages {
    QString install;
    QString update;
};

struct VersionKeep {
    QString base;
    QString target;
};

struct VersionKeeps {
    QList<VersionKeep> files;
    QList<VersionKeep> folders;
};

struct VersionDelete {
    QString base;
    QString target;
};

struct VersionDeletes {
    QList<VersionDelete> files;
    QList<VersionDelete> folders;
};

struct PackVersion {
    QString version;
    QString minecraft;
    bool noConfigs = false;
    VersionMainClass mainClass;
    VersionExtraArguments extraArguments;
    VersionLoader loader;
    QList<VersionLibrary> libraries;
    QList<VersionMod> mods;
    VersionConfigs configs;
    // Colour name to hexadecimal digits without "#".
    QMap<QString, QString> colours;
    QMap<QString, QString> warnings;
    VersionMessages messages;
    VersionKeeps keeps;
    VersionDeletes deletes;
};

DownloadType parseDownloadType(const QString &text);
ModType parseModType(const QString &text);

// Throws Json::JsonException on the first broken rule; the record is then to be dropped. It
// appends to the lists, so pass a fresh record.
void loadVersion(PackVersion &version, QJsonObject &obj);

}  // namespace ATLauncher
