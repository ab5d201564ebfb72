#include "FileSink.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>
#include <QFileInfo>
#include <QNetworkReply>

#include "core/FileSystem.h"
#include "ChecksumValidator.h"
#include "FileCommitQueue.h"
#include "Logging.h"
#include "StagedFile.h"

#include <utility>

namespace Net {

namespace {

// Bodies up to this size are held in memory until the file is committed. A job has at most a
// few hundred files waiting for their commit, so this bounds what it holds to some tens of MiB.
constexpr qsizetype heldBodyLimit = 256 * 1024;

}  // namespace

FileSink::FileSink(const QString &targetPath) : m_targetPath(targetPath) {}

FileSink::~FileSink() = default;

Task::State FileSink::init(QNetworkRequest &request)
{
    m_committed = false;
    m_storageError = 0;
    m_storagePath.clear();
    // A validator that refuses at the start refuses the stored copy too, and leaves no trace:
    // no folder, no companion.
    if (!initAllValidators(request))
        return Task::State::Failed;
    const Task::State cacheState = initCache(request);
    if (cacheState != Task::State::Running)
        return cacheState;

    // Nothing is asked of the server for a file that has no folder to go into. Thousands of
    // files of a job go into a few folders, so the last one made on this thread is not looked
    // at again; one removed meanwhile is made again when the file is committed.
    thread_local QString knownFolder;
    const QString folder = m_targetPath.left(qMax<qsizetype>(0, m_targetPath.lastIndexOf(QLatin1Char('/'))));
    if (folder != knownFolder) {
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            qCCritical(taskNetLogC) << "Could not create folder for " + m_targetPath;
            m_failReason = QStringLiteral("Could not create folder");
            return Task::State::Failed;
        }
        knownFolder = folder;
    }

    m_dataWritten = false;
    m_held.clear();
    // Created when the body turns out too large to hold, or else on the committing worker.
    m_saveFile = std::make_unique<StagedFile>(m_targetPath);
    return Task::State::Running;
}

bool FileSink::openStagedFile()
{
    if (m_saveFile->openCompanionMakingFolder())
        return true;
    m_failReason = QStringLiteral("Could not open %1 for writing: %2").arg(m_targetPath, m_saveFile->errorString());
    noteStorageFailure(m_targetPath, m_saveFile->systemError());
    qCCritical(taskNetLogC) << m_failReason;
    m_saveFile.reset();
    return false;
}

Task::State FileSink::write(QByteArray &data)
{
    // A chunk after a refused one: the first refusal says why.
    if (!m_saveFile && !m_failReason.isEmpty())
        return Task::State::Failed;
    if (m_saveFile && writeAllValidators(data)) {
        // Most files of a job are small: held until the end, they are created, written and
        // put in place together on the committing worker, which keeps this thread free for
        // the transfers. A large body streams into its file as it comes.
        if (!m_saveFile->isOpen() && m_held.size() + data.size() <= heldBodyLimit) {
            m_held.append(data);
            m_dataWritten = true;
            return Task::State::Running;
        }
        if (!m_saveFile->isOpen()) {
            if (!openStagedFile())
                return Task::State::Failed;
            const QByteArray held = std::exchange(m_held, QByteArray());
            if (m_saveFile->write(held) != held.size())
                return writeFailed();
        }
        if (m_saveFile->write(data) == data.size()) {
            m_dataWritten = true;
            return Task::State::Running;
        }
    }
    return writeFailed();
}

Task::State FileSink::writeFailed()
{
    QString error = QStringLiteral("Validators failed");
    if (m_saveFile && m_saveFile->systemError() != 0) {
        // Qt keeps quiet about a write that fell short, as when the disk fills up mid-chunk.
        error = m_saveFile->error() != QFileDevice::NoError ? m_saveFile->errorString()
                                                            : QString::fromLocal8Bit(std::strerror(m_saveFile->systemError()));
        noteStorageFailure(m_targetPath, m_saveFile->systemError());
    }
    m_failReason = QStringLiteral("Failed writing into %1: %2").arg(m_targetPath, error);
    qCCritical(taskNetLogC) << m_failReason;
    m_saveFile.reset();
    m_held.clear();
    m_dataWritten = false;
    return Task::State::Failed;
}

