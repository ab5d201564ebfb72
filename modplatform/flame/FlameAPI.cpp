/*
 * Builds the addresses and JSON bodies of the CurseForge requests and turns the replies into the
 * launcher's own records. The URL builders only assemble text; the request makers return a job
 * with its reply buffer for the caller to start, while fetchDataText starts its job itself and
 * waits for it. Replies carry their payload in a "data" member, which is where resultArray,
 * readDataText and loadModCategories look. getLatestVersion makes no request: it picks from
 * versions that are already loaded. Nothing is kept between calls, so the methods need no
 * particular order.
 */
#include "FlameAPI.h"

#include <QDebug>
#include <QEventLoop>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QUrl>

#include <bit>

#include "core/Config.h"
#include "core/Json.h"
#include "FlameMod.h"

namespace {

Q_LOGGING_CATEGORY(flameApiLogC, "launcher.modplatform.flame")

// Minecraft on CurseForge.
constexpr int gameId = 432;

// The paths appended to this start with a slash, so the configured address is expected to end
// without one.
QString baseUrl()
{
    return BuildConfig.curseForgeApiUrl;
}

// Percent-encodes all but letters, digits and "-._~", so "a&b" becomes "a%26b". The result is
// plain ASCII, which is why fromLatin1 loses nothing.
QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Counts the set bits: Forge alone gives 1 and passes, Forge with Fabric gives 2 and an empty set
// gives 0, and both of those fail. The file addresses take one loader number, so their filter is
// sent only for a single bit.
bool isSingleLoader(ModPlatform::ModLoaderTypes loaders)
{
    return std::popcount(uint(loaders.toInt())) == 1;
}

}  // namespace

// The number of each entry goes out as sortField in getSearchURL, so it must stay the platform's
// number whatever its position in this list. Only the last text is translated.
QList<ResourceAPI::SortingMethod> FlameAPI::getSortingMethods() const
{
    return {
        {1, QStringLiteral("Featured"), QObject::tr("Sort by Featured")},
        {2, QStringLiteral("Popularity"), QObject::tr("Sort by Popularity")},
        {3, QStringLiteral("LastUpdated"), QObject::tr("Sort by Last Updated")},
        {4, QStringLiteral("Name"), QObject::tr("Sort by Name")},
        {5, QStringLiteral("Author"), QObject::tr("Sort by Author")},
        {6, QStringLiteral("TotalDownloads"), QObject::tr("Sort by Downloads")},
        {7, QStringLiteral("Category"), QObject::tr("Sort by Category")},
        {8, QStringLiteral("GameVersion"), QObject::tr("Sort by Game Version")},
    };
}

// Kinds without a case of their own, mods among them, fall to 6. The result goes into the search
// address and the category address alike, so a new kind without a case here would list mods in
// both.
int FlameAPI::getClassId(ModPlatform::ResourceType type)
{
    switch (type) {
        case ModPlatform::ResourceType::RESOURCE_PACK: return 12;
        case ModPlatform::ResourceType::SHADER_PACK: return 6552;
        case ModPlatform::ResourceType::MODPACK: return 4471;
        case ModPlatform::ResourceType::DATA_PACK: return 6945;
        default: return 6;
    }
}

// Takes one flag and not a combination: a value with two bits set matches no case and yields 0.
// Callers therefore test isSingleLoader first or walk the flags one at a time.
int FlameAPI::getMappedModLoader(ModPlatform::ModLoaderType loader)
{
    switch (loader) {
        case ModPlatform::NeoForge: return 6;
        case ModPlatform::Forge: return 1;
        case ModPlatform::Cauldron: return 2;
        case ModPlatform::LiteLoader: return 3;
        case ModPlatform::Fabric: return 4;
        case ModPlatform::Quilt: return 5;
        default: return 0;
    }
}

