/*
 * Converts loaders, providers, sides, dependency types and release types between their enum values
 * and texts, and builds labels for display. The loader, dependency and release-type readers look a
 * text up among the names their writers give, so each pair has one source, while the side pair is
 * spelled out both ways. A text that matches nothing ends in a default value instead of an error.
 */
#include "ModIndex.h"

#include <QHash>
#include <QMap>
#include <QObject>

namespace ModPlatform {

namespace {

// Quilt before Fabric: a Quilt instance also runs Fabric mods, so its own builds come first.
const QList<ModLoaderType> loaderListingOrder = {NeoForge, Forge,  Cauldron,     LiteLoader, Quilt, Fabric,
                                                 Babric,   BTA,    LegacyFabric, Ornithe,    Rift};

// Serves both directions: fromString looks up by key and toString searches by value. Unknown is
// left out on purpose of neither lookup finding it, so both fall to their defaults.
const QMap<QString, IndexedVersionType::VersionType> versionTypeNames = {
    {QStringLiteral("release"), IndexedVersionType::VersionType::Release},
    {QStringLiteral("beta"), IndexedVersionType::VersionType::Beta},
    {QStringLiteral("alpha"), IndexedVersionType::VersionType::Alpha},
};

// Translated where a name is asked for: this table is built before any translator is installed.
const QMap<ResourceType, const char *> resourceTypeNames = {
    {ResourceType::MOD, QT_TRANSLATE_NOOP("QObject", "mod")},
    {ResourceType::RESOURCE_PACK, QT_TRANSLATE_NOOP("QObject", "resource pack")},
    {ResourceType::SHADER_PACK, QT_TRANSLATE_NOOP("QObject", "shader pack")},
    {ResourceType::DATA_PACK, QT_TRANSLATE_NOOP("QObject", "data pack")},
    {ResourceType::WORLD_SAVE, QT_TRANSLATE_NOOP("QObject", "world save")},
    {ResourceType::TEXTURE_PACK, QT_TRANSLATE_NOOP("QObject", "texture pack")},
    {ResourceType::UNKNOWN, QT_TRANSLATE_NOOP("QObject", "unknown")},
};

// Settings and models look the loader set up by this name.
[[maybe_unused]] const int optionalLoadersMetaType =
    qRegisterMetaType<std::optional<ModLoaderTypes>>("std::optional<ModPlatform::ModLoaderTypes>");

}  // namespace

QList<ModLoaderType> modLoaderTypesToList(ModLoaderTypes flags)
{
    QList<ModLoaderType> loaders;
    // Following the order list instead of the bits puts Quilt (32) before Fabric (16) when both
    // are set. A loader missing from that list would be dropped here and not recognised by
    // getModLoaderFromString either.
    for (const ModLoaderType type : loaderListingOrder) {
        if (flags.testFlag(type))
            loaders.append(type);
    }
    return loaders;
}

QString getModLoaderAsString(ModLoaderType type)
{
    // Only single bits match a case: Forge | Fabric is 2 + 16 = 18, which equals none of them and
    // drops to the empty text.
    switch (type) {
        case NeoForge: return QStringLiteral("neoforge");
        case Forge: return QStringLiteral("forge");
        case Cauldron: return QStringLiteral("cauldron");
        case LiteLoader: return QStringLiteral("liteloader");
        case Fabric: return QStringLiteral("fabric");
        case Quilt: return QStringLiteral("quilt");
        case DataPack: return QStringLiteral("datapack");
        case Babric: return QStringLiteral("babric");
        case BTA: return QStringLiteral("bta-babric");
        case LegacyFabric: return QStringLiteral("legacy-fabric");
        case Ornithe: return QStringLiteral("ornithe");
        case Rift: return QStringLiteral("rift");
    }
    return {};
}

ModLoaderType getModLoaderFromString(const QString &type)
{
    // Data packs are no loader a platform or a stored setting names.
    for (const ModLoaderType loader : loaderListingOrder) {
        // Whole texts are compared, so "bta-babric" gives BTA and is not mistaken for Babric.
        if (type == getModLoaderAsString(loader))
            return loader;
    }
    return ModLoaderType(0);
}

QString getMetaURL(ResourceProvider provider, const QVariant &projectId)
{
    const QString base = provider == ResourceProvider::FLAME ? QStringLiteral("https://www.curseforge.com/projects/")
                                                             : QStringLiteral("https://modrinth.com/mod/");
    // toString lets a numeric id and a slug take the same route: the number 123 is appended as
    // "123".
    return base + projectId.toString();
}

const char *ProviderCapabilities::name(ResourceProvider provider)
{
    switch (provider) {
        case ResourceProvider::MODRINTH: return "modrinth";
        case ResourceProvider::FLAME: return "curseforge";
    }
    return nullptr;
}

QString ProviderCapabilities::readableName(ResourceProvider provider)
{
    switch (provider) {
        case ResourceProvider::MODRINTH: return QStringLiteral("Modrinth");
        case ResourceProvider::FLAME: return QStringLiteral("CurseForge");
    }
    return {};
}

QStringList ProviderCapabilities::hashType(ResourceProvider provider)
{
    switch (provider) {
        // The order matters: createHasher takes the first entry, so swapping these two would
        // change the hash computed for Modrinth files.
        case ResourceProvider::MODRINTH: return {QStringLiteral("sha512"), QStringLiteral("sha1")};
        case ResourceProvider::FLAME: return {QStringLiteral("sha1"), QStringLiteral("md5"), QStringLiteral("murmur2")};
    }
    return {};
}

QString SideUtils::toString(Side side)
{
    switch (side) {
        case ClientSide: return QStringLiteral("client");
        case ServerSide: return QStringLiteral("server");
        case UniversalSide: return QStringLiteral("both");
        // The empty text that follows is read back by fromString as UniversalSide, so NoSide does
        // not survive a round trip through text.
        case NoSide: break;
    }
    return {};
}

Side SideUtils::fromString(const QString &side)
{
    if (side == QLatin1String("client"))
        return ClientSide;
    if (side == QLatin1String("server"))
        return ServerSide;
    return UniversalSide;
}

QString DependencyTypeUtils::toString(DependencyType type)
{
    switch (type) {
        case DependencyType::REQUIRED: return QStringLiteral("REQUIRED");
        case DependencyType::OPTIONAL: return QStringLiteral("OPTIONAL");
        case DependencyType::INCOMPATIBLE: return QStringLiteral("INCOMPATIBLE");
        case DependencyType::EMBEDDED: return QStringLiteral("EMBEDDED");
        case DependencyType::TOOL: return QStringLiteral("TOOL");
        case DependencyType::INCLUDE: return QStringLiteral("INCLUDE");
        case DependencyType::UNKNOWN: break;
    }
    return QStringLiteral("UNKNOWN");
}

DependencyType DependencyTypeUtils::fromString(const QString &type)
{
    // Built on the first call by running toString over the values 0 to UNKNOWN. This relies on the
    // enum having no gaps and UNKNOWN coming last; a type placed after it would not be read back.
    static const QHash<QString, DependencyType> types = [] {
        QHash<QString, DependencyType> table;
        for (int value = 0; value <= int(DependencyType::UNKNOWN); ++value)
            table.insert(toString(DependencyType(value)), DependencyType(value));
        return table;
    }();
    // The table's keys are upper case, so the text is raised to match: "required" finds REQUIRED.
    return types.value(type.toUpper(), DependencyType::UNKNOWN);
}

QString ResourceTypeUtils::getName(ResourceType type)
{
    // A type without an entry, such as MODPACK, gives a null pointer, which must not reach tr.
    const char *name = resourceTypeNames.value(type);
    return name ? QObject::tr(name) : QString();
}

QString IndexedVersionType::toString() const
{
    return versionTypeNames.key(type, QStringLiteral("unknown"));
}

IndexedVersionType IndexedVersionType::fromString(const QString &type)
{
    return {versionTypeNames.value(type, VersionType::Unknown)};
}

QString IndexedVersion::displayString() const
{
    QString gameVersion;
    if (!mcVersion.isEmpty()) {
        // One listed game version inside the name is enough to leave the addition out; otherwise
        // the first of the list stands for all of them.
        const bool named = std::any_of(mcVersion.cbegin(), mcVersion.cend(), [this](const QString &mc) { return version.contains(mc); });
        if (!named)
            gameVersion = QObject::tr(" for %1").arg(mcVersion.first());
    }
    // Every text contains the empty text, so a missing number also ends up empty here.
    const QString number = version.contains(version_number) ? QString() : version_number;
    const QString releaseType =
        version_type.type == IndexedVersionType::VersionType::Unknown ? QString() : QStringLiteral(" [%1]").arg(version_type.toString());
    // All four texts go into one arg call, so a "%1" inside a version name is not replaced by a
    // later text. Name "Foo", game version "1.20.1", number "2.0" and a release give "Foo for
    // 1.20.1", the dash, then "2.0 [release]".
    return QStringLiteral("%1%2 \u2014 %3%4").arg(version, gameVersion, number, releaseType);
}

}  // namespace ModPlatform