Task::State FileSink::abort()
{
    m_saveFile.reset();
    m_held.clear();
    abortAllValidators();
    return Task::State::Failed;
}

Task::State FileSink::finalize(QNetworkReply &reply)
{
    bool isNumber = false;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(&isNumber);
    const bool gotBody = (isNumber && (status == 200 || status == 203)) || m_dataWritten;
    // 304 Not Modified confirms the copy we already hold; any other answer without a body
    // (204 No Content, for one) brought nothing to store and is no download.
    const bool confirmsStoredCopy = isNumber && status == 304 && targetHasContent();

    if (gotBody) {
        if (!finalizeAllValidators(reply)) {
            m_failReason = validatorFailure().isEmpty()
                               ? QStringLiteral("Failed to finalize validators")
                               : QCoreApplication::translate("Net::FileSink", "The download of %1 was refused. %2")
                                     .arg(m_targetPath, validatorFailure());
            qCCritical(taskNetLogC) << m_failReason;
            return Task::State::Failed;
        }
        if (!m_saveFile || m_saveFile->error() != QFileDevice::NoError) {
            const QString error = m_saveFile ? m_saveFile->errorString() : QStringLiteral("nothing was written");
            const int systemError = m_saveFile ? m_saveFile->systemError() : 0;
            m_saveFile.reset();
            return committed({error, systemError});
        }
        if (!m_saveFile->isOpen())
            m_saveFile->holdContent(std::exchange(m_held, QByteArray()));
        m_finalizing = &reply;
        if (!commitsInBatches())
            return committed(FileCommitQueue::commitNow(std::move(m_saveFile)));
        std::weak_ptr<int> alive = m_alive;
        FileCommitQueue::forThisThread()->commit(std::move(m_saveFile), [this, alive](const FileCommitQueue::Outcome &outcome) {
            if (alive.expired())
                return;
            const Task::State state = committed(outcome);
            if (m_finishHandler)
                m_finishHandler(state);
        });
        return Task::State::Running;
    } else if (!confirmsStoredCopy) {
        m_failReason = QStringLiteral("No data was received for %1 (HTTP status %2)")
                           .arg(m_targetPath, isNumber ? QString::number(status) : QStringLiteral("none"));
        qCCritical(taskNetLogC) << m_failReason;
        return Task::State::Failed;
    }

    m_saveFile.reset();
    return finalizeCache(reply);
}

Task::State FileSink::committed(const FileCommitQueue::Outcome &outcome)
{
    if (!outcome.error.isEmpty()) {
        m_failReason = QStringLiteral("Failed to commit changes to %1: %2").arg(m_targetPath, outcome.error);
        noteStorageFailure(m_targetPath, outcome.systemError);
        qCCritical(taskNetLogC) << m_failReason;
        return Task::State::Failed;
    }
    m_committed = true;
    if (!m_finalizing) {
        m_failReason = QStringLiteral("The request for %1 ended before its file was in place").arg(m_targetPath);
        return Task::State::Failed;
    }
    return finalizeCache(*m_finalizing);
}

bool FileSink::hasLocalData()
{
    return targetHasContent() && targetMatchesChecksums();
}

Task::State FileSink::initCache(QNetworkRequest &)
{
    return Task::State::Running;
}

Task::State FileSink::finalizeCache(QNetworkReply &)
{
    return Task::State::Succeeded;
}

bool FileSink::targetHasContent() const
{
    const QFileInfo info(m_targetPath);
    return info.exists() && info.size() != 0;
}

// Stored data only stands in for a download when it is what the download was meant to be.
bool FileSink::targetMatchesChecksums() const
{
    for (const auto &validator : validators) {
        const auto *checksum = dynamic_cast<const ChecksumValidator *>(validator.get());
        if (checksum && !checksum->matchesFile(m_targetPath))
            return false;
    }
    return true;
}

}  // namespace Net
