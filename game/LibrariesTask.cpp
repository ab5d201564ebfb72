/*
 * Gathers the downloads of all libraries in the resolved profile into one network job and runs it.
 * While the downloads are collected, each library also reports local files it cannot find; if
 * there are any, the task fails before the job starts. Afterwards the job's signals decide how the
 * task ends, and abort() is passed on to it.
 */
#include "LibrariesTask.h"

#include "core/GameServices.h"
#include "UpdateTarget.h"

#include <QDebug>

LibrariesTask::LibrariesTask(UpdateTarget *instance) : Task(true), m_inst(instance) {}

void LibrariesTask::executeTask()
{
    setStatus(tr("Downloading required library files..."));
    qDebug() << m_inst->name() << ": downloading libraries";
    const auto profile = m_inst->updateProfile();
    if (!profile) {
        emitFailed(tr("The components of this instance could not be resolved, so its libraries are unknown."));
        return;
    }

    auto job = makeShared<NetJob>(tr("Libraries for instance %1").arg(m_inst->name()), GameServices::network());
    downloadJob = job;
    auto *cache = GameServices::metacache();
    const RuntimeContext context = m_inst->runtimeContext();

    // Returns false after it has already emitted the failure, so callers must simply return and
    // not emit again. Missing local files do not stop it; they gather in failedFiles.
    auto addToJob = [&](const QList<LibraryPtr> &libraries, const QString &overridePath, QStringList &failedFiles) {
        for (const auto &library : libraries) {
            if (!library) {
                emitFailed(tr("Null jar is specified in the metadata, aborting."));
                return false;
            }
            for (const auto &download : library->getDownloads(context, cache, failedFiles, overridePath))
                job->addNetAction(download);
        }
        return true;
    };

    // A copy of the list, so that the additions below leave the shared profile unchanged.
    QList<LibraryPtr> pool = profile->libraries;
    pool += profile->nativeLibraries;
    pool += profile->mavenFiles;
    for (const auto &agent : profile->agents)
        pool.append(agent.library);
    // A profile without a main jar puts a null entry here, which addToJob() turns into a failure.
    pool.append(profile->mainJar);

    QStringList failedLocalLibraries;
    if (!addToJob(pool, m_inst->getLocalLibraryPath(), failedLocalLibraries))
        return;
    QStringList failedLocalJarMods;
    // Jar mods go separately because their local files are looked up in another folder.
    if (!addToJob(profile->jarMods, m_inst->jarModsDir(), failedLocalJarMods))
        return;

    // Checked after both passes, so one message names every missing file.
    if (!failedLocalLibraries.isEmpty() || !failedLocalJarMods.isEmpty()) {
        // Drops the job that was never started, so abort() does not forward to it.
        downloadJob.reset();
        const QString missing = (failedLocalLibraries + failedLocalJarMods).join(QLatin1Char('\n'));
        emitFailed(tr("Some artifacts marked as 'local' are missing their files:\n%1\n\nYou need to either add the "
                      "files, or removed the packages that require them.\nYou'll have to correct this problem "
                      "manually.")
                       .arg(missing));
        return;
    }

    connect(job.get(), &NetJob::succeeded, this, [this] { emitSucceeded(); });
    connect(job.get(), &NetJob::failed, this, &LibrariesTask::jarlibFailed);
    connect(job.get(), &NetJob::aborted, this, [this] { emitAborted(); });
    connect(job.get(), &NetJob::progress, this, &LibrariesTask::progress);
    connect(job.get(), &NetJob::stepProgress, this, &LibrariesTask::propagateStepProgress);
    job->start();
}

void LibrariesTask::jarlibFailed(QString reason)
{
    emitFailed(tr("Game update failed: it was impossible to fetch the required libraries.\nReason:\n%1").arg(reason));
}

bool LibrariesTask::abort()
{
    if (downloadJob)
        return downloadJob->abort();
    qWarning() << "Prematurely aborted LibrariesTask";
    return true;
}
