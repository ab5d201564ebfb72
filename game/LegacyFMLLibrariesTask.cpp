/*
 * Installs extra FML libraries in two stages. executeTask() collects the names absent from the
 * instance's lib folder and downloads them through the shared "fmllibs" cache; when that job
 * succeeds, fmllibsFinished() copies them into the instance. missingLibraries carries the names
 * from one stage to the next, and downloadJob lets abort() and the failure report reach the
 * running job. Instances that need none of this succeed early.
 */
#include "LegacyFMLLibrariesTask.h"

#include "versions/GamePaths.h"
#include "core/GameServices.h"
#include "core/Config.h"
#include "UpdateTarget.h"
#include "VersionFilterData.h"

#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"

#include <QDebug>
#include <QFileInfo>

LegacyFMLLibrariesTask::LegacyFMLLibrariesTask(UpdateTarget *instance) : Task(true), m_inst(instance) {}

QString LegacyFMLLibrariesTask::baseUrl()
{
    const QString override = GameServices::settingText(GlobalSettingKeys::LegacyFMLLibsURLOverride);
    return override.isEmpty() ? BuildConfig.fmlLibrariesBaseUrl : override;
}

void LegacyFMLLibrariesTask::executeTask()
{
    const auto profile = m_inst->updateProfile();
    // An unresolved profile also ends in success here; LibrariesTask is the one that reports it as
    // a failure.
    if (!profile || !profile->traits.contains(QStringLiteral("legacyFML"))) {
        emitSucceeded();
        return;
    }
    const QString gameVersion = m_inst->getComponentVersion(QStringLiteral("net.minecraft"));
    const auto entry = g_VersionFilterData.fmlLibsByGameVersion.constFind(gameVersion);
    if (entry == g_VersionFilterData.fmlLibsByGameVersion.cend()) {
        emitSucceeded();
        return;
    }
    setStatus(tr("Checking for FML libraries..."));
    if (!m_inst->hasComponent(QStringLiteral("net.minecraftforge"))) {
        emitSucceeded();
        return;
    }
    for (const auto &name : entry.value()) {
        // A file already present under the name counts as installed and is neither downloaded nor
        // replaced.
        if (!QFileInfo::exists(FS::PathCombine(m_inst->libDir(), name)))
            missingLibraries.append(name);
    }
    if (missingLibraries.isEmpty()) {
        emitSucceeded();
        return;
    }

    setStatus(tr("Downloading FML libraries..."));
    auto job = makeShared<NetJob>(tr("FML libraries"), GameServices::network());
    const QString base = baseUrl();
    for (const auto &name : std::as_const(missingLibraries)) {
        auto cacheEntry = GameServices::metacache()->resolveEntry(QStringLiteral("fmllibs"), name);
        // The base and the name are joined as they are, so an override has to bring its own
        // trailing slash.
        job->addNetAction(Net::ApiDownload::makeCached(QUrl(base + name), cacheEntry,
                                                    Net::NetRequest::Option::EternalCacheEntry));
    }
    // The signals are connected before start(), so no result of the job can be missed.
    connect(job.get(), &NetJob::succeeded, this, &LegacyFMLLibrariesTask::fmllibsFinished);
    connect(job.get(), &NetJob::failed, this, &LegacyFMLLibrariesTask::fmllibsFailed);
    connect(job.get(), &NetJob::aborted, this, [this] { emitAborted(); });
    connect(job.get(), &NetJob::progress, this, &LegacyFMLLibrariesTask::progress);
    connect(job.get(), &NetJob::stepProgress, this, &LegacyFMLLibrariesTask::propagateStepProgress);
    // The member keeps the job alive after this function returns.
    downloadJob = job;
    job->start();
}

void LegacyFMLLibrariesTask::fmllibsFinished()
{
    downloadJob.reset();
    if (!missingLibraries.isEmpty()) {
        setStatus(tr("Copying FML libraries into the instance..."));
        const int total = missingLibraries.size();
        int index = 0;
        for (const auto &name : std::as_const(missingLibraries)) {
            // Counts files already dealt with: four files report 0 to 3 of 4 in the loop and 4 of
            // 4 after it. Skipped files count too.
            setProgress(index++, total);
            // Must use the same category and name as the download, since that pair leads to the
            // downloaded file.
            auto entry = GameServices::metacache()->resolveEntry(QStringLiteral("fmllibs"), name);
            const QString destination = FS::PathCombine(m_inst->libDir(), name);
            if (!FS::ensureFilePathExists(destination)) {
                emitFailed(tr("Failed creating FML library folder inside the instance."));
                return;
            }
            // A file put there meanwhile is kept; a copy goes in under its name only when complete.
            if (QFileInfo::exists(destination))
                continue;
            if (!GamePaths::copyThroughTemporary(entry->getFullPath(), destination)) {
                emitFailed(tr("Failed copying Forge/FML library: %1.").arg(name));
                return;
            }
        }
        setProgress(total, total);
    }
    emitSucceeded();
}

void LegacyFMLLibrariesTask::fmllibsFailed(QString reason)
{
    QStringList failed;
    // The job is still held at this point, because only fmllibsFinished() releases it.
    if (downloadJob)
        failed = downloadJob->getFailedFiles();
    emitFailed(tr("Failed to download the following files:\n%1\n\nReason:%2\nPlease try again.")
                   .arg(failed.join(QLatin1Char('\n')), reason));
}

bool LegacyFMLLibrariesTask::abort()
{
    if (downloadJob)
        return downloadJob->abort();
    qWarning() << "Prematurely aborted LegacyFMLLibrariesTask";
    return true;
}
