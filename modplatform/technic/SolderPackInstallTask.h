#pragma once

#include <QFutureWatcher>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include "instances/InstanceTask.h"
#include "net/NetJob.h"

class QNetworkAccessManager;

namespace Technic {

// A Technic pack served by a Solder server: the build's archive list from the server, every
// archive downloaded (and checked against its MD5) into a folder of the task, the archives
// extracted in order into the staging folder's "minecraft" folder on the thread pool, and the
// result handed to the pack processor.
class SolderPackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SolderPackInstallTask)
public:
    // `minecraftVersion` may be empty; the build's own game version wins over it.
    SolderPackInstallTask(QNetworkAccessManager *network, const QUrl &solderUrl, const QString &pack,
                          const QString &version, const QString &minecraftVersion);
    ~SolderPackInstallTask() override;

    bool canAbort() const override { return true; }
    // Taken only while the archives download and have reported progress.
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void fileListSucceeded(QByteArray *response);
    void downloadSucceeded();
    void downloadFailed(QString reason);
    void downloadProgressChanged(qint64 current, qint64 total);
    void downloadAborted();
    void extractFinished();
    void extractAborted();

private:
    void releaseBatch();
    void follow(NetJob *job);

    QPointer<QNetworkAccessManager> m_network;
    QUrl m_solderUrl;
    QString m_pack;
    QString m_version;
    QString m_minecraftVersion;
    bool m_abortable = false;
    NetJob::Ptr m_filesNetJob;
    QTemporaryDir m_outputDir;
    int m_modCount = 0;
    QFuture<bool> m_extractFuture;
    QFutureWatcher<bool> m_extractFutureWatcher;
};

}  // namespace Technic
