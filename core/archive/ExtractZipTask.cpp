/*
 * Runs extract() on a pool thread and turns its outcome into the task's signals. The worker
 * returns an error text or nothing, and the watcher then calls finish(). abort() only flags the
 * future, which extract() polls before each entry.
 */
#include "ExtractZipTask.h"

#include <QThreadPool>
#include <QtConcurrentRun>

#include "KVLZip.h"

namespace KVLZip {

ExtractZipTask::ExtractZipTask(QString input, QDir outputDir, QString subdirectory, FilterFunction takes)
    : Task(true),
      m_input(std::move(input)),
      m_outputDir(std::move(outputDir)),
      m_subdirectory(std::move(subdirectory)),
      m_takes(std::move(takes))
{}

ExtractZipTask::~ExtractZipTask()
{
    // The worker uses this object's members, so they must outlive it.
    m_zipWatcher.waitForFinished();
}

void ExtractZipTask::executeTask()
{
    m_zipFuture = QtConcurrent::run(QThreadPool::globalInstance(), [this](Promise &promise) { promise.addResult(extractZip(promise)); });
    // Connected before setFuture(), so that a worker ending at once is not missed.
    connect(&m_zipWatcher, &QFutureWatcher<std::optional<QString>>::finished, this, &ExtractZipTask::finish);
    m_zipWatcher.setFuture(m_zipFuture);
}

std::optional<QString> ExtractZipTask::extractZip(Promise &promise)
{
    ExtractionObserver observer;
    observer.canceled = [&promise] { return promise.isCanceled(); };
    observer.counted = [this](qsizetype files) {
        setStatus(tr("Extracting files..."));
        setProgress(0, files);
    };
    observer.step = [this] { setProgress(getProgress() + 1, getTotalProgress()); };
    observer.unpacking = [this](const QString &taken) { setStatus(tr("Unpacking: ") + taken); };

    const ExtractionResult result = extract(m_input, m_subdirectory, m_outputDir.absolutePath(), observer, Landing::Staged, m_takes);
    // An empty archive sets no error, so the task still succeeds.
    if (result.empty)
        logWarning(tr("Extracting empty archives seems odd..."));
    return result.error;
}

void ExtractZipTask::finish()
{
    // Asked before result(): a canceled future takes no result from the worker.
    if (m_zipFuture.isCanceled()) {
        emitAborted();
        return;
    }
    const std::optional<QString> result = m_zipFuture.result();
    if (result)
        emitFailed(*result);
    else
        emitSucceeded();
}

bool ExtractZipTask::abort()
{
    // False before the start and once the worker has returned, even with finish() still pending.
    if (m_zipFuture.isRunning()) {
        m_zipFuture.cancel();
        return true;
    }
    return false;
}

}  // namespace KVLZip
