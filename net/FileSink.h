#pragma once

#include <QString>

#include <memory>

#include "Sink.h"

class PSaveFile;

namespace Net {

// Streams the response into a save file that replaces the target only when the whole body
// arrived and every validator agreed; until then the old file stays as it was.
class FileSink : public Sink {
public:
    explicit FileSink(const QString &targetPath);
    ~FileSink() override;

    Task::State init(QNetworkRequest &request) override;
    Task::State write(QByteArray &data) override;
    Task::State abort() override;
    Task::State finalize(QNetworkReply &reply) override;
    // A non-empty target file that matches every expected checksum.
    bool hasLocalData() override;

protected:
    virtual Task::State initCache(QNetworkRequest &request);
    virtual Task::State finalizeCache(QNetworkReply &reply);

    bool targetHasContent() const;
    bool targetMatchesChecksums() const;

    QString m_targetPath;
    bool m_dataWritten = false;
    // The last finalize replaced the target file.
    bool m_committed = false;
    std::unique_ptr<PSaveFile> m_saveFile;
};

}  // namespace Net
