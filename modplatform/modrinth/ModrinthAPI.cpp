/*
 * Builds the addresses and JSON bodies of Modrinth requests and passes the JSON of replies on to
 * the Modrinth parsers. Lookups by hash, by project ids and of categories come back as requests,
 * while search, project info, version lists and dependencies yield only an address. The helpers at
 * the top quote values and join them into the bracketed lists these addresses carry. Loader
 * filters go through getModLoaderStrings(), which acceptsModLoaders() uses as well, so the check
 * and the requests agree on which loaders Modrinth knows. Nothing is kept between calls.
 */
#include "ModrinthAPI.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

#include "core/Config.h"
#include "core/Json.h"
#include "core/Task.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"

Q_LOGGING_CATEGORY(modrinthApiC, "launcher.modplatform.modrinth")

namespace {

// The loaders Modrinth is asked about, in the order their names are sent.
constexpr ModPlatform::ModLoaderType modrinthLoaders[] = {
    ModPlatform::NeoForge, ModPlatform::Forge,  ModPlatform::Fabric,       ModPlatform::Quilt,   ModPlatform::LiteLoader, ModPlatform::DataPack,
    ModPlatform::Babric,   ModPlatform::BTA,    ModPlatform::LegacyFabric, ModPlatform::Ornithe, ModPlatform::Rift,
};

// Nothing is escaped, so the text must not contain a quote or a backslash itself.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// This is the inside of a JSON array, to which the callers add the brackets: a and b give "a","b".
// An empty list gives an empty text, which becomes [] there.
QString quotedList(const QStringList &texts)
{
    QStringList quotedTexts;
    for (const QString &text : texts)
        quotedTexts.append(quoted(text));
    return quotedTexts.join(u',');
}

// One facet group: its facets quoted, between brackets.
QString facetGroup(const QStringList &facets)
{
    return u'[' + quotedList(facets) + u']';
}

// The prefix has to be added before the quoting, because a facet is one quoted text of key and
// value, such as "versions:1.20".
QStringList prefixed(const QString &prefix, const QStringList &texts)
{
    QStringList result;
    for (const QString &text : texts)
        result.append(prefix + text);
    return result;
}

QString trueOrFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QByteArray indented(const QJsonObject &body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Indented);
}

// Order and duplicates are kept; only the spelling of each version is mapped to the one Modrinth
// uses.
QStringList modrinthGameVersions(const QList<Version> &versions)
{
    QStringList texts;
    for (const Version &version : versions)
        texts.append(ResourceAPI::mapMCVersionToModrinth(version));
    return texts;
}

// The filters of an update lookup; an empty list leaves its key out.
void writeUpdateFilters(QJsonObject &body, const std::optional<QList<Version>> &mcVersions,
                        const std::optional<ModPlatform::ModLoaderTypes> &loaders)
{
    // An absent value means the lookup is not narrowed, so the key is not written at all.
    if (loaders)
        Json::writeStringList(body, QStringLiteral("loaders"), ModrinthAPI::getModLoaderStrings(*loaders));
    if (mcVersions)
        Json::writeStringList(body, QStringLiteral("game_versions"), modrinthGameVersions(*mcVersions));
}

}  // namespace

QList<ResourceAPI::SortingMethod> ModrinthAPI::getSortingMethods() const
{
    // The untranslated names are sent as the "index" parameter of a search, so they must stay
    // exactly as Modrinth spells them. Only the last text of each entry is for the player.
    return {
        {1, QStringLiteral("relevance"), QCoreApplication::translate("ModrinthAPI", "Sort by Relevance")},
        {2, QStringLiteral("downloads"), QCoreApplication::translate("ModrinthAPI", "Sort by Downloads")},
        {3, QStringLiteral("follows"), QCoreApplication::translate("ModrinthAPI", "Sort by Follows")},
        {4, QStringLiteral("newest"), QCoreApplication::translate("ModrinthAPI", "Sort by Newest")},
        {5, QStringLiteral("updated"), QCoreApplication::translate("ModrinthAPI", "Sort by Last Updated")},
    };
}

ModrinthAPI::Request ModrinthAPI::getProjects(const QStringList &addonIds) const
{
    // All ids travel in the address as one array, a and b giving ids=["a","b"], so the address
    // grows with the list.
    return makeGetRequest(QStringLiteral("Modrinth::GetProjects"),
                          BuildConfig.modrinthApiUrl + QStringLiteral("/projects?ids=[") + quotedList(addonIds) + u']');
}

