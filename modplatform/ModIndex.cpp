/*
 * Turns the loader flags, providers, sides and release types shared by the platform code into the
 * fixed words and page addresses used for them, each function working from its arguments alone.
 */
#include "ModIndex.h"

namespace ModPlatform {

QList<ModLoaderType> modLoaderTypesToList(ModLoaderTypes flags)
{
    QList<ModLoaderType> loaders;
    // The result follows the order of this list, not the order in which the flags were combined:
    // Fabric | Forge gives Forge, then Fabric. A flag that is not listed here is dropped, and no
    // flags give an empty list.
    for (const ModLoaderType type : {NeoForge, Forge, Cauldron, LiteLoader, Fabric, Quilt, DataPack}) {
        if (flags & type)
            loaders.append(type);
    }
    return loaders;
}

QString getModLoaderAsString(ModLoaderType type)
{
    switch (type) {
        case NeoForge: return QStringLiteral("neoforge");
        case Forge: return QStringLiteral("forge");
        case Cauldron: return QStringLiteral("cauldron");
        case LiteLoader: return QStringLiteral("liteloader");
        case Fabric: return QStringLiteral("fabric");
        case Quilt: return QStringLiteral("quilt");
        case DataPack: return QStringLiteral("datapack");
    }
    return {};
}

QString getMetaURL(ResourceProvider provider, const QVariant &projectId)
{
    // The choice has two ways only: every provider other than FLAME gets the Modrinth address, so
    // a new provider needs a branch of its own here.
    const QString base = provider == ResourceProvider::FLAME
                             ? QStringLiteral("https://www.curseforge.com/projects/")
                             : QStringLiteral("https://modrinth.com/mod/");
    return base + projectId.toString();
}

QString ProviderCapabilities::readableName(ResourceProvider provider)
{
    switch (provider) {
        case ResourceProvider::MODRINTH: return QStringLiteral("Modrinth");
        case ResourceProvider::FLAME: return QStringLiteral("CurseForge");
    }
    return {};
}

QString SideUtils::toString(Side side)
{
    switch (side) {
        case ClientSide: return QStringLiteral("client");
        case ServerSide: return QStringLiteral("server");
        case UniversalSide: return QStringLiteral("both");
        // NoSide leaves the switch and ends as an empty string, while UniversalSide, whose value 3
        // is ClientSide 1 plus ServerSide 2, has the word "both".
        case NoSide: break;
    }
    return {};
}

QString IndexedVersionType::toString() const
{
    switch (type) {
        case VersionType::Release: return QStringLiteral("release");
        case VersionType::Beta: return QStringLiteral("beta");
        case VersionType::Alpha: return QStringLiteral("alpha");
        // Unlike a missing side, an unknown release type still yields a word; a
        // default-constructed record therefore reads "unknown".
        case VersionType::Unknown: break;
    }
    return QStringLiteral("unknown");
}

}  // namespace ModPlatform
