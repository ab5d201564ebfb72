#pragma once

#include "core/Task.h"

#include <QUrl>

#include <memory>

class NetJob;
class QNetworkAccessManager;

namespace Net {
class Download;
}

namespace Java {

class RuntimeStaging;

// What the archive and the manifest download of a runtime have in common: the checks before
// anything is fetched, the step that runs now (its progress is the task's, an abort stops it),
// and the staging folder whose runtime is put in place only once it can run.
class RuntimeDownloadTask : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RuntimeDownloadTask)

public:
    ~RuntimeDownloadTask() override;

    bool canAbort() const override { return true; }

public slots:
    // Stops the step that runs; true when none does.
    bool abort() override;

protected:
    RuntimeDownloadTask(QUrl url, QString finalPath, QString checksumType, QString checksumHash);

    // Shows that the download begins and makes the checks every runtime download makes first;
    // false, with the task failed, when it may not go ahead.
    bool mayDownload();
    // A job on `network` that fetches `action`, checked against the checksum the task was given.
    shared_qobject_ptr<NetJob> checkedDownload(const shared_qobject_ptr<Net::Download> &action, QNetworkAccessManager *network) const;
    // Starts `step` as the one an abort stops, showing its progress, status and details as the
    // task's own. What its end leads to the caller connects first.
    void runStep(const Task::Ptr &step);
    // Moves the staged runtime into place and succeeds; a folder without a Java binary, or one
    // that cannot be moved, is discarded and the task fails.
    void commitRuntime();
    void failAndDiscard(const QString &reason);

    QUrl m_url;
    QString m_final_path;
    QString m_checksum_type;
    QString m_checksum_hash;
    Task::Ptr m_task;
    std::unique_ptr<RuntimeStaging> m_staging;
};

}  // namespace Java