ModrinthAPI::Request ModrinthAPI::currentVersion(const QString &hash, const QString &hashFormat) const
{
    return makeGetRequest(QStringLiteral("Modrinth::GetCurrentVersion"),
                          QStringLiteral("%1/version_file/%2?algorithm=%3").arg(BuildConfig.modrinthApiUrl, hash, hashFormat));
}

ModrinthAPI::Request ModrinthAPI::currentVersions(const QStringList &hashes, const QString &hashFormat) const
{
    // The hashes go into a POST body instead of the address, so a long list does not make the
    // address longer.
    QJsonObject body;
    Json::writeStringList(body, QStringLiteral("hashes"), hashes);
    Json::writeString(body, QStringLiteral("algorithm"), hashFormat);
    // No retry prompt: its callers report a failure themselves.
    return makePostRequest(QStringLiteral("Modrinth::GetCurrentVersions"), BuildConfig.modrinthApiUrl + QStringLiteral("/version_files"),
                           indented(body), false);
}

ModrinthAPI::Request ModrinthAPI::latestVersion(const QString &hash, const QString &hashFormat,
                                                const std::optional<QList<Version>> &mcVersions,
                                                const std::optional<ModPlatform::ModLoaderTypes> &loaders) const
{
    // The hash and its algorithm stand in the address here, and the body carries the filters
    // alone. In latestVersions() the body carries all of them.
    QJsonObject body;
    writeUpdateFilters(body, mcVersions, loaders);
    return makePostRequest(QStringLiteral("Modrinth::GetLatestVersion"),
                           QStringLiteral("%1/version_file/%2/update?algorithm=%3").arg(BuildConfig.modrinthApiUrl, hash, hashFormat),
                           indented(body));
}

ModrinthAPI::Request ModrinthAPI::latestVersions(const QStringList &hashes, const QString &hashFormat,
                                                 const std::optional<QList<Version>> &mcVersions,
                                                 const std::optional<ModPlatform::ModLoaderTypes> &loaders) const
{
    // One algorithm and one set of filters apply to all the hashes. ModrinthCheckUpdate therefore
    // calls this once for each loader it tries, and finds each file's entry in the reply by its
    // hash.
    QJsonObject body;
    Json::writeStringList(body, QStringLiteral("hashes"), hashes);
    Json::writeString(body, QStringLiteral("algorithm"), hashFormat);
    writeUpdateFilters(body, mcVersions, loaders);
    return makePostRequest(QStringLiteral("Modrinth::GetLatestVersions"),
                           BuildConfig.modrinthApiUrl + QStringLiteral("/version_files/update"), indented(body));
}

ModrinthAPI::Request ModrinthAPI::getModCategories()
{
    Request request =
        makeGetRequest(QStringLiteral("Modrinth::GetCategories"), BuildConfig.modrinthApiUrl + QStringLiteral("/tag/category"));
    if (request.first) {
        // The job is both sender and context, so the connection ends with the job and this static
        // method needs no object of its own. The handler only logs; a caller that must react to a
        // failure connects to the job itself.
        QObject::connect(request.first.get(), &Task::failed, request.first.get(),
                         [](const QString &reason) { qCDebug(modrinthApiC) << "Modrinth failed to get categories:" << reason; });
    }
    return request;
}

QList<ModPlatform::Category> ModrinthAPI::loadCategories(const QByteArray &response, const QString &projectType)
{
    QList<ModPlatform::Category> categories;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(response, &error);
    // A reply that is not JSON gives an empty list, and the raw reply goes to the log for
    // diagnosis.
    if (error.error != QJsonParseError::NoError) {
        qCWarning(modrinthApiC) << "Error while parsing JSON response from categories at" << error.offset << "reason:" << error.errorString();
        qCWarning(modrinthApiC) << response;
        return categories;
    }
    try {
        for (const QJsonValue &value : Json::requireArray(document)) {
            const QJsonObject entry = Json::requireIsType<QJsonObject>(value);
            // The name is read before the type is compared, so an entry of another project type
            // without a name also stops the reading. A missing project type reads as empty text
            // and just does not match "mod".
            const QString name = Json::requireIsType<QString>(entry, QStringLiteral("name"));
            if (entry.value(QStringLiteral("project_type")).toString() == projectType)
                categories.append({name, name});
        }
    } catch (const Json::JsonException &e) {
        qCCritical(modrinthApiC) << e.cause();
        qCDebug(modrinthApiC) << document;
    }
    return categories;
}

