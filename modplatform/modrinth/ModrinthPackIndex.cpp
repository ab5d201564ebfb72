/*
 * Turns the JSON objects of Modrinth's API into the launcher's provider-neutral ModPlatform
 * records. A project is read in two stages that share one IndexedPack: loadIndexedPack() fills the
 * basic fields and marks the extra data as not loaded, and loadExtraPackData() adds the links and
 * the body and sets that mark. Versions are read on their own by loadIndexedPackVersion(), which
 * settles on one file of the version. Fields that must be there are read through
 * Json::requireIsType, while the others fall back to empty values.
 */
#include "ModrinthPackIndex.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

#include "core/FileSystem.h"
#include "core/Json.h"

Q_LOGGING_CATEGORY(modrinthReaderC, "launcher.modplatform.modrinth")

namespace {

// The public web site, where project and user pages live; not the API.
const QString siteUrl = QStringLiteral("https://modrinth.com");

// Takes off one slash at most; an empty address stays empty.
QString withoutTrailingSlash(QString url)
{
    if (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// Joins the known names into one set of flags. Other names are passed over, so "fabric" next to an
// unknown name gives just Fabric, and a list without known names gives an empty set.
ModPlatform::ModLoaderTypes loadersOf(const QJsonArray &names)
{
    ModPlatform::ModLoaderTypes loaders;
    for (const QJsonValue &value : names) {
        const QString name = value.toString();
        if (name == u"neoforge")
            loaders |= ModPlatform::NeoForge;
        else if (name == u"forge")
            loaders |= ModPlatform::Forge;
        else if (name == u"cauldron")
            loaders |= ModPlatform::Cauldron;
        else if (name == u"liteloader")
            loaders |= ModPlatform::LiteLoader;
        else if (name == u"fabric")
            loaders |= ModPlatform::Fabric;
        else if (name == u"quilt")
            loaders |= ModPlatform::Quilt;
    }
    return loaders;
}

// A type not listed here becomes UNKNOWN instead of an error, so a new kind of dependency does not
// stop the version from loading.
ModPlatform::DependencyType dependencyTypeOf(const QString &type)
{
    if (type == u"required")
        return ModPlatform::DependencyType::REQUIRED;
    if (type == u"optional")
        return ModPlatform::DependencyType::OPTIONAL;
    if (type == u"incompatible")
        return ModPlatform::DependencyType::INCOMPATIBLE;
    if (type == u"embedded")
        return ModPlatform::DependencyType::EMBEDDED;
    return ModPlatform::DependencyType::UNKNOWN;
}

// The file a version is downloaded as: the first whose name holds the filter, else the first
// primary one, else the last.
qsizetype chooseFile(const QJsonArray &files, const QString &fileNameFilter)
{
    qsizetype index = 0;
    // Stops short of the last file, which is the fallback and is not tested; a single file is
    // therefore chosen without looking at its fields. An empty list would give 0 too, so the
    // caller must rule that out first.
    for (; index < files.size() - 1; ++index) {
        const QJsonObject file = files.at(index).toObject();
        if (!fileNameFilter.isEmpty() && Json::requireIsType<QString>(file, QStringLiteral("filename")).contains(fileNameFilter))
            break;
        if (Json::requireIsType<bool>(file, QStringLiteral("primary")))
            break;
    }
    return index;
}

}  // namespace

namespace Modrinth {

// Any other value, the empty string of an absent field included, means no.
bool shouldDownloadOnSide(const QString &side)
{
    return side == u"required" || side == u"optional";
}

// "1.20-pre1" first becomes "1.20 Pre-Release 1", loses its hyphen in the general replacement and
// gets it back in the last step, ending as "1.20 Pre-Release 1". "1.19-rc1" becomes "1.19 rc1",
// and "1.20.1" stays as it is.
QString mapModrinthVersionToMC(const QString &version)
{
    QString mapped = version;
    const bool preRelease = mapped.contains(QStringLiteral("-pre"));
    if (preRelease)
        mapped.replace(QStringLiteral("-pre"), QStringLiteral(" Pre-Release "));
    mapped.replace(u'-', u' ');
    if (preRelease)
        mapped.replace(QStringLiteral(" Pre Release "), QStringLiteral(" Pre-Release "));
    return mapped;
}

void loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj)
{
    // Search hits name the project "project_id", project objects "id".
    pack.addonId = obj.value(QStringLiteral("project_id")).toString();
    // Only the fallback is mandatory: an object with neither key cannot be identified.
    if (pack.addonId.toString().isEmpty())
        pack.addonId = Json::requireIsType<QString>(obj, QStringLiteral("id"));

    pack.provider = ModPlatform::ResourceProvider::MODRINTH;
    pack.name = Json::requireIsType<QString>(obj, QStringLiteral("title"));
    pack.slug = obj.value(QStringLiteral("slug")).toString();
    // The page address is built from the slug, so without one it stays empty rather than pointing
    // to a page that names no project.
    pack.websiteUrl = pack.slug.isEmpty() ? QString() : siteUrl + QStringLiteral("/mod/") + pack.slug;
    pack.description = obj.value(QStringLiteral("description")).toString();
    pack.logoUrl = obj.value(QStringLiteral("icon_url")).toString();
    // The slug plus the extension of the icon's file name: slug "foo" with an icon "icon.png"
    // gives "foo.png". The name is taken from the parsed URL, so a query string does not end up in
    // the extension.
    pack.logoName = QStringLiteral("%1.%2").arg(pack.slug, QFileInfo(QUrl(pack.logoUrl).fileName()).suffix());

    // An object without an author leaves the authors already in `pack` as they are.
    if (obj.contains(QStringLiteral("author"))) {
        const QString author = obj.value(QStringLiteral("author")).toString();
        pack.authors = {{author, siteUrl + QStringLiteral("/user/") + author}};
    }

    const bool client = shouldDownloadOnSide(obj.value(QStringLiteral("client_side")).toString());
    const bool server = shouldDownloadOnSide(obj.value(QStringLiteral("server_side")).toString());
    // When neither side is supported, or neither is given, the side `pack` came with is kept.
    if (client && server)
        pack.side = ModPlatform::UniversalSide;
    else if (client)
        pack.side = ModPlatform::ClientSide;
    else if (server)
        pack.side = ModPlatform::ServerSide;

    // Tells callers that loadExtraPackData() has yet to run for this pack.
    pack.extraDataLoaded = false;
}

void loadExtraPackData(ModPlatform::IndexedPack &pack, const QJsonObject &obj)
{
    ModPlatform::ExtraPackData &extra = pack.extraData;
    extra.issuesUrl = withoutTrailingSlash(obj.value(QStringLiteral("issues_url")).toString());
    extra.sourceUrl = withoutTrailingSlash(obj.value(QStringLiteral("source_url")).toString());
    extra.wikiUrl = withoutTrailingSlash(obj.value(QStringLiteral("wiki_url")).toString());
    extra.discordUrl = withoutTrailingSlash(obj.value(QStringLiteral("discord_url")).toString());

    // The links are appended to those the pack already has, so this expects a pack whose extra
    // data has not been loaded yet. A missing list adds nothing.
    for (const QJsonValue &value : obj.value(QStringLiteral("donation_urls")).toArray()) {
        const QJsonObject link = Json::requireIsType<QJsonObject>(value);
        extra.donationLinks.append({link.value(QStringLiteral("id")).toString(), link.value(QStringLiteral("platform")).toString(),
                                    link.value(QStringLiteral("url")).toString()});
    }

    extra.status = obj.value(QStringLiteral("status")).toString();
    extra.body = obj.value(QStringLiteral("body")).toString().remove(QStringLiteral("<br>"));
    // Set last, after the other fields have been read.
    pack.extraDataLoaded = true;
}

// Gives back a default-constructed version when there are no game versions, no files or no URL for
// the chosen file, so callers must check the result before using it.
ModPlatform::IndexedVersion loadIndexedPackVersion(const QJsonObject &obj, const QString &preferredHashType, const QString &fileNameFilter)
{
    ModPlatform::IndexedVersion version;
    version.addonId = Json::requireIsType<QString>(obj, QStringLiteral("project_id"));
    version.fileId = Json::requireIsType<QString>(obj, QStringLiteral("id"));
    version.date = Json::requireIsType<QString>(obj, QStringLiteral("date_published"));

    const QJsonArray gameVersions = Json::requireIsType<QJsonArray>(obj, QStringLiteral("game_versions"));
    if (gameVersions.isEmpty())
        return {};
    // Both spellings, so that a lookup in either form finds the version.
    for (const QJsonValue &value : gameVersions) {
        const QString gameVersion = value.toString();
        version.mcVersion.append(mapModrinthVersionToMC(gameVersion));
        version.mcVersion.append(gameVersion);
    }

    version.loaders = loadersOf(Json::requireIsType<QJsonArray>(obj, QStringLiteral("loaders")));
    version.version = Json::requireIsType<QString>(obj, QStringLiteral("name"));
    version.version_number = Json::requireIsType<QString>(obj, QStringLiteral("version_number"));
    version.version_type = ModPlatform::IndexedVersionType::fromString(Json::requireIsType<QString>(obj, QStringLiteral("version_type")));
    if (obj.contains(QStringLiteral("changelog")))
        version.changelog = Json::requireIsType<QString>(obj, QStringLiteral("changelog"));

    // A dependency may lack the project or the version id, which then stays empty, but its type is
    // mandatory.
    for (const QJsonValue &value : obj.value(QStringLiteral("dependencies")).toArray()) {
        const QJsonObject dependency = value.toObject();
        version.dependencies.append({dependency.value(QStringLiteral("project_id")).toString(),
                                     dependencyTypeOf(Json::requireIsType<QString>(dependency, QStringLiteral("dependency_type"))),
                                     dependency.value(QStringLiteral("version_id")).toString()});
    }

    const QJsonArray files = Json::requireIsType<QJsonArray>(obj, QStringLiteral("files"));
    if (files.isEmpty()) {
        qCWarning(modrinthReaderC).noquote() << "Modrinth returned an unexpected empty list of files:"
                                             << QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Compact));
        return {};
    }

