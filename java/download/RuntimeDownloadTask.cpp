/*
 * Carries the state and steps that the archive and manifest downloads share. A subclass first
 * calls mayDownload(), then wraps its request with checkedDownload() and hands the job to
 * runStep(); once its files are staged, commitRuntime() or failAndDiscard() ends the task. m_task
 * holds the current step and m_staging the folder being filled, which stays null until a subclass
 * creates it.
 */
#include "RuntimeDownloadTask.h"

#include "java/download/JavaDownloadChecks.h"
#include "java/download/RuntimeFiles.h"
#include "java/download/RuntimeStaging.h"
#include "net/Download.h"
#include "net/NetJob.h"

namespace Java {

RuntimeDownloadTask::RuntimeDownloadTask(QUrl url, QString finalPath, QString checksumType, QString checksumHash)
    : Task(true), m_url(std::move(url)), m_final_path(std::move(finalPath)), m_checksum_type(std::move(checksumType)),
      m_checksum_hash(std::move(checksumHash))
{}

// Defined here because the header only declares RuntimeStaging, and unique_ptr needs the full type
// to delete it.
RuntimeDownloadTask::~RuntimeDownloadTask() = default;

bool RuntimeDownloadTask::mayDownload()
{
    setStatus(tr("Downloading Java"));
    if (const QString refusal = refuseDownload(m_url, m_checksum_type, m_checksum_hash); !refusal.isEmpty()) {
        emitFailed(refusal);
        return false;
    }
    return true;
}

shared_qobject_ptr<NetJob> RuntimeDownloadTask::checkedDownload(const shared_qobject_ptr<Net::Download> &action,
                                                                QNetworkAccessManager *network) const
{
    auto download = makeShared<NetJob>(QStringLiteral("JRE::DownloadJava"), network);
    action->addValidator(makeChecksumValidator(m_checksum_type, m_checksum_hash));
    download->addNetAction(action);
    return download;
}

void RuntimeDownloadTask::runStep(const Task::Ptr &step)
{
    connect(step.get(), &Task::progress, this, &RuntimeDownloadTask::setProgress);
    connect(step.get(), &Task::stepProgress, this, &RuntimeDownloadTask::propagateStepProgress);
    connect(step.get(), &Task::status, this, &RuntimeDownloadTask::setStatus);
    connect(step.get(), &Task::details, this, &RuntimeDownloadTask::setDetails);
    // Stored before start() so that an abort arriving while the step starts already finds it.
    m_task = step;
    m_task->start();
}

void RuntimeDownloadTask::commitRuntime()
{
    // Only a folder that can run is put in place of what may already be installed.
    if (!holdsJavaRuntime(m_staging->path())) {
        failAndDiscard(tr("Failed to find Java binary path"));
        return;
    }
    QString error;
    // A failed commit leaves the staged folder where it was, so it still has to be discarded.
    if (!m_staging->commit(&error)) {
        failAndDiscard(error);
        return;
    }
    emitSucceeded();
}

void RuntimeDownloadTask::failAndDiscard(const QString &reason)
{
    // Null when the task fails before anything was staged.
    if (m_staging)
        m_staging->discard();
    emitFailed(reason);
}

bool RuntimeDownloadTask::abort()
{
    if (m_task)
        return m_task->abort();
    return true;
}

}  // namespace Java
