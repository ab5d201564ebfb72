/*
 * Downloads a runtime archive into the download cache and unpacks it into a staging folder beside
 * the final one. Control runs along task signals: executeTask() starts the fetch, its success
 * calls extractJava(), and a successful unpacking calls finishExtraction(), which checks the links
 * and commits. Each stage overwrites m_task, so an abort reaches the stage that is running. A
 * failure before the staging folder exists just ends the task; later ones also delete what was
 * staged.
 */
#include "ArchiveDownloadTask.h"

#include "core/ApplicationServices.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ExtractZipTask.h"
#include "java/JavaLogging.h"
#include "java/download/RuntimeFiles.h"
#include "java/download/RuntimeStaging.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"

namespace Java {

ArchiveDownloadTask::ArchiveDownloadTask(QUrl url, QString final_path, QString checksumType, QString checksumHash)
    : RuntimeDownloadTask(std::move(url), std::move(final_path), std::move(checksumType), std::move(checksumHash))
{}

void ArchiveDownloadTask::executeTask()
{
    if (!mayDownload())
        return;
    ApplicationServices *app = ApplicationServices::instance();
    if (!app || !app->metacache()) {
        emitFailed(tr("The download cache is not available."));
        return;
    }

    // An address ending in a slash yields an empty name, which is refused below along with names
    // the cache does not consider confined.
    const QString fileName = m_url.fileName(QUrl::FullyDecoded);
    if (fileName.isEmpty() || !HttpMetaCache::isConfinedPath(fileName)) {
        emitFailed(tr("The Java archive address %1 names no usable file.").arg(m_url.toDisplayString()));
        return;
    }
    auto entry = app->metacache()->resolveEntry(QStringLiteral("java"), fileName);
    const QString archivePath = entry->getFullPath();

    auto download = checkedDownload(Net::Download::makeCached(m_url, entry), app->network());
    connect(download.get(), &Task::failed, this, &ArchiveDownloadTask::emitFailed);
    connect(download.get(), &Task::aborted, this, &ArchiveDownloadTask::emitAborted);
    // The path is captured by value because this function has returned by the time the download
    // succeeds.
    connect(download.get(), &Task::succeeded, this, [this, archivePath] { extractJava(archivePath); });
    runStep(download);
}

void ArchiveDownloadTask::extractJava(QString input)
{
    setStatus(tr("Extracting Java"));
    KVLZip::ArchiveReader reader(input);
    if (!reader.collectFiles(true)) {
        emitFailed(tr("Unable to open supplied zip file."));
        return;
    }
    // The first entry alone decides which folder is stripped: "jdk-21/bin/java" gives "jdk-21".
    const QStringList files = reader.getFiles();
    if (files.isEmpty()) {
        emitFailed(tr("No files were found in the supplied zip file."));
        return;
    }
    // Runtime archives hold one top folder named after the build; the runtime is what is in it.
    const QString subdirectory = files.first().split(u'/', Qt::SkipEmptyParts).value(0);

    // Staging starts after the archive has been listed, so an unreadable or empty archive leaves
    // no folder behind.
    m_staging = std::make_unique<RuntimeStaging>(m_final_path);
    QString error;
    if (!m_staging->create(&error)) {
        emitFailed(error);
        return;
    }

    auto zipTask = makeShared<KVLZip::ExtractZipTask>(input, m_staging->path(), subdirectory);
    // Shared by the lambdas below, so it outlives this function and all updates go to one and the
    // same step.
    auto progressStep = std::make_shared<TaskStepProgress>();
    connect(zipTask.get(), &Task::finished, this, [this, progressStep] {
        progressStep->state = TaskStepState::Succeeded;
        propagateStepProgress(*progressStep);
    });
    connect(zipTask.get(), &Task::succeeded, this, &ArchiveDownloadTask::finishExtraction);
    // Here the step's own signal ends the task, since the inherited abort() merely forwards to
    // m_task. The staging folder goes first.
    connect(zipTask.get(), &Task::aborted, this, [this] {
        m_staging->discard();
        emitAborted();
    });
    connect(zipTask.get(), &Task::failed, this, [this, progressStep](QString reason) {
        progressStep->state = TaskStepState::Failed;
        propagateStepProgress(*progressStep);
        failAndDiscard(reason);
    });
    connect(zipTask.get(), &Task::stepProgress, this, &ArchiveDownloadTask::propagateStepProgress);
    connect(zipTask.get(), &Task::progress, this, [this, progressStep](qint64 current, qint64 total) {
        progressStep->update(current, total);
        propagateStepProgress(*progressStep);
    });
    connect(zipTask.get(), &Task::status, this, [this, progressStep](QString status) {
        progressStep->status = status;
        propagateStepProgress(*progressStep);
    });
    // Set before start() so that an abort stops the unpacking and not the finished download.
    m_task = zipTask;
    m_task->start();
}

void ArchiveDownloadTask::finishExtraction()
{
    // Links are judged after everything is unpacked, because where one leads can depend on others.
    const QStringList escaping = escapingLinks(m_staging->path());
    if (!escaping.isEmpty()) {
        failAndDiscard(tr("The Java archive holds a link that leads outside its folder: %1").arg(escaping.first()));
        return;
    }
    commitRuntime();
}

}  // namespace Java
