/*
 * Finds newer Modrinth versions of resources by the hashes of their files. executeTask() fills
 * m_mappings, from hash to resource, and then checkNextLoader() and getUpdateModsForLoader() send
 * one request after another, going through the loaders in order. checkVersionsResponse() takes
 * each resource with a usable answer out of m_mappings, so later requests ask only about the rest.
 * The check succeeds once the map is empty or the loaders run out, and what is left by then is
 * reported through checkFailed().
 */
#include "ModrinthCheckUpdate.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include "content/Resource.h"
#include "core/ConcurrentTask.h"
#include "core/Json.h"
#include "modindex/Hashing.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"

namespace {

ModrinthAPI &api()
{
    static ModrinthAPI modrinth;
    return modrinth;
}

}  // namespace

ModrinthCheckUpdate::ModrinthCheckUpdate(QList<Resource *> &resources, QList<Version> &gameVersions,
                                         QList<ModPlatform::ModLoaderType> loadersList, ResourceFolderModel *resourceModel)
    : CheckUpdateTask(resources, gameVersions, std::move(loadersList), resourceModel)
    , m_hashType(ModPlatform::ProviderCapabilities::hashType(ModPlatform::ResourceProvider::MODRINTH).first())
{
    // The list must stay empty in this case, since checkNextLoader() takes that as the sign to ask
    // once without a loader.
    if (m_loadersList.isEmpty())
        return;
    // Entries from this index on come from the resources' metadata, not from the caller. With
    // Fabric given and a mod that names Fabric and Quilt, the list becomes Fabric, Quilt and the
    // size kept here is 1. Every resource must have metadata.
    m_initialSize = int(m_loadersList.size());
    ModPlatform::ModLoaderTypes further;
    for (const Resource *resource : std::as_const(m_resources))
        further |= resource->metadata()->loaders;
    for (ModPlatform::ModLoaderType own : std::as_const(m_loadersList))
        further &= ~ModPlatform::ModLoaderTypes(own);
    m_loadersList.append(ModPlatform::modLoaderTypesToList(further));
}

bool ModrinthCheckUpdate::abort()
{
    if (m_job)
        return m_job->abort();
    return true;
}

void ModrinthCheckUpdate::executeTask()
{
    setStatus(tr("Preparing resources for Modrinth..."));
    // Each loader takes two steps, request and reply, and one is added: two loaders make 5.
    // Without loaders there is a single request, hence 3.
    setProgress(0, m_loadersList.isEmpty() ? 3 : m_loadersList.size() * 2 + 1);

    auto hashing = makeShared<ConcurrentTask>(QStringLiteral("MakeModrinthHashesTask"), PlatformTasks::concurrentTasks());
    bool startHashing = false;
    for (Resource *resource : std::as_const(m_resources)) {
        const auto metadata = resource->metadata();
        // A stored hash of the right type is used as it is, without reading the file.
        if (metadata->hash_format == m_hashType) {
            m_mappings.insert(metadata->hash, resource);
            continue;
        }
        auto hasher = Hashing::createHasher(resource->fileInfo().absoluteFilePath(), ModPlatform::ResourceProvider::MODRINTH);
        // The direct connection stores the hash while the hasher is still emitting, so the entry
        // is in the map before the hasher goes on.
        connect(hasher.get(), &Hashing::Hasher::resultsReady, hasher.get(),
                [this, resource](QString hash) { m_mappings.insert(hash, resource); }, Qt::DirectConnection);
        // This resource alone cannot be checked; the others go on.
        connect(hasher.get(), &Task::failed, hasher.get(),
                [this, resource] { emit checkFailed(resource, QStringLiteral("Failed to generate hash")); },
                Qt::DirectConnection);
        hashing->addTask(hasher);
        startHashing = true;
    }

    if (startHashing) {
        // The lookups wait for finished, not succeeded, so one file that cannot be hashed does not
        // hold up the others.
        connect(hashing.get(), &Task::finished, this, &ModrinthCheckUpdate::checkNextLoader);
        m_job = hashing;
        hashing->start();
    } else {
        checkNextLoader();
    }
}

void ModrinthCheckUpdate::checkNextLoader()
{
    if (m_mappings.isEmpty()) {
        emitSucceeded();
        return;
    }
    if (m_loaderIdx < m_loadersList.size()) {
        getUpdateModsForLoader(ModPlatform::ModLoaderTypes(m_loadersList.at(m_loaderIdx)), m_loaderIdx >= m_initialSize);
        return;
    }
    // getUpdateModsForLoader() raises the index to 1, so this request without a loader is made
    // only once.
    if (m_loaderIdx == 0 && m_loadersList.isEmpty()) {
        getUpdateModsForLoader();
        return;
    }
    for (auto it = m_mappings.cbegin(); it != m_mappings.cend(); ++it)
        emit checkFailed(it.value(), noVersionReason(it.value()));
    emitSucceeded();
}

