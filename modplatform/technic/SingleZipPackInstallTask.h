#pragma once

#include <QFutureWatcher>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

#include "instances/InstanceTask.h"
#include "net/NetJob.h"

namespace KVLZip {
class ArchiveReader;
}

namespace Technic {

// A Technic pack published as one zip: downloaded through the meta cache (revalidated every
// time), extracted into the staging folder's "minecraft" folder on the thread pool, and handed
// to the pack processor.
class SingleZipPackInstallTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleZipPackInstallTask)
public:
    // `minecraftVersion` may be empty.
    SingleZipPackInstallTask(const QUrl &sourceUrl, const QString &minecraftVersion);
    ~SingleZipPackInstallTask() override;

    bool canAbort() const override { return true; }
    // Taken only while the download runs and has reported progress.
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void downloadSucceeded();
    void downloadFailed(QString reason);
    void downloadProgressChanged(qint64 current, qint64 total);
    void extractFinished();
    void extractAborted();

private:
    void releaseBatch();

    QUrl m_sourceUrl;
    QString m_minecraftVersion;
    bool m_abortable = false;
    NetJob::Ptr m_filesNetJob;
    QString m_archivePath;
    std::unique_ptr<KVLZip::ArchiveReader> m_packZip;
    QFuture<std::optional<QStringList>> m_extractFuture;
    QFutureWatcher<std::optional<QStringList>> m_extractFutureWatcher;
};

}  // namespace Technic