// The prefix already ends in "&" and the parts are joined by "&", so each part is written without
// a separator. An argument that is not given adds no part. Mods from offset 50 without filters
// give "/mods/search?gameId=432&classId=6&index=50&pageSize=25&sortOrder=desc".
std::optional<QString> FlameAPI::getSearchURL(const SearchArgs &args) const
{
    QStringList parts;
    parts.append(QStringLiteral("classId=%1").arg(getClassId(args.type)));
    // Counts entries and not pages: with 25 to a page, the third page starts at 50.
    parts.append(QStringLiteral("index=%1").arg(args.offset));
    parts.append(QStringLiteral("pageSize=25"));
    // Encoded, so that "&", "#" and "+" in what the player typed stay part of the text.
    if (args.search)
        parts.append(QStringLiteral("searchFilter=%1").arg(encoded(*args.search)));
    if (args.sorting)
        parts.append(QStringLiteral("sortField=%1").arg(args.sorting->index));
    parts.append(QStringLiteral("sortOrder=desc"));
    if (args.loaders) {
        // DataPack is a flag among the loaders but has no loader number. With its bit cleared, a
        // search for data packs alone leaves an empty set, and the loader filter is left out.
        const ModPlatform::ModLoaderTypes loaders = *args.loaders & ~ModPlatform::ModLoaderTypes(ModPlatform::DataPack);
        if (loaders) {
            QStringList numbers;
            // The numbers follow the order of this list and not that of the flags: Fabric with
            // NeoForge gives "modLoaderTypes=[6,4]".
            for (const ModPlatform::ModLoaderType loader : {ModPlatform::NeoForge, ModPlatform::Forge, ModPlatform::Fabric, ModPlatform::Quilt}) {
                if (loaders.testFlag(loader))
                    numbers.append(QString::number(getMappedModLoader(loader)));
            }
            parts.append(QStringLiteral("modLoaderTypes=[%1]").arg(numbers.join(QLatin1Char(','))));
        }
    }
    if (args.categoryIds && !args.categoryIds->isEmpty())
        parts.append(QStringLiteral("categoryIds=[%1]").arg(args.categoryIds->join(QLatin1Char(','))));
    // The parameter holds one game version, so further entries of the list have no effect.
    if (args.versions && !args.versions->isEmpty())
        parts.append(QStringLiteral("gameVersion=%1").arg(args.versions->first().toString()));
    return QStringLiteral("%1/mods/search?gameId=%2&").arg(baseUrl()).arg(gameId) + parts.join(QLatin1Char('&'));
}

// The id becomes a path segment: an unencoded "/" or "?" in it would change which address is
// asked.
std::optional<QString> FlameAPI::getInfoURL(const QString &id) const
{
    return QStringLiteral("%1/mods/%2").arg(baseUrl(), encoded(id));
}

// Asks for one page of up to 10000 files instead of walking through pages. Without a pack the
// project part of the path stays empty, so args.pack has to be set for a usable address.
std::optional<QString> FlameAPI::getVersionsURL(const VersionSearchArgs &args) const
{
    QString url = QStringLiteral("%1/mods/%2/files?pageSize=10000").arg(baseUrl(), args.pack ? encoded(args.pack->addonId.toString()) : QString());
    if (args.mcVersions && !args.mcVersions->isEmpty())
        url += QStringLiteral("&gameVersion=%1").arg(args.mcVersions->first().toString());
    // For several loaders no filter is sent, so the reply also holds files for other loaders and
    // the caller has to choose among them, as getLatestVersion does. DataPack is a single bit too,
    // but would be sent as loader number 0, hence its own test.
    if (args.loaders && *args.loaders != ModPlatform::DataPack && isSingleLoader(*args.loaders))
        url += QStringLiteral("&modLoaderType=%1").arg(getMappedModLoader(ModPlatform::ModLoaderType(args.loaders->toInt())));
    return url;
}