void ModrinthCheckUpdate::getUpdateModsForLoader(std::optional<ModPlatform::ModLoaderTypes> loader, bool forceModLoaderCheck)
{
    // The index moves on before anything is sent, so a failed request or an empty hash list leads
    // to the next loader instead of repeating this one.
    m_loaderIdx++;
    setStatus(tr("Waiting for the API response from Modrinth..."));
    setProgress(getProgress() + 1, getTotalProgress());

    QStringList hashes;
    // A loader known only from metadata is asked about just for the files that name it. Otherwise
    // one Quilt mod in the list would bring Quilt versions to Fabric mods.
    if (forceModLoaderCheck && loader) {
        for (auto it = m_mappings.cbegin(); it != m_mappings.cend(); ++it) {
            if (it.value()->metadata()->loaders & *loader)
                hashes.append(it.key());
        }
    } else {
        hashes = m_mappings.keys();
    }
    if (hashes.isEmpty()) {
        checkNextLoader();
        return;
    }

    auto [job, response] = api().latestVersions(hashes, m_hashType, m_gameVersions, loader);
    connect(job.get(), &Task::succeeded, this, [this, response = response, loader] { checkVersionsResponse(&*response, loader); });
    // The files of a failed request stay in m_mappings and get another chance with the next
    // loader.
    connect(job.get(), &Task::failed, this, &ModrinthCheckUpdate::checkNextLoader);
    // Nothing else would end the check, and whoever waits for it must be released.
    connect(job.get(), &Task::aborted, this, &ModrinthCheckUpdate::emitAborted);
    m_job = job;
    job->start();
}

void ModrinthCheckUpdate::checkVersionsResponse(QByteArray *response, std::optional<ModPlatform::ModLoaderTypes> loader)
{
    setStatus(tr("Parsing the API response from Modrinth..."));
    setProgress(getProgress() + 1, getTotalProgress());

    QString error;
    const auto parsed = PlatformTasks::parseReply(*response, "Error while parsing JSON response from ModrinthCheckUpdate at", &error);
    // Unlike a failed request, a reply that cannot be parsed ends the whole check.
    if (!parsed) {
        emitFailed(error);
        return;
    }
    const QJsonDocument &doc = *parsed;

    try {
        QString loaderFilter;
        if (loader && *loader) {
            const auto loaders = ModPlatform::modLoaderTypesToList(*loader);
            if (!loaders.isEmpty())
                loaderFilter = ModPlatform::getModLoaderAsString(loaders.first());
        }
        const QJsonObject reply = doc.object();
        auto it = m_mappings.begin();
        while (it != m_mappings.end()) {
            const QString hash = it.key();
            Resource *resource = it.value();
            // The reply is keyed by the hashes sent. A missing one reads as an empty object, and
            // its resource stays in the map for the next loader.
            QJsonObject entry = reply.value(hash).toObject();
            if (entry.isEmpty()) {
                qDebug() << "Mod" << resource->name() << "got an empty response. Hash:" << hash;
                ++it;
                continue;
            }
            const ModPlatform::IndexedVersion version = Modrinth::loadIndexedPackVersion(entry, m_hashType, loaderFilter);
            if (version.downloadUrl.isEmpty()) {
                qCritical() << "Modrinth mod without download url!" << version.fileName;
                ++it;
                continue;
            }

            const auto metadata = resource->metadata();
            auto pack = std::make_shared<ModPlatform::IndexedPack>();
            pack->name = resource->name();
            pack->slug = metadata->slug;
            pack->addonId = metadata->project_id;
            pack->provider = ModPlatform::ResourceProvider::MODRINTH;

            const bool notInstalled = resource->status() == ResourceStatus::NOT_INSTALLED;
            // An equal hash means the installed file is already the version found. A resource that
            // is not installed gets its download even then.
            if ((version.hash != hash && version.is_preferred) || notInstalled) {
                auto download = makeDownload(pack, version);
                m_updates.append(Update{pack->name, hash, oldVersionText(resource), version.version_number, version.version_type,
                                        version.changelog, ModPlatform::ResourceProvider::MODRINTH, download,
                                        resource->enabled()});
            }
            // This is recorded for resources without an update too, so their dependencies are
            // known as well.
            m_deps.append(std::make_shared<GetModDependenciesTask::PackDependency>(pack, version));
            // erase() returns the following entry, so the iterator must not be advanced again
            // here.
            it = m_mappings.erase(it);
        }
    } catch (const Json::JsonException &e) {
        emitFailed(e.cause() + QStringLiteral(": ") + e.cause());
        return;
    }
    checkNextLoader();
}
