#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "VarnoPackUpdate.h"

class QLockFile;
class Task;

// One pack update of the base pack's game folder: the update lock, the cache, the download job
// and the apply step on a worker of the global thread pool. The window moves its states around
// the two halves: prepare() while it is ready, run() once it shows the update.
class VarnoPackUpdateRun final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VarnoPackUpdateRun)

public:
    enum class Result {
        Applied,
        LockHeld,         // another run (or another launcher) holds the game folder
        PrepareFailed,    // the cache folder or the download job could not be set up
        DownloadFailed,
        DownloadAborted,
        ApplyFailed,
    };
    Q_ENUM(Result)

    // Kept in the game folder while a run holds it.
    static constexpr char LockFileName[] = ".torvella-pack-update.lock";

    // Removes what a launcher killed while it cleared a dead run's lock left beside the lock
    // (Qt's ".rmlock"), unless a living process holds it.
    static void removeAbandonedLeftovers(const QString &gameFolder);

    VarnoPackUpdateRun(VarnoPackUpdate::Manifest manifest, QString gameFolder, QObject *parent = nullptr);
    ~VarnoPackUpdateRun() override;

    // Takes the lock without waiting, prepares the cache and builds the download job. False,
    // with the reason in result(), when the run cannot begin; the lock is then released.
    bool prepare(QNetworkAccessManager *network);
    // Starts the download job, or the apply step at once when nothing needs downloading. Call
    // once, after a successful prepare(). Ends with finished().
    void run();
    // Aborts the download; the apply step, once begun, runs to its end.
    void abort();

    // The download job while it runs, for progress and abort; null otherwise.
    Task *runningTask() const;
    Result result() const { return m_result; }
    QString gameFolder() const { return m_gameFolder; }

signals:
    void progress(qint64 current, qint64 total);
    // The download is done and the files are being put into place.
    void applying();
    void finished(VarnoPackUpdateRun::Result result);

private:
    void onDownloadFinished();
    void startApply();
    void finish(Result result);

    const VarnoPackUpdate::Manifest m_manifest;
    const QString m_gameFolder;
    QString m_cacheFolder;
    std::shared_ptr<QLockFile> m_lock;
    NetJob::Ptr m_job;
    bool m_downloading = false;
    Result m_result = Result::PrepareFailed;
};