// Uses the same endpoint as getVersionsURL, but the game version is a fixed part of the address
// here instead of an option.
std::optional<QString> FlameAPI::getDependencyURL(const DependencySearchArgs &args) const
{
    QString url = QStringLiteral("%1/mods/%2/files?pageSize=10000&gameVersion=%3")
                      .arg(baseUrl(), args.dependency.addonId.toString(), args.mcVersion.toString());
    if (args.loader && isSingleLoader(args.loader))
        url += QStringLiteral("&modLoaderType=%1").arg(getMappedModLoader(ModPlatform::ModLoaderType(args.loader.toInt())));
    return url;
}

void FlameAPI::loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const
{
    FlameMod::loadIndexedPack(pack, obj);
}

// Kinds other than texture packs are returned as read. For a texture pack, one listed game version
// at or below the limit is enough: a file for 1.5.2 and 1.7 is kept, one for 1.7 and 1.8 becomes
// the empty value.
ModPlatform::IndexedVersion FlameAPI::loadVersion(const QJsonObject &obj, ModPlatform::ResourceType type) const
{
    ModPlatform::IndexedVersion version = FlameMod::loadIndexedPackVersion(obj, false);
    if (type != ModPlatform::ResourceType::TEXTURE_PACK)
        return version;
    // Texture packs gave way to resource packs in 1.6.
    static const Version lastTexturePackVersion(QStringLiteral("1.6"));
    for (const QString &mcVersion : version.mcVersion) {
        if (Version(mcVersion) <= lastTexturePackVersion)
            return version;
    }
    return {};
}

// Qt's JSON accessors give empty values for a missing member or a wrong type, so a reply without a
// "data" array looks like a search without results and raises no error.
QJsonArray FlameAPI::resultArray(const QJsonDocument &document) const
{
    return document.object().value(QStringLiteral("data")).toArray();
}

void FlameAPI::loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &) const
{
    FlameMod::loadBody(pack);
}

ResourceAPI::Request FlameAPI::matchFingerprints(const QList<uint> &fingerprints) const
{
    QJsonArray array;
    // Fingerprints use the full unsigned range. As texts, values above 2147483647, such as
    // 4000000000, go out unchanged, where a signed int would turn them negative.
    for (const uint fingerprint : fingerprints)
        array.append(QString::number(fingerprint));
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("fingerprints"), array}}).toJson();
    return makePostRequest(QStringLiteral("Flame::MatchFingerprints"), baseUrl() + QStringLiteral("/fingerprints"), body);
}

// Shared by getProjects and getFiles, which differ only in job name, path and key. An empty list
// is still posted, as an empty array.
ResourceAPI::Request FlameAPI::postIdList(const QString &jobName, const QString &path, const QString &key, const QStringList &ids)
{
    QJsonArray array;
    for (const QString &id : ids)
        array.append(id);
    const QByteArray body = QJsonDocument(QJsonObject{{key, array}}).toJson();
    Request request = makePostRequest(jobName, baseUrl() + path, body);
    // The job can be null, so it is tested before connecting. The handler holds its own copy of
    // the body because it runs after this method has returned, and with the job as context the
    // connection ends together with the job.
    if (request.first)
        QObject::connect(request.first.get(), &Task::failed, request.first.get(), [body] { qCDebug(flameApiLogC) << body; });
    return request;
}

ResourceAPI::Request FlameAPI::getProjects(const QStringList &addonIds) const
{
    return postIdList(QStringLiteral("Flame::GetProjects"), QStringLiteral("/mods"), QStringLiteral("modIds"), addonIds);
}

ResourceAPI::Request FlameAPI::getFiles(const QStringList &fileIds) const
{
    return postIdList(QStringLiteral("Flame::GetFiles"), QStringLiteral("/mods/files"), QStringLiteral("fileIds"), fileIds);
}

