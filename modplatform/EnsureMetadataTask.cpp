/*
 * Finds out which platform project and version each local file belongs to, and saves that as its
 * metadata record. Files are identified by hash: one request turns the hashes into versions, a
 * second turns their project ids into projects, and each pair is then written to the index folder
 * and read back into the resource. m_resources maps hashes to the resources still pending, and
 * m_tempVersions carries the versions from the first step to the second under hash keys. When
 * hashing is left to the task, m_hashingTask must have run before executeTask(), as it fills
 * m_resources.
 */
#include "EnsureMetadataTask.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "content/LocalResourceUpdateTask.h"
#include "content/Resource.h"
#include "core/ConcurrentTask.h"
#include "core/Json.h"
#include "modindex/Hashing.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameMod.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"
#include "modindex/Packwiz.h"

namespace {

// The clients hold no state, so every task shares one of each.
ModrinthAPI &modrinthApi()
{
    static ModrinthAPI api;
    return api;
}

FlameAPI &flameApi()
{
    static FlameAPI api;
    return api;
}

}  // namespace

EnsureMetadataTask::EnsureMetadataTask(Resource *resource, QDir dir, ModPlatform::ResourceProvider prov)
    : Task(true), m_indexDir(std::move(dir)), m_provider(prov)
{
    m_hashingTask = createNewHash(resource);
}

EnsureMetadataTask::EnsureMetadataTask(QList<Resource *> &resources, QDir dir, ModPlatform::ResourceProvider prov)
    : Task(true), m_indexDir(std::move(dir)), m_provider(prov)
{
    auto hashing = makeShared<ConcurrentTask>(QStringLiteral("MakeHashesTask"), PlatformTasks::concurrentTasks());
    for (Resource *resource : resources) {
        // A resource that gets no hasher never enters m_resources, so the run makes no ready or
        // failed report for it.
        if (auto hasher = createNewHash(resource))
            hashing->addTask(hasher);
    }
    m_hashingTask = hashing;
}

// Takes hashes that are already known, so no hashing task is made. The keys must be of the kind
// the provider looks up: for CurseForge, fingerprints as decimal text.
EnsureMetadataTask::EnsureMetadataTask(QHash<QString, Resource *> &resources, QDir dir, ModPlatform::ResourceProvider prov)
    : Task(true), m_resources(resources), m_indexDir(std::move(dir)), m_provider(prov)
{}

Task::Ptr EnsureMetadataTask::createNewHash(Resource *resource)
{
    if (!resource || !resource->valid() || resource->type() == ResourceType::FOLDER)
        return {};
    auto hasher = Hashing::createHasher(resource->fileInfo().absoluteFilePath(), m_provider);
    if (!hasher)
        return {};
    // The hasher is the context object, so the connection lasts as long as the hasher, and the
    // lambda holds a bare `this`: the task must outlive its hashers. The direct connection runs
    // insert() within the signal itself. Files with equal hashes share one entry, and the last one
    // inserted holds it.
    connect(hasher.get(), &Hashing::Hasher::resultsReady, hasher.get(),
            [this, resource](QString hash) { m_resources.insert(hash, resource); }, Qt::DirectConnection);
    // Without a hash the resource has no entry to remove, hence RemoveFromList::No.
    connect(hasher.get(), &Task::failed, hasher.get(),
            [this, resource] { emitFail(resource, QString(), RemoveFromList::No); }, Qt::DirectConnection);
    return hasher;
}

// Searches the map by value, which takes linear time, and returns an empty string when the
// resource is not pending.
QString EnsureMetadataTask::getExistingHash(Resource *resource) const
{
    return m_resources.key(resource);
}

bool EnsureMetadataTask::abort()
{
    // From here on settle() reports nothing, and executeTask() ends at once if the task was not
    // yet started.
    m_aborted = true;
    bool result = true;
    if (m_currentTask) {
        // Cut first: the step's own end must not carry the task on.
        disconnect(m_currentTask.get(), nullptr, this, nullptr);
        result = m_currentTask->abort();
    }
    // Before the start there is no run to end; executeTask() then emits the abort itself. The
    // return value is only the current step's answer, and a running task ends either way.
    if (isRunning())
        emitAborted();
    return result;
}

