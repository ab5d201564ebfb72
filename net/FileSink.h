#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>

#include "FileCommitQueue.h"
#include "Sink.h"

class QNetworkReply;

namespace Net {

class StagedFile;

// Streams the response into a companion file that replaces the target only when the whole
// body arrived, every validator agreed and the data is durable; until then the old file stays
// as it was. A small body is held in memory instead, and its companion is made and written
// when it is committed. The syncing and the rename go through the thread's FileCommitQueue, so finalize
// answers Running for a body and the finish handler hears the outcome.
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
    bool mayRunOnNetworkThread() const override { return validatorsKeepToThemselves(); }
    bool writesFiles() const override { return true; }

protected:
    virtual Task::State initCache(QNetworkRequest &request);
    virtual Task::State finalizeCache(QNetworkReply &reply);
    // Whether finalize may hand the file to the commit queue and answer Running; otherwise it
    // syncs and renames it before it returns.
    virtual bool commitsInBatches() const { return true; }

    bool targetHasContent() const;
    bool targetMatchesChecksums() const;

    QString m_targetPath;
    bool m_dataWritten = false;
    // The last finalize replaced the target file.
    bool m_committed = false;
    std::unique_ptr<StagedFile> m_saveFile;
    // The body so far, while it is small enough to be written only when it is committed.
    QByteArray m_held;

private:
    // Creates the companion for a body too large to hold; false with the failure noted.
    bool openStagedFile();
    Task::State writeFailed();
    // The rest of finalize once the commit queue answered.
    Task::State committed(const FileCommitQueue::Outcome &outcome);

    QPointer<QNetworkReply> m_finalizing;
    // Gone with the sink, so that a commit ending later does not call into a deleted sink.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace Net
