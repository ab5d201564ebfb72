#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "ModPlatform.h"

// Platform types shared by the content folders and the platform clients: which provider a
// project comes from, and the project and version records that an install starts from.
namespace ModPlatform {

enum class ResourceProvider { MODRINTH = 0, FLAME = 1 };

enum class DependencyType { REQUIRED = 0, OPTIONAL, INCOMPATIBLE, EMBEDDED, TOOL, INCLUDE, UNKNOWN };

enum Side { NoSide = 0, ClientSide = 1, ServerSide = 2, UniversalSide = 3 };

// Kinds of content; 6 is not used.
enum class ResourceType : qint32 {
    MOD = 0,
    RESOURCE_PACK = 1,
    SHADER_PACK = 2,
    MODPACK = 3,
    DATA_PACK = 4,
    WORLD_SAVE = 5,
    TEXTURE_PACK = 7,
    UNKNOWN = 8,
};


QList<ModLoaderType> modLoaderTypesToList(ModLoaderTypes flags);
// The platform's own word for the loader; empty for loaders the platforms do not name.
QString getModLoaderAsString(ModLoaderType type);
// The address of the project's page on its provider's site.
QString getMetaURL(ResourceProvider provider, const QVariant &projectId);

namespace ProviderCapabilities {
QString readableName(ResourceProvider provider);
}

namespace SideUtils {
QString toString(Side side);
}

struct IndexedVersionType {
    enum class VersionType { Unknown = 0, Release = 1, Beta = 2, Alpha = 3 };
    VersionType type = VersionType::Unknown;
    QString toString() const;
};

struct ModpackAuthor {
    QString name;
    QString url;
};

struct IndexedPack {
    QVariant addonId;
    ResourceProvider provider = ResourceProvider::MODRINTH;
    QString name;
    QString slug;
    QString description;
    QList<ModpackAuthor> authors;
    QString logoName;
    QString logoUrl;
    QString websiteUrl;
};

struct Dependency {
    QVariant addonId;
    DependencyType type = DependencyType::UNKNOWN;
    QString version;
};

struct IndexedVersion {
    QVariant addonId;
    QVariant fileId;
    QString downloadUrl;
    QString fileName;
    QString hash_type;
    QString hash;
    Side side = UniversalSide;
    ModLoaderTypes loaders;
    QStringList mcVersion;
    IndexedVersionType version_type;
    QList<Dependency> dependencies;
};

}  // namespace ModPlatform