void EnsureMetadataTask::emitReady(Resource *resource, QString key, RemoveFromList remove)
{
    settle(resource, std::move(key), remove, true);
}

void EnsureMetadataTask::emitFail(Resource *resource, QString key, RemoveFromList remove)
{
    settle(resource, std::move(key), remove, false);
}

// The report goes out before the entry leaves the pending map.
void EnsureMetadataTask::settle(Resource *resource, QString key, RemoveFromList remove, bool ready)
{
    if (m_aborted)
        return;
    if (!resource) {
        qCritical() << (ready ? "Tried to mark a null resource as ready." : "Tried to mark a null resource as failed.");
        if (!key.isEmpty())
            m_resources.remove(key);
        return;
    }
    if (ready) {
        qDebug() << QStringLiteral("Generated metadata for %1").arg(resource->name());
        emit metadataReady(resource);
    } else {
        qDebug() << QStringLiteral("Failed to generate metadata for %1").arg(resource->name());
        emit metadataFailed(resource);
    }
    // Callers that are walking m_resources, or whose resource has no entry, ask to leave the map
    // alone.
    if (remove == RemoveFromList::No)
        return;
    // With no key given, the entry is found by its resource: one stored under "123" yields "123",
    // which is then removed.
    if (key.isEmpty())
        key = getExistingHash(resource);
    m_resources.remove(key);
}

void EnsureMetadataTask::executeTask()
{
    if (m_aborted) {
        emitAborted();
        return;
    }
    setStatus(tr("Checking if resources have metadata..."));

    // A copy of the values, because settle() can remove entries from m_resources while the loop
    // runs.
    const QList<Resource *> snapshot = m_resources.values();
    for (Resource *resource : snapshot) {
        if (!resource->valid()) {
            qDebug() << "Resource" << resource->name() << "is invalid!";
            emitFail(resource);
            continue;
        }
        const auto metadata = resource->metadata();
        // A record from the other platform does not count: that resource stays pending and is
        // looked up on m_provider.
        if (resource->status() != ResourceStatus::NO_METADATA && metadata && metadata->provider == m_provider) {
            qDebug() << "Resource" << resource->name() << "already has metadata!";
            emitReady(resource);
            continue;
        }
        // Folders carry no metadata file.
        if (resource->type() == ResourceType::FOLDER)
            emitReady(resource);
    }

    Task::Ptr versions = m_provider == ModPlatform::ResourceProvider::MODRINTH ? modrinthVersionsTask() : flameVersionsTask();
    if (!versions) {
        settleLeftovers();
        return;
    }
    // Listens to finished, not succeeded, so that a failed lookup goes on as well: it adds nothing
    // to m_tempVersions, no project ids come of it, and settleLeftovers() reports the pending
    // resources as failed while the task itself succeeds.
    connect(versions.get(), &Task::finished, this, &EnsureMetadataTask::versionsFinished);

    const QString provider = ModPlatform::ProviderCapabilities::readableName(m_provider);
    if (m_resources.size() > 1)
        setStatus(tr("Requesting metadata information from %1...").arg(provider));
    else if (!m_resources.isEmpty())
        setStatus(tr("Requesting metadata information from %1 for '%2'...").arg(provider, m_resources.begin().value()->name()));

    startStep(versions);
}

void EnsureMetadataTask::startStep(const Task::Ptr &step)
{
    m_currentTask = step;
    step->start();
}

void EnsureMetadataTask::versionsFinished()
{
    Task::Ptr projects = m_provider == ModPlatform::ResourceProvider::MODRINTH ? modrinthProjectsTask() : flameProjectsTask();
    if (!projects) {
        settleLeftovers();
        return;
    }
    connect(projects.get(), &Task::finished, this, [this, projects] {
        settleLeftovers();
        projects->deleteLater();
        m_currentTask.reset();
    });
    // Unlike a failed version lookup, a failed project request fails the whole task, with the
    // step's reason.
    connect(projects.get(), &Task::failed, this, &EnsureMetadataTask::emitFailed);
    startStep(projects);
}