QList<ModPlatform::Category> ModrinthAPI::loadModCategories(const QByteArray &response)
{
    return loadCategories(response, QStringLiteral("mod"));
}

bool ModrinthAPI::acceptsModLoaders(ModPlatform::ModLoaderTypes loaders)
{
    // An empty set gives false as well, which is why getSearchURL() first tests that the set holds
    // a loader.
    return !getModLoaderStrings(loaders).isEmpty();
}

QStringList ModrinthAPI::getModLoaderStrings(ModPlatform::ModLoaderTypes loaders)
{
    QStringList names;
    // Walking the table instead of the set keeps the order fixed: Fabric comes before Quilt
    // however the set was put together. A loader that is not in the table is left out without a
    // message, so a new one has to be added there to reach any request.
    for (const ModPlatform::ModLoaderType loader : modrinthLoaders) {
        if (loaders & loader)
            names.append(ModPlatform::getModLoaderAsString(loader));
    }
    return names;
}

QString ModrinthAPI::resourceTypeParameter(ModPlatform::ResourceType type)
{
    // These are the API's project types, not folder names: a shader pack is "shader" here but
    // "shaderpacks" in PackFiles::folderForKind().
    switch (type) {
        case ModPlatform::ResourceType::MOD: return QStringLiteral("mod");
        case ModPlatform::ResourceType::RESOURCE_PACK: return QStringLiteral("resourcepack");
        case ModPlatform::ResourceType::SHADER_PACK: return QStringLiteral("shader");
        case ModPlatform::ResourceType::MODPACK: return QStringLiteral("modpack");
        case ModPlatform::ResourceType::DATA_PACK: return QStringLiteral("datapack");
        default: break;
    }
    qCWarning(modrinthApiC) << "Invalid resource type for Modrinth API!";
    return {};
}

QString ModrinthAPI::createFacets(const ResourceAPI::SearchArgs &args)
{
    // Modrinth treats the facets within a group as alternatives and requires every group to match.
    // A search for open source mods with no other filter gives
    // [["open_source:true"],["project_type:mod"]].
    QStringList groups;
    if (args.loaders && *args.loaders)
        groups.append(facetGroup(prefixed(QStringLiteral("categories:"), getModLoaderStrings(*args.loaders))));
    if (args.versions && !args.versions->empty())
        groups.append(facetGroup(prefixed(QStringLiteral("versions:"), modrinthGameVersions(*args.versions))));
    if (args.side) {
        // Each side takes two groups, one for each end. A client-side project must be required or
        // optional on the client and must not be required on the server; the server side mirrors
        // this. A universal one must be required on both, so a project that is optional on either
        // end is not found.
        switch (*args.side) {
            case ModPlatform::ClientSide:
                groups.append(facetGroup({QStringLiteral("client_side:required"), QStringLiteral("client_side:optional")}));
                groups.append(facetGroup({QStringLiteral("server_side:optional"), QStringLiteral("server_side:unsupported")}));
                break;
            case ModPlatform::ServerSide:
                groups.append(facetGroup({QStringLiteral("server_side:required"), QStringLiteral("server_side:optional")}));
                groups.append(facetGroup({QStringLiteral("client_side:optional"), QStringLiteral("client_side:unsupported")}));
                break;
            case ModPlatform::UniversalSide:
                groups.append(facetGroup({QStringLiteral("client_side:required")}));
                groups.append(facetGroup({QStringLiteral("server_side:required")}));
                break;
            default: break;
        }
    }
    // Categories share their prefix with the loaders but get a group of their own. In the loaders'
    // group they would be alternatives to the loaders, and a project of the right category for the
    // wrong loader would match.
    if (args.categoryIds && !args.categoryIds->isEmpty())
        groups.append(facetGroup(prefixed(QStringLiteral("categories:"), *args.categoryIds)));
    if (args.openSource)
        groups.append(facetGroup({QStringLiteral("open_source:true")}));
    // This group is added whatever the arguments hold, so the outer array is never empty.
    groups.append(facetGroup({QStringLiteral("project_type:") + resourceTypeParameter(args.type)}));
    return u'[' + groups.join(u',') + u']';
}

