/*
 * Converts CurseForge JSON into IndexedPack and IndexedVersion records. A project object goes
 * through loadIndexedPack, which passes the same object on to loadURLs, while loadBody fetches the
 * description separately. Links and description together make up the extra data, and
 * extraDataLoaded is raised by whichever of loadURLs and loadBody finds the other's part already
 * filled. A list of file objects goes through loadIndexedPackVersions, which reads them one at a
 * time with loadIndexedPackVersion and stores the sorted result.
 */
#include "FlameMod.h"

#include <algorithm>

#include "core/FileSystem.h"
#include "core/Json.h"
#include "FlameAPI.h"

namespace {

const FlameAPI api;

QString withoutTrailingSlash(QString url)
{
    if (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// A number outside 1 to 6 becomes UNKNOWN instead of throwing, so an unfamiliar relation does not
// make the whole file unreadable.
ModPlatform::DependencyType dependencyType(int relationType)
{
    switch (relationType) {
        case 1: return ModPlatform::DependencyType::EMBEDDED;
        case 2: return ModPlatform::DependencyType::OPTIONAL;
        case 3: return ModPlatform::DependencyType::REQUIRED;
        case 4: return ModPlatform::DependencyType::TOOL;
        case 5: return ModPlatform::DependencyType::INCOMPATIBLE;
        case 6: return ModPlatform::DependencyType::INCLUDE;
        default: return ModPlatform::DependencyType::UNKNOWN;
    }
}

// Reads one "gameVersions" entry: a game version, a loader word or a side word.
void readGameVersionEntry(ModPlatform::IndexedVersion &version, const QString &entry)
{
    // The dot tells game versions from words: "1.20.1" is stored, while "Fabric" or "Client" falls
    // through to the lookups below. An entry without a dot that matches no word is dropped.
    if (!entry.isEmpty() && entry.contains(QLatin1Char('.')))
        version.mcVersion.append(entry);

    static const QHash<QString, ModPlatform::ModLoaderType> loaderWords = {
        {QStringLiteral("neoforge"), ModPlatform::NeoForge}, {QStringLiteral("forge"), ModPlatform::Forge},
        {QStringLiteral("cauldron"), ModPlatform::Cauldron}, {QStringLiteral("liteloader"), ModPlatform::LiteLoader},
        {QStringLiteral("fabric"), ModPlatform::Fabric},     {QStringLiteral("quilt"), ModPlatform::Quilt},
    };
    const QString word = entry.toLower();
    // Loaders are flags, so a file listing both "Forge" and "NeoForge" ends up with both bits set.
    if (const auto loader = loaderWords.constFind(word); loader != loaderWords.cend())
        version.loaders |= *loader;

    if (word == QLatin1String("client") || word == QLatin1String("server")) {
        const ModPlatform::Side side = ModPlatform::SideUtils::fromString(word);
        // The first side word sets the side and a different one widens it: "Client" then "Server"
        // gives UniversalSide. A repeated word changes nothing, and once universal the side stays
        // so.
        if (version.side == ModPlatform::NoSide)
            version.side = side;
        else if (version.side != side)
            version.side = ModPlatform::UniversalSide;
    }
}

}  // namespace

void FlameMod::loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj)
{
    pack.addonId = Json::requireIsType<int>(obj, QStringLiteral("id"));
    pack.provider = ModPlatform::ResourceProvider::FLAME;
    pack.name = Json::requireIsType<QString>(obj, QStringLiteral("name"));
    pack.slug = Json::requireIsType<QString>(obj, QStringLiteral("slug"));
    pack.websiteUrl = obj.value(QStringLiteral("links")).toObject().value(QStringLiteral("websiteUrl")).toString();
    pack.description = obj.value(QStringLiteral("summary")).toString();

    const QJsonObject logo = obj.value(QStringLiteral("logo")).toObject();
    pack.logoName = logo.value(QStringLiteral("title")).toString();
    pack.logoUrl = logo.value(QStringLiteral("thumbnailUrl")).toString();
    if (pack.logoUrl.isEmpty())
        pack.logoUrl = logo.value(QStringLiteral("url")).toString();

    const QJsonArray authors = obj.value(QStringLiteral("authors")).toArray();
    // Authors already in the pack are replaced only when the reply names some, so an empty or
    // missing list keeps them. Clearing first prevents duplicates when a pack is loaded again.
    if (!authors.isEmpty()) {
        pack.authors.clear();
        for (const QJsonValue &value : authors) {
            const QJsonObject author = Json::requireIsType<QJsonObject>(value, QStringLiteral("Value"));
            pack.authors.append({Json::requireIsType<QString>(author, QStringLiteral("name")),
                                 Json::requireIsType<QString>(author, QStringLiteral("url"))});
        }
    }
    // Reset before loadURLs, which raises it again if the pack still holds a description from an
    // earlier load. In the other order that result would be lost.
    pack.extraDataLoaded = false;
    loadURLs(pack, obj);
}

void FlameMod::loadURLs(ModPlatform::IndexedPack &pack, const QJsonObject &obj)
{
    const QJsonObject links = obj.value(QStringLiteral("links")).toObject();
    pack.extraData.issuesUrl = withoutTrailingSlash(links.value(QStringLiteral("issuesUrl")).toString());
    pack.extraData.sourceUrl = withoutTrailingSlash(links.value(QStringLiteral("sourceUrl")).toString());
    pack.extraData.wikiUrl = withoutTrailingSlash(links.value(QStringLiteral("wikiUrl")).toString());
    if (!pack.extraData.body.isEmpty())
        pack.extraDataLoaded = true;
}

void FlameMod::loadBody(ModPlatform::IndexedPack &pack)
{
    pack.extraData.body = api.getModDescription(pack.addonId.toInt());
    // Mirrors the check in loadURLs: a non-empty link shows that the links were read before the
    // description.
    if (!pack.extraData.issuesUrl.isEmpty() || !pack.extraData.sourceUrl.isEmpty() || !pack.extraData.wikiUrl.isEmpty())
        pack.extraDataLoaded = true;
}

void FlameMod::loadIndexedPackVersions(ModPlatform::IndexedPack &pack, const QJsonArray &files)
{
    QList<ModPlatform::IndexedVersion> versions;
    // An entry that is no object becomes an empty one, which then throws for its missing
    // "gameVersions". The changelog is turned off because it would cost a blocking request per
    // file.
    for (const QJsonValue &file : files)
        versions.append(loadIndexedPackVersion(file.toObject(), false));
    // Stable, so files with equal dates keep the order of the reply.
    std::stable_sort(versions.begin(), versions.end(),
                     [](const ModPlatform::IndexedVersion &a, const ModPlatform::IndexedVersion &b) { return a.date > b.date; });
    pack.versions = versions;
    pack.versionsLoaded = true;
}

ModPlatform::IndexedVersion FlameMod::loadIndexedPackVersion(const QJsonObject &obj, bool loadChangelog)
{
    const QJsonArray gameVersions = Json::requireIsType<QJsonArray>(obj, QStringLiteral("gameVersions"));

    ModPlatform::IndexedVersion version;
    for (const QJsonValue &entry : gameVersions)
        readGameVersionEntry(version, entry.toString());

    version.addonId = Json::requireIsType<int>(obj, QStringLiteral("modId"));
    version.fileId = Json::requireIsType<int>(obj, QStringLiteral("id"));
    version.date = Json::requireIsType<QString>(obj, QStringLiteral("fileDate"));
    version.version = Json::requireIsType<QString>(obj, QStringLiteral("displayName"));
    version.downloadUrl = obj.value(QStringLiteral("downloadUrl")).toString();
    version.fileName = FS::RemoveInvalidPathChars(Json::requireIsType<QString>(obj, QStringLiteral("fileName")));

    const int releaseType = Json::requireIsType<int>(obj, QStringLiteral("releaseType"));
    // Checked before the cast so that a number outside 0 to 3 keeps the record's default type
    // instead of becoming an invalid enum value.
    if (releaseType >= 0 && releaseType <= 3)
        version.version_type.type = ModPlatform::IndexedVersionType::VersionType(releaseType);

    // The first accepted hash in the reply wins, whatever the order of the accepted list: with
    // both kinds accepted, md5 followed by sha1 yields md5. If none is accepted, hash and
    // hash_type keep their defaults.
    const QStringList acceptedHashes = ModPlatform::ProviderCapabilities::hashType(ModPlatform::ResourceProvider::FLAME);
    for (const QJsonValue &value : obj.value(QStringLiteral("hashes")).toArray()) {
        const QJsonObject hash = value.toObject();
        // CurseForge numbers its algorithms: 1 sha1, 2 md5.
        const QString algorithm = hash.value(QStringLiteral("algo")).toInt(1) == 2 ? QStringLiteral("md5") : QStringLiteral("sha1");
        if (acceptedHashes.contains(algorithm)) {
            version.hash = Json::requireIsType<QString>(hash, QStringLiteral("value"));
            version.hash_type = algorithm;
            break;
        }
    }

    // A dependency without a project id or relation type throws, which discards the whole version
    // rather than just that dependency.
    for (const QJsonValue &value : obj.value(QStringLiteral("dependencies")).toArray()) {
        const QJsonObject dependency = value.toObject();
        ModPlatform::Dependency entry;
        entry.addonId = Json::requireIsType<int>(dependency, QStringLiteral("modId"));
        entry.type = dependencyType(Json::requireIsType<int>(dependency, QStringLiteral("relationType")));
        version.dependencies.append(entry);
    }

    // Needs addonId and fileId, so it has to come after both are read above.
    if (loadChangelog)
        version.changelog = api.getModFileChangelog(version.addonId.toInt(), version.fileId.toInt());
    return version;
}
