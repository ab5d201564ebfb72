#pragma once

#include "java/download/RuntimeDownloadTask.h"

namespace Java {

// Fetches one runtime archive (zip or tar.gz) into the download cache, checks it, and unpacks
// it with its single top folder stripped. The runtime appears in its final folder only once
// it is complete.
class ArchiveDownloadTask final : public RuntimeDownloadTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveDownloadTask)

public:
    ArchiveDownloadTask(QUrl url, QString final_path, QString checksumType = {}, QString checksumHash = {});

protected:
    void executeTask() override;

protected slots:
    void extractJava(QString input);

private:
    void finishExtraction();
};

}  // namespace Java