// Reports each resource still pending as failed and ends the run. The task succeeds even then;
// listeners learn of single failures through metadataFailed.
void EnsureMetadataTask::settleLeftovers()
{
    // RemoveFromList::No keeps settle() from removing entries under the iterator; clear() empties
    // the map afterwards.
    for (auto it = m_resources.cbegin(); it != m_resources.cend(); ++it)
        emitFail(it.value(), it.key(), RemoveFromList::No);
    m_resources.clear();
    // A failed projects request has ended the task already; this report is then ignored.
    if (isRunning())
        emitSucceeded();
}

// The reply names, for each hash it knows, the version that holds the file.
Task::Ptr EnsureMetadataTask::modrinthVersionsTask()
{
    // The keys of m_resources must be hashes of this type, since the reply is searched by them.
    const QString hashType = ModPlatform::ProviderCapabilities::hashType(ModPlatform::ResourceProvider::MODRINTH).first();
    auto [job, response] = modrinthApi().currentVersions(m_resources.keys(), hashType);
    if (!job)
        return {};
    connect(job.get(), &Task::succeeded, this, [this, response = response, hashType] {
        QString error;
        const auto parsed =
            PlatformTasks::parseReply(*response, "Error while parsing JSON response from Modrinth::CurrentVersions at", &error);
        if (!parsed) {
            logWarning(error);
            return;
        }
        const QJsonDocument &doc = *parsed;
        QJsonObject entries;
        try {
            entries = Json::requireObject(doc);
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << doc;
            return;
        }
        const QList<QString> keys = m_resources.keys();
        for (const QString &hash : keys) {
            Resource *resource = m_resources.value(hash);
            // The try block covers one hash, so an entry that is missing or malformed fails its
            // own resource and the rest are still read.
            try {
                QJsonObject entry = Json::requireIsType<QJsonObject>(entries, hash);
                setStatus(tr("Parsing API response from Modrinth for '%1'...").arg(resource->name()));
                qDebug() << "Getting version for" << resource->name() << "from Modrinth";
                m_tempVersions.insert(hash, Modrinth::loadIndexedPackVersion(entry, hashType, QString()));
            } catch (const Json::JsonException &e) {
                qDebug() << e.cause();
                qDebug() << entries;
                emitFail(resource);
            }
        }
    });
    return job;
}

Task::Ptr EnsureMetadataTask::flameVersionsTask()
{
    QList<uint> fingerprints;
    // Hashes for CurseForge are decimal text, and toUInt() turns "123456" into 123456. Text that
    // is no unsigned number becomes 0.
    for (const QString &key : m_resources.keys())
        fingerprints.append(key.toUInt());
    auto [job, response] = flameApi().matchFingerprints(fingerprints);
    if (!job)
        return {};
    connect(job.get(), &Task::succeeded, this, [this, response = response] {
        QString error;
        const auto parsed =
            PlatformTasks::parseReply(*response, "Error while parsing JSON response from Flame::CurrentVersions at", &error);
        if (!parsed) {
            logWarning(error);
            return;
        }
        const QJsonDocument &doc = *parsed;
        try {
            const QJsonObject data = Json::requireIsType<QJsonObject>(Json::requireObject(doc), QStringLiteral("data"));
            const QJsonArray matches = Json::requireIsType<QJsonArray>(data, QStringLiteral("exactMatches"));
            // Files without a match are not reported here; they stay pending until
            // settleLeftovers() fails them.
            if (matches.isEmpty()) {
                qWarning() << "No matches found for fingerprint search!";
                return;
            }
            for (const QJsonValue &match : matches) {
                const QJsonObject matchObject = match.toObject();
                QJsonObject file = matchObject.value(QStringLiteral("file")).toObject();
                if (matchObject.isEmpty() || file.isEmpty()) {
                    qWarning() << "Fingerprint match is empty!";
                    return;
                }
                // Goes back to the text form of the map keys. toInteger() reads 64 bits, so an
                // unsigned fingerprint such as 3000000000, too large for a signed 32-bit int,
                // still becomes "3000000000".
                const QString fingerprint = QString::number(file.value(QStringLiteral("fileFingerprint")).toInteger());
                const auto resource = m_resources.constFind(fingerprint);
                if (resource == m_resources.cend()) {
                    qWarning() << "Invalid fingerprint from the API response.";
                    continue;
                }
                setStatus(tr("Parsing API response from CurseForge for '%1'...").arg(resource.value()->name()));
                m_tempVersions.insert(fingerprint, FlameMod::loadIndexedPackVersion(file, false));
            }
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << doc;
        }
    });
    return job;
}