std::optional<QString> ModrinthAPI::getSearchURL(const ResourceAPI::SearchArgs &args) const
{
    // An empty set means no loader filter and passes. A set with only unknown loaders, such as
    // Cauldron alone, would leave an empty facet group, so there is no address for it. With
    // Cauldron and Forge the search goes on for Forge.
    if (args.loaders && *args.loaders && !acceptsModLoaders(*args.loaders)) {
        qCWarning(modrinthApiC) << "Modrinth - or our interface - does not support any the provided mod loaders!";
        return std::nullopt;
    }
    // A page holds 25 results, so an offset of 50 starts the third page.
    QStringList parts{QStringLiteral("offset=%1").arg(args.offset), QStringLiteral("limit=25")};
    // Encoded, so that "&", "#" and "+" in what the player typed stay part of the text.
    if (args.search)
        parts.append(QStringLiteral("query=") + QString::fromLatin1(QUrl::toPercentEncoding(*args.search)));
    if (args.sorting)
        parts.append(QStringLiteral("index=") + args.sorting->name);
    parts.append(QStringLiteral("facets=") + createFacets(args));
    return BuildConfig.modrinthApiUrl + QStringLiteral("/search?") + parts.join(u'&');
}

std::optional<QString> ModrinthAPI::getInfoURL(const QString &id) const
{
    // An id typed by the player or read from a metadata file is one path segment, whatever it holds.
    return BuildConfig.modrinthApiUrl + QStringLiteral("/project/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

std::optional<QString> ModrinthAPI::getVersionsURL(const ResourceAPI::VersionSearchArgs &args) const
{
    // The two filters are written only when given, but the changelog switch is there in every
    // case, so the query is never empty.
    QStringList parts;
    if (args.mcVersions)
        parts.append(QStringLiteral("game_versions=[%1]").arg(getGameVersionsString(*args.mcVersions)));
    if (args.loaders)
        parts.append(QStringLiteral("loaders=[%1]").arg(quotedList(getModLoaderStrings(*args.loaders))));
    parts.append(QStringLiteral("include_changelog=") + trueOrFalse(args.includeChangelog));
    // An encoded id can contain sequences such as %2F, in which a further arg() call would see the
    // place marker %2. Filling in all three values with one call leaves them untouched.
    return QStringLiteral("%1/project/%2/version?%3").arg(BuildConfig.modrinthApiUrl, QString::fromLatin1(QUrl::toPercentEncoding(args.pack->addonId.toString())),
                                                             parts.join(u'&'));
}

std::optional<QString> ModrinthAPI::getDependencyURL(const ResourceAPI::DependencySearchArgs &args) const
{
    // A dependency fixed to one version is fetched directly, whatever the game version and loader.
    // Modrinth answers this address with a single version object, while the project address below
    // gives an array.
    if (!args.dependency.version.isEmpty())
        return BuildConfig.modrinthApiUrl + QStringLiteral("/version/") + args.dependency.version;
    return BuildConfig.modrinthApiUrl + QStringLiteral("/project/") + args.dependency.addonId.toString() +
           QStringLiteral("/version?game_versions=[") + quoted(mapMCVersionToModrinth(args.mcVersion)) + QStringLiteral("]&loaders=[") +
           quotedList(getModLoaderStrings(args.loader)) + QStringLiteral("]&include_changelog=") + trueOrFalse(args.includeChangelog);
}

void ModrinthAPI::loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const
{
    Modrinth::loadIndexedPack(pack, obj);
}

ModPlatform::IndexedVersion ModrinthAPI::loadVersion(const QJsonObject &obj, ModPlatform::ResourceType) const
{
    // The hash type is fixed to sha512 here, whereas ModrinthCheckUpdate passes the type its own
    // hashes have.
    return Modrinth::loadIndexedPackVersion(obj, QStringLiteral("sha512"), QString());
}

QJsonArray ModrinthAPI::resultArray(const QJsonDocument &document) const
{
    // A reply that is no object, or has no "hits", gives an empty array instead of an error.
    return document.object().value(QStringLiteral("hits")).toArray();
}

void ModrinthAPI::loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const
{
    Modrinth::loadExtraPackData(pack, obj);
}
