#pragma once

#include "java/download/RuntimeDownloadTask.h"

#include <QJsonDocument>

namespace Java {

// Fetches a runtime manifest and then every file it lists, each checked by its SHA-1, and
// recreates its folders and links. The runtime appears in its final folder only once it is
// complete.
class ManifestDownloadTask final : public RuntimeDownloadTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ManifestDownloadTask)

public:
    ManifestDownloadTask(QUrl url, QString final_path, QString checksumType = {}, QString checksumHash = {});

public slots:
    // Also drops what the run has staged, and ends a task that still runs as aborted.
    bool abort() override;

protected:
    void executeTask() override;

protected slots:
    void downloadJava(const QJsonDocument &doc);
};

}  // namespace Java
