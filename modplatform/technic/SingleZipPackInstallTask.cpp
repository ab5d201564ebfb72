/*
 * Installs a pack from one zip in three stages: a cached download, extraction on the thread pool,
 * then the pack processor. Signals drive it: executeTask starts the batch, its success starts the
 * worker, and the future watcher reports the result back to the task. m_abortable and
 * m_filesNetJob together tell whether abort() has anything to stop; both are cleared when the
 * download ends, however it ends.
 */
#include "SingleZipPackInstallTask.h"

#include <QDir>
#include <QLoggingCategory>
#include <QtConcurrentRun>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/KVLZip.h"
#include "modplatform/technic/TechnicInstall.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"

Q_LOGGING_CATEGORY(technicZipC, "launcher.modplatform.technic.zip")

namespace Technic {

SingleZipPackInstallTask::SingleZipPackInstallTask(const QUrl &sourceUrl, const QString &minecraftVersion)
    : m_sourceUrl(sourceUrl), m_minecraftVersion(minecraftVersion)
{
}

SingleZipPackInstallTask::~SingleZipPackInstallTask()
{
    // The worker reads the archive reader; it must end before the reader goes.
    m_extractFutureWatcher.waitForFinished();
}

// Only passes the request on; the task itself ends in the batch's aborted handler, which calls
// emitAborted().
bool SingleZipPackInstallTask::abort()
{
    if (!m_abortable || !m_filesNetJob)
        return false;
    return m_filesNetJob->abort();
}

void SingleZipPackInstallTask::releaseBatch()
{
    // The pointer deletes through the event loop, so this is safe inside the batch's own signals.
    m_filesNetJob.reset();
}

void SingleZipPackInstallTask::executeTask()
{
    setStatus(tr("Downloading modpack:\n%1").arg(m_sourceUrl.toString()));
    auto *services = ApplicationServices::instance();
    if (!services || !services->metacache()) {
        emitFailed(tr("The download cache is not available."));
        return;
    }
    if (!TechnicInstall::isAllowedSource(m_sourceUrl)) {
        emitFailed(tr("The modpack's address is not a secure one: %1").arg(m_sourceUrl.toString()));
        return;
    }

    // The path starts with its own slash, so host "h" and path "/a.zip" give the key "h//a.zip".
    // The query takes no part in it.
    const QString path = m_sourceUrl.host(QUrl::FullyDecoded) + QLatin1Char('/') + m_sourceUrl.path(QUrl::FullyDecoded);
    auto entry = services->metacache()->resolveEntry(QStringLiteral("general"), path);
    entry->stale = true;
    m_filesNetJob = NetJob::Ptr(new NetJob(tr("Modpack download"), services->network()));
    m_filesNetJob->addNetAction(Net::ApiDownload::makeCached(m_sourceUrl, entry));
    // Kept in a member because the entry is local and downloadSucceeded needs the path.
    m_archivePath = entry->getFullPath();

    NetJob *job = m_filesNetJob.get();
    connect(job, &NetJob::succeeded, this, &SingleZipPackInstallTask::downloadSucceeded);
    connect(job, &NetJob::progress, this, &SingleZipPackInstallTask::downloadProgressChanged);
    connect(job, &NetJob::stepProgress, this, &SingleZipPackInstallTask::propagateStepProgress);
    connect(job, &NetJob::failed, this, &SingleZipPackInstallTask::downloadFailed);
    connect(job, &NetJob::aborted, this, [this] {
        m_abortable = false;
        setAbortable(false);
        releaseBatch();
        emitAborted();
    });
    job->start();
}

void SingleZipPackInstallTask::downloadProgressChanged(qint64 current, qint64 total)
{
    m_abortable = true;
    setAbortable(true);
    // The download fills at most the first half of the bar.
    setProgress(current / 2, total);
}

void SingleZipPackInstallTask::downloadSucceeded()
{
    m_abortable = false;
    setAbortable(false);
    setStatus(tr("Extracting modpack"));
    const QString extractDir = QDir(FS::PathCombine(stagingFolder(), QStringLiteral("minecraft"))).absolutePath();
    qCDebug(technicZipC) << "Attempting to create instance from" << m_archivePath;

    // The reader is a member because the worker uses it through a raw pointer. The lambda captures
    // no `this`, so the worker does not touch the task's other fields.
    m_packZip = std::make_unique<KVLZip::ArchiveReader>(m_archivePath, 10240);
    KVLZip::ArchiveReader *zip = m_packZip.get();
    m_extractFuture = QtConcurrent::run(QThreadPool::globalInstance(), [zip, extractDir] {
        return KVLZip::extractSubDir(zip, QString(), extractDir);
    });
    // Connected before setFuture(), as a worker that ends quickly could otherwise finish
    // unnoticed.
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::finished, this, &SingleZipPackInstallTask::extractFinished);
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::canceled, this, &SingleZipPackInstallTask::extractAborted);
    m_extractFutureWatcher.setFuture(m_extractFuture);
    releaseBatch();
}

void SingleZipPackInstallTask::downloadFailed(QString reason)
{
    m_abortable = false;
    setAbortable(false);
    releaseBatch();
    emitFailed(reason);
}

// A canceled future also emits finished, after extractAborted has already failed the task; the
// isRunning() test keeps the end from being reported twice.
void SingleZipPackInstallTask::extractFinished()
{
    if (!isRunning())
        return;
    m_packZip.reset();
    // result() must not be called on a canceled future, which may hold no value.
    if (m_extractFuture.isCanceled())
        return;
    const auto result = m_extractFuture.result();
    // Only a missing optional is a failure; an empty list of files still counts as success.
    if (!result) {
        emitFailed(tr("Failed to extract modpack"));
        return;
    }
    TechnicInstall::fixPermissions(stagingFolder(), *this);
    TechnicInstall::runProcessor(
        { globalSettings(), name(), iconKey(), stagingFolder() }, m_minecraftVersion, false, [this] { emitSucceeded(); }, [this](const QString &reason) { emitFailed(reason); });
}

void SingleZipPackInstallTask::extractAborted()
{
    emitFailed(tr("Instance import has been aborted."));
}

}  // namespace Technic
