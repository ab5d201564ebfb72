#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <set>

#include "ModPlatform.h"

// Platform types shared by the content folders, the platform clients, the packwiz files and the
// pack installers: loaders, providers, sides, dependency and release types, resource kinds, and
// the project and version records in which every platform hands its data to the rest.
//
// The texts here are stored in metadata files and exchanged with the platforms; converting a
// text back never fails, an unknown text gives the default stated.
namespace ModPlatform {

enum class ResourceProvider : quint8 { MODRINTH = 0, FLAME = 1 };

enum class DependencyType : quint8 { REQUIRED = 0, OPTIONAL, INCOMPATIBLE, EMBEDDED, TOOL, INCLUDE, UNKNOWN };

enum Side : quint8 { NoSide = 0, ClientSide = 1, ServerSide = 2, UniversalSide = 3 };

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

// The kinds a dropped or opened file may be imported as into an existing instance.
inline const std::set<ResourceType> ImportableResourceTypes = {
    ResourceType::MOD,        ResourceType::RESOURCE_PACK, ResourceType::SHADER_PACK,
    ResourceType::DATA_PACK,  ResourceType::WORLD_SAVE,    ResourceType::TEXTURE_PACK,
};

// The single loaders of the set, always in the listing order (NeoForge, Forge, Cauldron,
// LiteLoader, Quilt, Fabric, Babric, BTA, LegacyFabric, Ornithe, Rift); DataPack is never listed.
QList<ModLoaderType> modLoaderTypesToList(ModLoaderTypes flags);
// The platform's word for a single loader; empty for 0, several bits or an unknown bit.
QString getModLoaderAsString(ModLoaderType type);
// Exact, case-sensitive; 0 for any other text, "datapack" included.
ModLoaderType getModLoaderFromString(const QString &type);
// The address of the project's page on its provider's site; the id is a project id or a slug.
QString getMetaURL(ResourceProvider provider, const QVariant &projectId);

namespace ProviderCapabilities {
// "modrinth" or "curseforge"; null for any other value.
const char *name(ResourceProvider provider);
QString readableName(ResourceProvider provider);
// The hash algorithms the provider accepts, preferred first; empty for any other value.
QStringList hashType(ResourceProvider provider);
}  // namespace ProviderCapabilities

namespace SideUtils {
// "client", "server" or "both"; empty for NoSide and other values.
QString toString(Side side);
// Client for exactly "client", server for exactly "server", both for every other text.
Side fromString(const QString &side);
}  // namespace SideUtils

namespace DependencyTypeUtils {
QString toString(DependencyType type);
// Case-insensitive; UNKNOWN for a text that names no type.
DependencyType fromString(const QString &type);
}  // namespace DependencyTypeUtils

namespace ResourceTypeUtils {
// The display name; empty for the modpack kind and values without a name.
QString getName(ResourceType type);
}  // namespace ResourceTypeUtils

// The release type of a platform version; Unknown is the value of a version not yet read.
struct IndexedVersionType {
    enum class VersionType : quint8 { Unknown = 0, Release = 1, Beta = 2, Alpha = 3 };
    VersionType type = VersionType::Unknown;

    // "release", "beta" or "alpha"; "unknown" for any other value.
    QString toString() const;
    // Exact, case-sensitive; Unknown for any other text.
    static IndexedVersionType fromString(const QString &type);

    bool operator==(const IndexedVersionType &other) const = default;
};

struct PackAuthor {
    QString name;
    QString url;
};

struct DonationLink {
    QString id;
    QString platform;
    QString url;
};

// What a project page shows beyond a search hit.
struct ExtraPackData {
    QList<DonationLink> donationLinks;
    QString issuesUrl;
    QString sourceUrl;
    QString wikiUrl;
    QString discordUrl;
    QString status;
    QString body;
};

struct Dependency {
    QVariant addonId;  // may be empty when the platform names only a version
    DependencyType type = DependencyType::UNKNOWN;
    QString version;  // the one version wanted; empty when any will do
};

// One version of a project, reduced to the one file that is downloaded for it. A default one
// (null ids, empty texts and lists, is_preferred true) is the empty version value.
struct IndexedVersion {
    QVariant addonId;
    QVariant fileId;
    QString version;
    QString version_number;
    IndexedVersionType version_type;
    QStringList mcVersion;
    QString downloadUrl;
    QString date;  // the platform's ISO 8601 text, compared as text
    QString fileName;
    ModLoaderTypes loaders;
    QString hash_type;
    QString hash;
    bool is_preferred = true;
    QString changelog;
    QList<Dependency> dependencies;
    Side side = NoSide;
    bool is_currently_selected = false;

    // The label of the version choosers: name, game version, number and release type, each
    // left out where the name already says it.
    QString displayString() const;
};

// One project on one platform.
struct IndexedPack {
    using Ptr = std::shared_ptr<IndexedPack>;

    QVariant addonId;
    ResourceProvider provider = ResourceProvider::MODRINTH;
    QString name;
    QString slug;
    QString description;
    QList<PackAuthor> authors;
    QString logoName;
    QString logoUrl;
    QString websiteUrl;
    Side side = NoSide;

    bool versionsLoaded = false;
    QList<IndexedVersion> versions;

    bool extraDataLoaded = false;
    ExtraPackData extraData;
};

// A category a platform offers to filter searches by; `id` is what goes back to the platform.
struct Category {
    QString name;
    QString id;
};

}  // namespace ModPlatform

Q_DECLARE_METATYPE(ModPlatform::ResourceProvider)
Q_DECLARE_METATYPE(std::optional<ModPlatform::ModLoaderTypes>)
