#include "AssetDownloadTask.h"

#include "core/GameServices.h"

#include "net/NetJob.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrentMap>

namespace {

// Deleting thousands of requests takes tens of milliseconds. A finished job's are let go a batch
// at a time, each in its own turn of the event loop, once the job that also holds them is gone,
// so that the end of a large download does not freeze the thread it ran on.
class GradualRelease final : public QObject {
public:
    GradualRelease(NetJob::Ptr job, QList<Net::NetRequest::Ptr> downloads) : m_downloads(std::move(downloads))
    {
        if (!job) {
            releaseSome();
            return;
        }
        connect(job.get(), &QObject::destroyed, this, &GradualRelease::releaseSome);
    }

private:
    static constexpr qsizetype perTurn = 200;

    void releaseSome()
    {
        const qsizetype count = qMin(perTurn, m_downloads.size());
        m_downloads.remove(m_downloads.size() - count, count);
        if (m_downloads.isEmpty())
            deleteLater();
        else
            QTimer::singleShot(0, this, &GradualRelease::releaseSome);
    }

    QList<Net::NetRequest::Ptr> m_downloads;
};

}  // namespace

AssetDownloadTask::AssetDownloadTask(AssetsIndex index, QString baseUrl)
    : Task(true), m_index(std::move(index)), m_baseUrl(std::move(baseUrl))
{}

AssetDownloadTask::~AssetDownloadTask()
{
    dropLook();
    releaseDownloads();
}

void AssetDownloadTask::releaseDownloads()
{
    if (!m_downloads.isEmpty())
        new GradualRelease(std::move(m_job), std::move(m_downloads));
    m_job.reset();
    m_downloads.clear();
}

bool AssetDownloadTask::isMultiStep() const
{
    return m_job && m_job->isMultiStep();
}

QList<TaskStepProgress::Ptr> AssetDownloadTask::getStepProgress() const
{
    return m_job ? m_job->getStepProgress() : QList<TaskStepProgress::Ptr>();
}

void AssetDownloadTask::executeTask()
{
    releaseDownloads();
    // Names that share an object share its file: it is fetched once.
    QList<AssetObject> objects;
    objects.reserve(m_index.objects.size());
    QSet<QString> hashes;
    hashes.reserve(m_index.objects.size());
    for (const AssetObject &object : std::as_const(m_index.objects)) {
        if (!hashes.contains(object.hash)) {
            hashes.insert(object.hash);
            objects.append(object);
        }
    }

    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_lookCancelled = cancelled;
    m_look = new QFutureWatcher<Net::NetRequest::Ptr>(this);
    connect(m_look, &QFutureWatcherBase::finished, this, &AssetDownloadTask::lookFinished);
    // Each request comes here as soon as it is made. A request dropped because the look was
    // forgotten is then deleted here too, through the event loop, never on a pool thread.
    QThread *home = thread();
    const QString base = m_baseUrl;
    m_look->setFuture(QtConcurrent::mapped(QThreadPool::globalInstance(), std::move(objects),
                                           [home, base, cancelled](const AssetObject &object) -> Net::NetRequest::Ptr {
                                               if (*cancelled)
                                                   return nullptr;
                                               auto download = object.getDownloadAction(base);
                                               if (download)
                                                   download->moveToThread(home);
                                               return download;
                                           }));
}

void AssetDownloadTask::lookFinished()
{
    auto job = makeShared<NetJob>(QCoreApplication::translate("QObject", "Assets for %1").arg(m_index.id),
                                  GameServices::network());
    const QFuture<Net::NetRequest::Ptr> future = m_look->future();
    for (int i = 0; i < future.resultCount(); ++i) {
        if (auto download = future.resultAt(i)) {
            job->addNetAction(download);
            m_downloads.append(download);
        }
    }
    m_look->deleteLater();
    m_look = nullptr;
    m_lookCancelled.reset();
    if (job->size() == 0) {
        emitSucceeded();
        return;
    }
    m_job = job;
    propagateFromOther(job.get());
    connect(job.get(), &Task::succeeded, this, [this] { emitSucceeded(); });
    connect(job.get(), &Task::failed, this, [this](const QString &reason) { emitFailed(reason); });
    connect(job.get(), &Task::aborted, this, [this] { emitAborted(); });
    emit downloading();
    job->start();
}

bool AssetDownloadTask::abort()
{
    if (m_job)
        return m_job->abort();
    if (!isRunning())
        return true;
    dropLook();
    emitAborted();
    return true;
}

void AssetDownloadTask::dropLook()
{
    if (m_lookCancelled)
        *m_lookCancelled = true;
    m_lookCancelled.reset();
    if (m_look) {
        m_look->disconnect(this);
        m_look->future().cancel();
        m_look->deleteLater();
        m_look = nullptr;
    }
}
