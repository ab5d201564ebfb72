/*
 * Loads one meta-data entity from its copy below the "meta" folder and, when that is not enough,
 * from the server. The local step hashes and parses the file and may finish the task; otherwise a
 * download job with validators takes over, and its signals decide the outcome. The task writes the
 * entity's load state and file hash directly, and later runs and BaseEntity::isLoaded depend on
 * those two agreeing.
 */
#include "BaseEntityLoadTask.h"

#include "ParsingValidator.h"

#include "versions/GamePaths.h"
#include "core/GameServices.h"

#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/Digest.h"
#include "core/Json.h"
#include "net/ChecksumValidator.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Meta {

BaseEntityLoadTask::BaseEntityLoadTask(BaseEntity *entity, Net::Mode mode, bool force)
    : Task(true), m_entity(entity), m_mode(mode), m_force(force)
{}

void BaseEntityLoadTask::executeTask()
{
    const QString relative = m_entity->localFilename();
    // Uids and version ids come from the server and become paths below "meta".
    if (!GamePaths::isSafeRelativePath(relative)) {
        emitFailed(tr("The meta-data file name %1 is not a valid path.").arg(relative));
        return;
    }
    // Resolved against the current directory, so the location depends on the working directory at
    // the time of the call.
    const QString path = QDir::current().absoluteFilePath(FS::PathCombine(QStringLiteral("meta"), relative));
    bool matched = false;
    // A copy that parses but does not match the published checksum stays on disk until the
    // download has committed its replacement, so a failed download leaves it for offline use.
    bool keptMismatch = false;

    if (QFileInfo::exists(path)) {
        try {
            QByteArray data;
            // An entity that is already loaded and has a known hash does not touch the disk again.
            // `data` then stays empty, which is fine because the parse branch below runs only for
            // an Unloaded entity, and for that one the file has been read.
            if (m_entity->m_load_status == BaseEntity::LoadState::Unloaded || m_entity->m_file_sha256.isEmpty()) {
                setStatus(QCoreApplication::translate("Meta::BaseEntityLoadTask", "Loading local file"));
                data = FS::read(path);
                m_entity->m_file_sha256 = QString::fromLatin1(Digest::hash(data, QCryptographicHash::Sha256).toHex());
            }
            matched = m_entity->m_sha256 == m_entity->m_file_sha256;
            // A mismatch rejects the copy only online, where a replacement can be fetched. Offline
            // the same copy is parsed and used, and without a published checksum there is nothing
            // to compare, so it is parsed as well.
            if (!m_entity->m_sha256.isEmpty() && m_mode == Net::Mode::Online && !matched) {
                qCritical() << QStringLiteral("Unable to parse file %1: %2")
                                   .arg(path, QStringLiteral("Checksum mismatch, expected sha256: %1, got: %2")
                                                  .arg(m_entity->m_sha256, m_entity->m_file_sha256));
                m_entity->m_load_status = BaseEntity::LoadState::Unloaded;
                keptMismatch = true;
            } else if (m_entity->m_load_status == BaseEntity::LoadState::Unloaded) {
                const auto document = Json::requireDocument(data, path);
                m_entity->parse(Json::requireObject(document, path));
                m_entity->m_load_status = BaseEntity::LoadState::LoadedFromCache;
            }
        } catch (const Exception &e) {
            qCritical() << QStringLiteral("Unable to parse file %1: %2").arg(path, e.cause());
            // Unlike a mismatched copy, one that cannot be read or parsed is of no use offline
            // either, so it is removed.
            FS::deletePath(path);
            m_entity->m_load_status = BaseEntity::LoadState::Unloaded;
            matched = false;
        }
    }

    const bool loaded = m_entity->m_load_status != BaseEntity::LoadState::Unloaded;
    // Comes before the test of m_force, so offline a forced load is also satisfied with the stored
    // copy.
    if (loaded && m_mode == Net::Mode::Offline) {
        emitSucceeded();
        return;
    }
    // Without a published checksum nothing shows that a cached copy is up to date, so
    // LoadedFromCache still goes on to the download and only LoadedFromServer ends here. With a
    // checksum, the comparison made above decides.
    if (!m_force) {
        const bool current = m_entity->m_sha256.isEmpty()
            ? m_entity->m_load_status == BaseEntity::LoadState::LoadedFromServer
            : matched;
        if (current) {
            emitSucceeded();
            return;
        }
    }

    auto *cache = GameServices::metacache();
    if (!cache || !GameServices::network()) {
        emitFailed(tr("The meta-data server cannot be reached without the launcher's network services."));
        return;
    }
    m_task = makeShared<NetJob>(QCoreApplication::translate("QObject", "Download of meta file %1").arg(relative),
                                GameServices::network(), -1);
    auto entry = cache->resolveEntry(QStringLiteral("meta"), relative);
    if (m_force || keptMismatch) {
        // The stored copy must not be confirmed by a not-modified answer.
        entry->etag.clear();
        entry->remoteChangedTimestamp.clear();
    }
    entry->stale = true;
    auto download = Net::ApiDownload::makeCached(m_entity->url(), entry);
    if (!m_entity->m_sha256.isEmpty())
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha256, m_entity->m_sha256));
    // The success handler below parses nothing itself; it relies on this validator to have
    // accepted the downloaded data.
    download->addValidator(new ParsingValidator(m_entity));
    m_task->addNetAction(download);
    m_task->setAskRetry(false);

    connect(m_task.get(), &NetJob::failed, this, [this](QString reason) { emitFailed(reason); });
    connect(m_task.get(), &NetJob::succeeded, this, [this] {
        m_entity->m_load_status = BaseEntity::LoadState::LoadedFromServer;
        // The checksum validator has already compared the data with m_sha256, so the file need not
        // be hashed again. Without a published checksum both stay empty, and the next run reads
        // and hashes the file afresh.
        m_entity->m_file_sha256 = m_entity->m_sha256;
        emitSucceeded();
    });
    connect(m_task.get(), &NetJob::progress, this, &BaseEntityLoadTask::setProgress);
    connect(m_task.get(), &NetJob::stepProgress, this, &BaseEntityLoadTask::propagateStepProgress);
    connect(m_task.get(), &NetJob::status, this, &BaseEntityLoadTask::setStatus);
    connect(m_task.get(), &NetJob::details, this, &BaseEntityLoadTask::setDetails);
    // Started after the connections are made, so a job that ends at once still reaches the
    // handlers.
    m_task->start();
}

// Until the download job exists there is nothing to abort; the local step runs to its end.
bool BaseEntityLoadTask::canAbort() const
{
    return m_task ? m_task->canAbort() : false;
}

bool BaseEntityLoadTask::abort()
{
    if (!m_task)
        return false;
    // This task reports its own abort before the job is stopped, so it has already ended as
    // aborted when the job's signals arrive.
    if (canAbort() && isRunning())
        emitAborted();
    return m_task->abort();
}

}  // namespace Meta
