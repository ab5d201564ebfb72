#pragma once

#include "core/Task.h"

#include <QJsonDocument>
#include <QUrl>

#include <memory>

namespace Java {

class RuntimeStaging;

// Fetches a runtime manifest and then every file it lists, each checked by its SHA-1, and
// recreates its folders and links. The runtime appears in its final folder only once it is
// complete.
class ManifestDownloadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManifestDownloadTask)

public:
    ManifestDownloadTask(QUrl url, QString final_path, QString checksumType = {}, QString checksumHash = {});
    ~ManifestDownloadTask() override;

    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

protected slots:
    void downloadJava(const QJsonDocument &doc);

private:
    void finishDownload();
    void failAndDiscard(const QString &reason);

    QUrl m_url;
    QString m_final_path;
    QString m_checksum_type;
    QString m_checksum_hash;
    Task::Ptr m_task;
    std::unique_ptr<RuntimeStaging> m_staging;
};

}  // namespace Java
