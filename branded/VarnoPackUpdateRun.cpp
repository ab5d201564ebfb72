/*
 * Carries one pack update from lock to result across two threads. prepare() gathers lock, cache
 * and job; run() downloads and, by a queued slot, reaches startApply(), which hands copies of the
 * data and the lock to a pool thread. A future watcher brings the outcome back to this object's
 * thread, where finish() reports it. The lock passes from prepare() to the worker, or is dropped
 * when the download fails.
 */
#include "VarnoPackUpdateRun.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QLockFile>
#include <QLoggingCategory>
#include <QtConcurrentRun>

#include "core/AbandonedLock.h"

Q_LOGGING_CATEGORY(varnoPackUpdateLog, "launcher.branded.packupdate")

VarnoPackUpdateRun::VarnoPackUpdateRun(VarnoPackUpdate::Manifest manifest, QString gameFolder, QObject *parent)
    : QObject(parent), m_manifest(std::move(manifest)), m_gameFolder(std::move(gameFolder))
{}

VarnoPackUpdateRun::~VarnoPackUpdateRun()
{
    // Disconnecting first keeps the abort from calling back into an object being destroyed. An
    // apply step already begun is not stopped: its worker goes on with its own copies and the
    // lock.
    if (m_job && m_downloading) {
        disconnect(m_job.get(), nullptr, this, nullptr);
        m_job->abort();
    }
}

void VarnoPackUpdateRun::removeAbandonedLeftovers(const QString &gameFolder)
{
    const QString clearing = gameFolder + QLatin1Char('/') + QLatin1String(LockFileName) + QStringLiteral(".rmlock");
    if (QFileInfo::exists(clearing))
        AbandonedLock::remove(clearing);
}

bool VarnoPackUpdateRun::prepare(QNetworkAccessManager *network)
{
    const QString lockPath = m_gameFolder + QLatin1Char('/') + QLatin1String(LockFileName);
    auto lock = std::make_shared<QLockFile>(lockPath);
    // Any lock left behind counts as held until its owner is found dead: no time-based guess.
    // Qt finds a dead owner only through the id in the file, which a kill right after creating
    // the file leaves out; the owner's hold on the file tells in every case.
    lock->setStaleLockTime(0);
    bool locked = lock->tryLock(0);
    // Clearing is tried once. If another launcher takes the lock in between, the second tryLock()
    // fails and this run gives up.
    if (!locked && lock->error() == QLockFile::LockFailedError && AbandonedLock::remove(lockPath))
        locked = lock->tryLock(0);
    if (!locked) {
        qCWarning(varnoPackUpdateLog) << "The pack update lock in" << m_gameFolder << "is held elsewhere";
        m_result = Result::LockHeld;
        return false;
    }
    removeAbandonedLeftovers(m_gameFolder);
    m_cacheFolder = VarnoPackUpdate::prepareCache(m_manifest, m_gameFolder);
    if (m_cacheFolder.isEmpty()) {
        qCWarning(varnoPackUpdateLog) << "The update cache in" << m_gameFolder << "cannot be used";
        m_result = Result::PrepareFailed;
        return false;
    }
    m_job = VarnoPackUpdate::download(m_manifest, m_gameFolder, m_cacheFolder, network);
    if (!m_job) {
        qCWarning(varnoPackUpdateLog) << "The pack update download could not be set up for" << m_gameFolder;
        m_result = Result::PrepareFailed;
        return false;
    }
    // Kept only now: on the early returns above, the local pointer goes away and the QLockFile
    // destructor releases the lock.
    m_lock = std::move(lock);
    return true;
}

Task *VarnoPackUpdateRun::runningTask() const
{
    return m_downloading ? m_job.get() : nullptr;
}

void VarnoPackUpdateRun::run()
{
    Q_ASSERT(m_job && m_lock);
    // On this path applying() is emitted from within run(), so listeners have to be connected
    // beforehand.
    if (m_job->size() == 0) {
        m_job.reset();
        startApply();
        return;
    }
    m_downloading = true;
    connect(m_job.get(), &Task::progress, this, &VarnoPackUpdateRun::progress);
    // Queued, so the slot, which lets go of the job, runs after the job's own emit has returned.
    connect(m_job.get(), &Task::finished, this, &VarnoPackUpdateRun::onDownloadFinished, Qt::QueuedConnection);
    m_job->start();
}

void VarnoPackUpdateRun::abort()
{
    if (m_job && m_downloading)
        m_job->abort();
}

void VarnoPackUpdateRun::onDownloadFinished()
{
    m_downloading = false;
    // State and failure text are read before the reset below drops the job.
    const bool succeeded = m_job->wasSuccessful();
    const bool aborted = m_job->getState() == Task::State::AbortedByUser;
    if (!succeeded)
        qCWarning(varnoPackUpdateLog) << "The pack update download failed:" << m_job->failReason();
    m_job.reset();
    if (succeeded) {
        startApply();
        return;
    }
    // Released before finished() goes out, so a listener can begin a new run at once.
    m_lock.reset();
    finish(aborted ? Result::DownloadAborted : Result::DownloadFailed);
}

void VarnoPackUpdateRun::startApply()
{
    emit applying();
    // The worker gets copies and the only reference to the lock, which it releases when apply
    // has returned; this thread does not touch either again.
    auto work = [manifest = m_manifest, gameFolder = m_gameFolder, cacheFolder = m_cacheFolder, lock = std::move(m_lock)]() mutable {
        const bool applied = VarnoPackUpdate::apply(manifest, gameFolder, cacheFolder);
        // Unlocked before the future finishes, so the folder is free by the time finished() is
        // emitted.
        lock->unlock();
        lock.reset();
        return applied;
    };
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        watcher->deleteLater();
        const bool applied = watcher->result();
        if (!applied)
            qCWarning(varnoPackUpdateLog) << "Applying pack revision" << m_manifest.revision << "to" << m_gameFolder << "failed";
        finish(applied ? Result::Applied : Result::ApplyFailed);
    });
    // Set after connecting, so that even a future that ends at once is reported.
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void VarnoPackUpdateRun::finish(Result result)
{
    // Stored before the signal, so a listener that asks result() gets the same value.
    m_result = result;
    emit finished(result);
}
