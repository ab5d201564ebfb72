#pragma once

#include "core/Task.h"

#include <QUrl>

#include <memory>

namespace Java {

class RuntimeStaging;

// Fetches one runtime archive (zip or tar.gz) into the download cache, checks it, and unpacks
// it with its single top folder stripped. The runtime appears in its final folder only once
// it is complete.
class ArchiveDownloadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveDownloadTask)

public:
    ArchiveDownloadTask(QUrl url, QString final_path, QString checksumType = {}, QString checksumHash = {});
    ~ArchiveDownloadTask() override;

    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

protected slots:
    void extractJava(QString input);

private:
    void finishExtraction();

    QUrl m_url;
    QString m_final_path;
    QString m_checksum_type;
    QString m_checksum_hash;
    Task::Ptr m_task;
    std::unique_ptr<RuntimeStaging> m_staging;
};

}  // namespace Java
