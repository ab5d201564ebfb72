/*
 * Compares installed resources with their newest CurseForge files in up to two rounds of requests.
 * executeTask asks for one file list per resource, and getLatestVersionCallback turns each reply
 * into an update, a reported failure or an entry in m_blocked. Once that job has ended,
 * collectBlockedMods requests the projects of the blocked resources, reports them with a page link
 * where there is one, and ends the task as succeeded. m_job holds the round that is running, so
 * that abort can reach it.
 */
#include "FlameCheckUpdate.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "content/Resource.h"
#include "core/ApplicationServices.h"
#include "core/Json.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/flame/FlameMod.h"
#include "net/ApiDownload.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"

namespace {

FlameAPI &api()
{
    static FlameAPI flame;
    return flame;
}

QNetworkAccessManager *network()
{
    const ApplicationServices *app = ApplicationServices::instance();
    return app ? app->network() : nullptr;
}

}  // namespace

// The base class is told to abort whatever the running job answers. The returned value speaks for
// that job alone and is false when there is none or it cannot be aborted.
bool FlameCheckUpdate::abort()
{
    bool result = false;
    if (m_job && m_job->canAbort())
        result = m_job->abort();
    Task::abort();
    return result;
}

void FlameCheckUpdate::executeTask()
{
    setStatus(tr("Preparing resources for CurseForge..."));

    auto job = makeShared<NetJob>(QStringLiteral("Get latest versions"), network());
    // Connected to finished and not to succeeded: one failed file list must not keep the blocked
    // resources found so far from being reported.
    connect(job.get(), &Task::finished, this, &FlameCheckUpdate::collectBlockedMods);
    connect(job.get(), &Task::progress, this, &FlameCheckUpdate::setProgress);
    connect(job.get(), &Task::stepProgress, this, &FlameCheckUpdate::propagateStepProgress);
    connect(job.get(), &Task::details, this, &FlameCheckUpdate::setDetails);

    for (Resource *resource : m_resources) {
        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        pack->addonId = resource->metadata()->project_id.toString();
        // The loaders stay unset, so the reply holds files for every loader; the choice among them
        // is made by getLatestVersion. The game versions do narrow the request.
        ResourceAPI::VersionSearchArgs args;
        args.pack = pack;
        args.mcVersions = m_gameVersions;
        const std::optional<QString> url = api().getVersionsURL(args);
        if (!url)
            continue;
        auto [download, response] = Net::ApiDownload::makeByteArray(QUrl(*url));
        // The resource is captured as a plain pointer, so the resources must outlive the requests.
        connect(download.get(), &Task::succeeded, this,
                [this, resource, response = response] { getLatestVersionCallback(resource, response); });
        job->addNetAction(download);
    }

    m_job = job;
    job->start();
}

void FlameCheckUpdate::getLatestVersionCallback(Resource *resource, QByteArray *response)
{
    const auto parsed = PlatformTasks::parseReply(*response, "Error while parsing JSON response from latest mod version at");
    if (!parsed)
        return;
    const QJsonDocument &doc = *parsed;

    const auto metadata = resource->metadata();
    auto pack = std::make_shared<ModPlatform::IndexedPack>();
    pack->name = resource->name();
    pack->slug = metadata->slug;
    pack->addonId = metadata->project_id;
    pack->provider = ModPlatform::ResourceProvider::FLAME;
    // A malformed list does not end the method. The pack keeps the versions it got, and if there
    // are none, the test for a missing version below reports the resource.
    try {
        QJsonArray files = Json::requireIsType<QJsonArray>(Json::requireObject(doc), QStringLiteral("data"));
        FlameMod::loadIndexedPackVersions(*pack, files);
    } catch (const Json::JsonException &e) {
        qCritical() << "Failed to parse response from a version request.";
        qCritical() << e.what();
        qDebug() << doc;
    }

    // Loaders are matched only when the instance has some. The loaders of the installed file come
    // after them in preference.
    const std::optional<ModPlatform::IndexedVersion> latest =
        api().getLatestVersion(pack->versions, m_loadersList, metadata->loaders, !m_loadersList.isEmpty());
    setStatus(tr("Parsing the API response from CurseForge for '%1'...").arg(resource->name()));

    if (!latest || !latest->addonId.isValid()) {
        emit checkFailed(resource, noVersionReason(resource));
        return;
    }
    const ModPlatform::IndexedVersion &version = *latest;

    // Without an address the file cannot be fetched by the launcher. If it is the very file that
    // is installed there is nothing to update, so it is not noted as blocked and goes on to the
    // hash comparison.
    if (version.downloadUrl.isEmpty() && version.fileId != metadata->file_id) {
        m_blocked.insert(resource, version.fileId.toString());
        return;
    }

    const bool notInstalled = resource->status() == ResourceStatus::NOT_INSTALLED;
    // Equal hashes mean that the newest file is already there. A resource whose file is not
    // installed is offered even then, and a version without a hash is not offered at all.
    if (!version.hash.isEmpty() && (metadata->hash != version.hash || notInstalled)) {
        auto download = makeDownload(pack, version);
        // Waits for the reply in a nested event loop; empty on any failure.
        const QString changelog = api().getModFileChangelog(version.addonId.toInt(), version.fileId.toInt());
        m_updates.append(Update{pack->name, metadata->hash, oldVersionText(resource), version.version, version.version_type, changelog,
                                ModPlatform::ResourceProvider::FLAME, download, resource->enabled()});
    }
    // Also reached by resources that are up to date, so the dependency list covers them; blocked
    // and failed ones have returned before.
    m_deps.append(std::make_shared<GetModDependenciesTask::PackDependency>(pack, version));
}