// Both ids go into the path as they are, unlike in getInfoURL, so callers pass plain numeric ids.
ResourceAPI::Request FlameAPI::getFile(const QString &addonId, const QString &fileId) const
{
    Request request = makeGetRequest(QStringLiteral("Flame::GetFile"), QStringLiteral("%1/mods/%2/files/%3").arg(baseUrl(), addonId, fileId));
    if (request.first) {
        QObject::connect(request.first.get(), &Task::failed, request.first.get(),
                         [addonId, fileId] { qCDebug(flameApiLogC) << "Flame API file failure" << addonId << fileId; });
    }
    return request;
}

// Categories are listed per class, so a kind that getClassId does not tell apart gets the mod
// categories.
ResourceAPI::Request FlameAPI::getCategories(ModPlatform::ResourceType type)
{
    Request request = makeGetRequest(QStringLiteral("Flame::GetCategories"),
                                     QStringLiteral("%1/categories?gameId=%2&classId=%3").arg(baseUrl()).arg(gameId).arg(getClassId(type)));
    if (request.first) {
        QObject::connect(request.first.get(), &Task::failed, request.first.get(),
                         [](const QString &reason) { qCDebug(flameApiLogC) << "Flame failed to get categories:" << reason; });
    }
    return request;
}

ResourceAPI::Request FlameAPI::getModCategories()
{
    return getCategories(ModPlatform::ResourceType::MOD);
}

// Entries are read in order up to the first one without a number as id or a text as name: when the
// third is malformed, the first two are returned and the rest is dropped.
QList<ModPlatform::Category> FlameAPI::loadModCategories(const QByteArray &reply)
{
    QList<ModPlatform::Category> categories;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(flameApiLogC) << "Error while parsing JSON response from categories at" << error.offset << "reason:" << error.errorString();
        qCWarning(flameApiLogC) << reply;
        return categories;
    }
    try {
        const QJsonArray data = Json::requireIsType<QJsonArray>(Json::requireObject(document, QStringLiteral("Document")), QStringLiteral("data"));
        for (const QJsonValue &value : data) {
            const QJsonObject category = Json::requireIsType<QJsonObject>(value, QStringLiteral("Value"));
            const int id = Json::requireIsType<int>(category, QStringLiteral("id"));
            const QString name = Json::requireIsType<QString>(category, QStringLiteral("name"));
            // Stored as text, the form in which getSearchURL joins category ids into its address.
            categories.append({name, QString::number(id)});
        }
    } catch (const Json::JsonException &e) {
        qCCritical(flameApiLogC) << e.cause();
        qCDebug(flameApiLogC) << document;
    }
    return categories;
}

// Waits for a GET whose reply holds its text under "data"; `jobName` also names it in the log.
QString FlameAPI::fetchDataText(const QString &jobName, const QString &url)
{
    QString result;
    auto [job, response] = makeGetRequest(jobName, url);
    if (!job)
        return result;

    QEventLoop loop;
    // The handler writes into a local variable by reference. That holds because this frame stays
    // on the stack until the job has finished.
    QObject::connect(job.get(), &Task::succeeded, job.get(),
                     [&result, response = response, jobName] { result = readDataText(*response, jobName); });
    QObject::connect(job.get(), &Task::finished, &loop, &QEventLoop::quit);
    job->start();
    // A job that ends within start() has sent its quit to a loop that was not running yet, where
    // it has no effect. Entering the loop after that would wait without end.
    if (job->isRunning())
        loop.exec();
    return result;
}

QString FlameAPI::getModFileChangelog(int addonId, int fileId) const
{
    return fetchDataText(QStringLiteral("Flame::FileChangelog"), QStringLiteral("%1/mods/%2/files/%3/changelog").arg(baseUrl()).arg(addonId).arg(fileId));
}

// Valid JSON whose "data" is missing or no text also gives the empty text, but without a warning.
QString FlameAPI::readDataText(const QByteArray &reply, const QString &jobName)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(flameApiLogC).noquote() << "Error while parsing JSON response from" << jobName << "at" << error.offset
                                          << "reason:" << error.errorString();
        qCWarning(flameApiLogC) << reply;
        return {};
    }
    return document.object().value(QStringLiteral("data")).toString();
}

