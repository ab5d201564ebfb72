/*
 * Updates an instance in two stages, each a task held in the same member. The first fetches the
 * index through the metadata cache, and its success handler parses the file and starts an
 * AssetDownloadTask for the listed objects. Progress and abort signals are wired alike for both
 * stages, while success and failure are wired separately. Every handled failure ends in emitFailed
 * with a translated message, and the whole task succeeds only when the second stage does.
 */
#include "AssetUpdateTask.h"

#include "AssetDownloadTask.h"
#include "AssetsUtils.h"
#include "core/GameServices.h"
#include "core/Config.h"
#include "UpdateTarget.h"

#include "net/ChecksumValidator.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "core/GlobalSettingKeys.h"

#include <QDebug>

namespace {

// Falls back to the "legacy" index when there is no profile or the profile names no assets, so
// callers never get null from the fallback path.
MojangAssetIndexInfo::Ptr currentAssets(UpdateTarget *instance)
{
    const auto profile = instance->updateProfile();
    if (profile && profile->assets)
        return profile->assets;
    return std::make_shared<MojangAssetIndexInfo>(QStringLiteral("legacy"));
}

}  // namespace

AssetUpdateTask::AssetUpdateTask(UpdateTarget *instance) : Task(true), m_inst(instance) {}

// An override replaces the base address unchanged, and an empty setting means the built-in one.
QString AssetUpdateTask::resourceUrl()
{
    const QString override = GameServices::settingText(GlobalSettingKeys::ResourceURLOverride);
    return override.isEmpty() ? BuildConfig.assetsBaseUrl : override;
}

void AssetUpdateTask::executeTask()
{
    setStatus(tr("Updating assets index..."));
    const auto assets = currentAssets(m_inst);
    const QString localPath = assets->id + QStringLiteral(".json");
    // The id becomes part of a file name, so one that is not a plain name ends the task before a
    // cache entry is resolved for it.
    if (AssetsUtils::indexPath(assets->id).isEmpty()) {
        emitFailed(tr("Failed to download the assets index:\n%1").arg(tr("The assets index id is not a valid file name.")));
        return;
    }

    auto job = makeShared<NetJob>(tr("Asset index for %1").arg(m_inst->name()), GameServices::network());
    auto entry = GameServices::metacache()->resolveEntry(QStringLiteral("asset_indexes"), localPath);
    // Has to be marked before the request is built from this entry.
    entry->stale = true;
    qDebug() << "Asset index SHA1:" << assets->sha1;
    auto download = Net::ApiDownload::makeCached(QUrl(assets->url, QUrl::TolerantMode), entry);
    // An index known only by its id comes without a digest; a version file always gives one.
    if (assets->known)
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, assets->sha1));
    job->addNetAction(download);
    // connectJob() and abort() both work on this member, so it is set before either can be needed.
    downloadJob = job;

    connect(job.get(), &NetJob::succeeded, this, &AssetUpdateTask::assetIndexFinished);
    connect(job.get(), &NetJob::failed, this, &AssetUpdateTask::assetIndexFailed);
    connectJob();
    qDebug() << "Starting asset index download for" << m_inst->name();
    job->start();
}

// Wires the signals that both stages handle the same way. downloadJob must already hold the
// stage's task.
void AssetUpdateTask::connectJob()
{
    connect(downloadJob.get(), &Task::aborted, this, [this] { emitAborted(); });
    connect(downloadJob.get(), &Task::progress, this, &AssetUpdateTask::progress);
    connect(downloadJob.get(), &Task::stepProgress, this, &AssetUpdateTask::propagateStepProgress);
}

void AssetUpdateTask::assetIndexFinished()
{
    qDebug() << "Finished asset index download for" << m_inst->name();
    const auto assets = currentAssets(m_inst);
    AssetsIndex index;
    const QString indexFile = AssetsUtils::indexPath(assets->id);
    if (indexFile.isEmpty() || !AssetsUtils::loadAssetsIndexJson(assets->id, indexFile, index)) {
        // An index that cannot be parsed is evicted from the cache, so that the bad file is not
        // kept on record there.
        auto entry =
            GameServices::metacache()->resolveEntry(QStringLiteral("asset_indexes"), assets->id + QStringLiteral(".json"));
        GameServices::metacache()->evictEntry(entry);
        emitFailed(tr("Failed to read the assets index!"));
        return;
    }
    const QString base = resourceUrl();
    const QString source = base == BuildConfig.assetsBaseUrl ? tr("Mojang") : QUrl(base).host(QUrl::FullyDecoded);
    auto task = makeShared<AssetDownloadTask>(std::move(index), base);
    // Takes the place of the finished index job, so abort() now reaches the object download.
    downloadJob = task;
    // Nothing is emitted when every object is present, and the status then keeps its earlier text.
    connect(task.get(), &AssetDownloadTask::downloading, this,
            [this, source] { setStatus(tr("Getting the asset files from %1...").arg(source)); });
    connect(task.get(), &Task::succeeded, this, [this] { emitSucceeded(); });
    connect(task.get(), &Task::failed, this, &AssetUpdateTask::assetsFailed);
    connectJob();
    task->start();
}

void AssetUpdateTask::assetIndexFailed(QString reason)
{
    qDebug() << m_inst->name() << ": Failed asset index download";
    emitFailed(tr("Failed to download the assets index:\n%1").arg(reason));
}

void AssetUpdateTask::assetsFailed(QString reason)
{
    emitFailed(tr("Failed to download assets:\n%1").arg(reason));
}

bool AssetUpdateTask::abort()
{
    // Before the index job exists there is nothing to stop: the call is logged and answered with
    // true, and no aborted signal is sent.
    if (downloadJob)
        return downloadJob->abort();
    qWarning() << "Prematurely aborted AssetUpdateTask";
    return true;
}