    // The list is known to have an entry by now, as chooseFile() needs.
    const QJsonObject file = files.at(chooseFile(files, fileNameFilter)).toObject();
    // Tested before the mandatory read below, so a file without an address gives an empty version
    // instead of an error.
    if (!file.contains(QStringLiteral("url")))
        return {};
    version.downloadUrl = Json::requireIsType<QString>(file, QStringLiteral("url"));
    // Slashes and ".." survive this; whoever saves the file checks for a plain name.
    version.fileName = FS::RemoveInvalidPathChars(Json::requireIsType<QString>(file, QStringLiteral("filename")), u'-');
    // A lone file counts as preferred even when it is not marked primary. Among several, one that
    // was chosen by its name or as the last is preferred only if it carries the mark.
    version.is_preferred = Json::requireIsType<bool>(file, QStringLiteral("primary")) || files.size() == 1;

    const QJsonObject hashes = Json::requireIsType<QJsonObject>(file, QStringLiteral("hashes"));
    if (hashes.contains(preferredHashType)) {
        version.hash = Json::requireIsType<QString>(hashes, preferredHashType);
        version.hash_type = preferredHashType;
    } else {
        // The first type in the provider's own order that the file has is taken. When none is
        // present, the hash and its type are left unset.
        for (const QString &type : ModPlatform::ProviderCapabilities::hashType(ModPlatform::ResourceProvider::MODRINTH)) {
            if (hashes.contains(type)) {
                version.hash = Json::requireIsType<QString>(hashes, type);
                version.hash_type = type;
                break;
            }
        }
    }
    return version;
}

}  // namespace Modrinth