Task::Ptr EnsureMetadataTask::modrinthProjectsTask()
{
    // Keyed by the hash of the file the version loader picked, which is the local file's hash
    // only when that file is the version's picked one.
    QHash<QString, QString> addonIds;
    for (const ModPlatform::IndexedVersion &version : std::as_const(m_tempVersions))
        addonIds.insert(version.addonId.toString(), version.hash);
    if (addonIds.isEmpty()) {
        qWarning() << "No addonId found!";
        return {};
    }
    auto [job, response] = PlatformTasks::requestProjects(modrinthApi(), addonIds.keys());
    if (!job)
        return {};
    connect(job.get(), &Task::succeeded, this, [this, response = response, addonIds] {
        const auto parsed = PlatformTasks::parseReply(*response, "Error while parsing JSON response from Modrinth projects task at");
        if (!parsed)
            return;
        const QJsonDocument &doc = *parsed;
        QJsonArray entries;
        try {
            // A request for one id is answered with the project object itself, two or more with an
            // array; wrapping the single object lets one loop serve both.
            if (addonIds.size() == 1)
                entries = QJsonArray{Json::requireObject(doc)};
            else
                entries = Json::requireArray(doc);
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << doc;
        }
        for (const QJsonValue &entry : std::as_const(entries)) {
            ModPlatform::IndexedPack pack;
            try {
                QJsonObject object = Json::requireIsType<QJsonObject>(entry);
                Modrinth::loadIndexedPack(pack, object);
            } catch (const Json::JsonException &e) {
                qDebug() << e.cause();
                qDebug() << doc;
                continue;
            }
            const auto hash = addonIds.constFind(pack.addonId.toString());
            const auto resource = hash == addonIds.cend() ? m_resources.cend() : m_resources.constFind(hash.value());
            const auto version = hash == addonIds.cend() ? m_tempVersions.end() : m_tempVersions.find(hash.value());
            // Both maps must know the hash. When the version's picked file is not the local one,
            // its hash is missing from m_resources; the project is then skipped and the resource
            // left to settleLeftovers().
            if (resource == m_resources.cend() || version == m_tempVersions.end()) {
                qWarning() << "Invalid project id from the API response.";
                continue;
            }
            Resource *target = resource.value();
            setStatus(tr("Parsing API response from Modrinth for '%1'...").arg(target->name()));
            updateMetadata(pack, version.value(), target);
        }
    });
    return job;
}

