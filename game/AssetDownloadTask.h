#pragma once

#include "core/Task.h"

#include "AssetsIndex.h"

#include <QFutureWatcher>

#include <atomic>
#include <memory>

class NetJob;

// Fetches the objects of an assets index that are missing under "assets/objects" or do not have
// their listed size, as one download job, each checked against its hash. The look at the files
// and the making of their requests happen on the global thread pool: with thousands of objects
// they would hold up the thread that runs the task, which only starts the job.
class AssetDownloadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDownloadTask)
public:
    // `baseUrl` is where the objects are fetched from, ending in "/".
    AssetDownloadTask(AssetsIndex index, QString baseUrl);
    ~AssetDownloadTask() override;

    bool canAbort() const override { return true; }
    bool isMultiStep() const override;
    QList<TaskStepProgress::Ptr> getStepProgress() const override;

signals:
    // The look found objects to fetch, and their download starts now. Not emitted when none
    // is missing.
    void downloading();

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    void lookFinished();
    // Forgets the look, so that what it still delivers reaches nobody.
    void dropLook();
    // Lets go of a previous run's job and requests, a batch at a time.
    void releaseDownloads();

    AssetsIndex m_index;
    QString m_baseUrl;
    QFutureWatcher<Net::NetRequest::Ptr> *m_look = nullptr;
    // Tells the look's workers to make no more requests.
    std::shared_ptr<std::atomic<bool>> m_lookCancelled;
    shared_qobject_ptr<NetJob> m_job;
    // The job's requests, held once more so that they can be let go in steps.
    QList<Net::NetRequest::Ptr> m_downloads;
};