// Same address and job name as in getModDescription, which waits for the reply itself; a change to
// one belongs in both.
ResourceAPI::Request FlameAPI::getDescription(int addonId)
{
    return makeGetRequest(QStringLiteral("Flame::ModDescription"), QStringLiteral("%1/mods/%2/description").arg(baseUrl()).arg(addonId));
}

QString FlameAPI::getModDescription(int addonId) const
{
    return fetchDataText(QStringLiteral("Flame::ModDescription"), QStringLiteral("%1/mods/%2/description").arg(baseUrl()).arg(addonId));
}

// With checkLoaders the versions are first reduced to the newest one for each loader, then the
// loaders are tried in order of preference. An older file for a preferred loader therefore beats a
// newer one for a later loader: with Fabric before Quilt, a Fabric file from May wins over a Quilt
// file from June. Dates are compared as text, which needs one format that sorts by time, such as
// 2024-05-01.
std::optional<ModPlatform::IndexedVersion> FlameAPI::getLatestVersion(const QList<ModPlatform::IndexedVersion> &versions,
                                                                     const QList<ModPlatform::ModLoaderType> &instanceLoaders,
                                                                     ModPlatform::ModLoaderTypes fallback, bool checkLoaders)
{
    // Newer is a strictly greater date text, so among equal dates the first one met stays.
    const auto newer = [](const ModPlatform::IndexedVersion &a, const ModPlatform::IndexedVersion &b) { return a.date > b.date; };

    if (!checkLoaders) {
        std::optional<ModPlatform::IndexedVersion> newest;
        for (const ModPlatform::IndexedVersion &version : versions) {
            if (!newest || newer(version, *newest))
                newest = version;
        }
        return newest;
    }

    // Map key for files that name no loader. It cannot collide with a loader, as each loader flag
    // has a bit set.
    constexpr int noLoader = 0;
    QHash<int, ModPlatform::IndexedVersion> best;
    for (const ModPlatform::IndexedVersion &version : versions) {
        QList<int> kinds;
        for (const ModPlatform::ModLoaderType loader : ModPlatform::modLoaderTypesToList(version.loaders))
            kinds.append(loader);
        if (kinds.isEmpty())
            kinds.append(noLoader);
        // A file for several loaders is entered under each of them, so one file can be the newest
        // for both Fabric and Quilt.
        for (const int kind : kinds) {
            auto entry = best.find(kind);
            if (entry == best.end())
                best.insert(kind, version);
            else if (newer(version, *entry))
                *entry = version;
        }
    }

    // The order of this list is the order of preference. A loader that comes from both sources
    // appears twice, which is harmless: if its first turn found nothing, the second finds nothing
    // either.
    QList<int> candidates;
    for (const ModPlatform::ModLoaderType loader : instanceLoaders)
        candidates.append(loader);
    for (const ModPlatform::ModLoaderType loader : ModPlatform::modLoaderTypesToList(fallback))
        candidates.append(loader);
    candidates.append(noLoader);

    for (const int kind : candidates) {
        const auto entry = best.constFind(kind);
        if (entry == best.cend())
            continue;
        // A loader-less file newer than the loader's own counts only where the project has
        // nothing else to tell the two apart by.
        const auto loaderless = best.constFind(noLoader);
        // A size of 2 means that the map holds this loader and the loader-less entry and nothing
        // else. Fabric from May beside a loader-less file from June then gives the June file; with
        // a Forge entry as well the size is 3, and the May file for Fabric stays.
        if (kind != noLoader && loaderless != best.cend() && best.size() == 2 && newer(*loaderless, *entry))
            return *loaderless;
        return *entry;
    }
    return std::nullopt;
}