Task::Ptr EnsureMetadataTask::flameProjectsTask()
{
    // Keyed by the local file's fingerprint.
    QHash<QString, QString> addonIds;
    const QList<QString> keys = m_resources.keys();
    for (const QString &key : keys) {
        const auto version = m_tempVersions.constFind(key);
        if (version == m_tempVersions.cend())
            continue;
        const QString id = version.value().addonId.toString();
        if (!id.isEmpty())
            addonIds.insert(id, key);
    }
    if (addonIds.isEmpty()) {
        qWarning() << "No addonId found!";
        return {};
    }
    auto [job, response] = PlatformTasks::requestProjects(flameApi(), addonIds.keys());
    if (!job)
        return {};
    connect(job.get(), &Task::succeeded, this, [this, response = response, addonIds] {
        const auto parsed = PlatformTasks::parseReply(*response, "Error while parsing JSON response from Flame projects task at");
        if (!parsed)
            return;
        const QJsonDocument &doc = *parsed;
        try {
            const QJsonObject root = Json::requireObject(doc);
            // Both answers sit under "data": an object for one id, an array for more.
            const QJsonArray entries = addonIds.size() == 1
                                           ? QJsonArray{Json::requireIsType<QJsonObject>(root, QStringLiteral("data"))}
                                           : Json::requireIsType<QJsonArray>(root, QStringLiteral("data"));
            for (const QJsonValue &entry : entries) {
                QJsonObject object = Json::requireIsType<QJsonObject>(entry);
                // The reply gives the id as a number, while addonIds is keyed by text: 1234
                // becomes "1234".
                const QString id = QString::number(Json::requireIsType<int>(object, QStringLiteral("id")));
                const auto hash = addonIds.constFind(id);
                if (hash == addonIds.cend())
                    continue;
                const auto resource = m_resources.constFind(hash.value());
                const auto version = m_tempVersions.find(hash.value());
                if (resource == m_resources.cend() || version == m_tempVersions.end())
                    continue;
                Resource *target = resource.value();
                setStatus(tr("Parsing API response from CurseForge for '%1'...").arg(target->name()));
                ModPlatform::IndexedPack pack;
                // Caught here, a project that cannot be read fails only its own resource; an
                // exception that reaches the outer catch ends the whole loop.
                try {
                    FlameMod::loadIndexedPack(pack, object);
                } catch (const Json::JsonException &e) {
                    qDebug() << e.cause();
                    qDebug() << entries;
                    emitFail(target);
                    continue;
                }
                updateMetadata(pack, version.value(), target);
            }
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << doc;
        }
    });
    return job;
}

// Writes the record for one resource. `ver` is the entry in m_tempVersions, so its file name
// changes there too. The write must end before the projects step's finished signal reaches
// settleLeftovers(), which fails whatever is still pending.
void EnsureMetadataTask::updateMetadata(ModPlatform::IndexedPack &pack, ModPlatform::IndexedVersion &ver, Resource *resource)
{
    try {
        // The metadata always names the enabled file.
        QString fileName = resource->fileInfo().fileName();
        // The suffix is nine characters long: "mod.jar.disabled" has 16 and is cut to the seven of
        // "mod.jar".
        if (fileName.endsWith(QLatin1String(".disabled")))
            fileName.chop(9);
        ver.fileName = fileName;

        Task::Ptr write(new LocalResourceUpdateTask(m_indexDir, pack, ver));
        // `pack` is captured by value, as the caller's is a local of its loop.
        connect(write.get(), &Task::finished, this, [this, pack, resource] { updateMetadataCallback(pack, resource); });
        // The map keeps a reference to the write after this method returns. A second write for the
        // same project replaces the first entry.
        m_updateMetadataTasks[QString::fromLatin1(ModPlatform::ProviderCapabilities::name(pack.provider)) + pack.addonId.toString()] =
            write;
        write->start();
    } catch (const Json::JsonException &e) {
        qDebug() << e.cause();
        emitFail(resource);
    }
}

void EnsureMetadataTask::updateMetadataCallback(const ModPlatform::IndexedPack &pack, Resource *resource)
{
    // The finished signal does not say whether the write worked, so the record is read back from
    // disk; a missing or unreadable file gives an empty record, which fails the resource.
    const Packwiz::V1::Mod metadata = Packwiz::V1::getIndexForMod(m_indexDir, pack.slug);
    if (metadata.slug.isEmpty() || metadata.project_id.isNull()) {
        qCritical() << "Failed to generate metadata at last step!";
        emitFail(resource);
        return;
    }
    // Set before the report, so that whoever handles metadataReady finds the metadata on the
    // resource.
    resource->setMetadata(metadata);
    emitReady(resource);
}