// Each way out leads to emitSucceeded, even without a job or with an unreadable reply, since the
// updates from the first round stay valid without the links.
void FlameCheckUpdate::collectBlockedMods()
{
    QStringList addonIds;
    QHash<QString, Resource *> byId;
    for (auto it = m_blocked.cbegin(); it != m_blocked.cend(); ++it) {
        const QString id = it.key()->metadata()->project_id.toString();
        addonIds.append(id);
        byId.insert(id, it.key());
    }
    if (addonIds.isEmpty()) {
        emitSucceeded();
        return;
    }

    auto [job, response] = PlatformTasks::requestProjects(api(), addonIds);
    if (!job) {
        emitSucceeded();
        return;
    }

    // For one id "data" is read as a single object, for several as an array. Wrapping the single
    // object in an array lets one loop serve both.
    const bool single = addonIds.size() == 1;
    connect(job.get(), &Task::succeeded, this, [this, response = response, single, byId] {
        const auto parsed = PlatformTasks::parseReply(*response, "Error while parsing JSON response from Flame projects task at");
        if (!parsed)
            return;
        const QJsonDocument &doc = *parsed;
        QJsonArray entries;
        try {
            const QJsonObject root = Json::requireObject(doc);
            entries = single ? QJsonArray{Json::requireIsType<QJsonObject>(root, QStringLiteral("data"))}
                             : Json::requireIsType<QJsonArray>(root, QStringLiteral("data"));
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << doc;
            return;
        }
        for (const QJsonValue &entry : std::as_const(entries)) {
            QJsonObject object;
            QString id;
            try {
                object = Json::requireIsType<QJsonObject>(entry);
                // The reply gives the id as a number, while byId is keyed by text.
                id = QString::number(Json::requireIsType<int>(object, QStringLiteral("id")));
            } catch (const Json::JsonException &e) {
                qDebug() << e.cause();
                qDebug() << doc;
                return;
            }
            Resource *resource = byId.value(id);
            if (!resource)
                continue;
            setStatus(tr("Parsing API response from CurseForge for '%1'...").arg(resource->name()));
            ModPlatform::IndexedPack pack;
            try {
                FlameMod::loadIndexedPack(pack, object);
            } catch (const Json::JsonException &e) {
                qDebug() << e.cause();
                qDebug() << entries;
                continue;
            }
            // The address comes from the server: only a well-formed web link is offered.
            QString recoverUrl;
            // The link is the project page followed by "/download/" and the id kept in m_blocked.
            // If the page address is refused the link stays empty, and the resource is still
            // reported.
            if (SecureAddress::isWebLink(pack.websiteUrl))
                recoverUrl = QStringLiteral("%1/download/%2").arg(pack.websiteUrl, m_blocked.value(resource));
            emit checkFailed(resource, tr("Resource has a new update available, but is not downloadable using CurseForge."),
                             recoverUrl);
        }
    });
    // Follows a failed request as well, so the task also ends when no project could be read.
    connect(job.get(), &Task::finished, this, [this] { emitSucceeded(); });
    connect(job.get(), &Task::progress, this, &FlameCheckUpdate::setProgress);
    connect(job.get(), &Task::stepProgress, this, &FlameCheckUpdate::propagateStepProgress);
    connect(job.get(), &Task::details, this, &FlameCheckUpdate::setDetails);
    m_job = job;
    job->start();
}
