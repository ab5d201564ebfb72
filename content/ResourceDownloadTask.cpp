/*
 * Downloads one version of a resource into a content folder, then updates its metadata record and
 * clears away the file it replaces. The constructor lines up the tasks and executeTask() starts
 * them. The metadata task reports the earlier record through hasOldResource(), which only stores
 * it; removeOldResource() reads it once that task succeeds, so the report has to arrive first.
 * Without an index there is just the download, and no older file is removed.
 */
#include "ResourceDownloadTask.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "ResourceFolderModel.h"
#include "ResourceOwner.h"
#include "ShaderPackFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "modindex/Hashing.h"
#include "modindex/Packwiz.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/Validator.h"

namespace {

// The digests that a checksum validator streams; nullopt for the fingerprint and unknown names.
std::optional<QCryptographicHash::Algorithm> streamedDigest(Hashing::Algorithm type)
{
    switch (type) {
    case Hashing::Algorithm::Md4:
        return QCryptographicHash::Md4;
    case Hashing::Algorithm::Md5:
        return QCryptographicHash::Md5;
    case Hashing::Algorithm::Sha1:
        return QCryptographicHash::Sha1;
    case Hashing::Algorithm::Sha256:
        return QCryptographicHash::Sha256;
    case Hashing::Algorithm::Sha512:
        return QCryptographicHash::Sha512;
    default:
        return std::nullopt;
    }
}

// CurseForge fingerprints need the count of kept bytes before they start, so the body is kept
// until the end and hashed as a whole.
class FingerprintValidator final : public Net::Validator {
public:
    explicit FingerprintValidator(QString expected) : m_expected(std::move(expected)) {}

    bool init(QNetworkRequest &) override
    {
        // A download that starts over must not hash bytes left from the try before.
        m_data.clear();
        return true;
    }
    bool write(QByteArray &data) override
    {
        m_data.append(data);
        return true;
    }
    bool abort() override
    {
        m_data.clear();
        return true;
    }
    bool validate(QNetworkReply &) override
    {
        // The buffer is moved out, so the file's bytes do not stay in the validator after the
        // check. An empty hash fails even against an empty expected value.
        const QString hash = Hashing::hash(std::exchange(m_data, {}), Hashing::Algorithm::Murmur2);
        return !hash.isEmpty() && hash == m_expected.trimmed();
    }

private:
    QString m_expected;
    QByteArray m_data;
};

}  // namespace

// packs must not be null, and neither must pack when isIndexed is true; both are dereferenced
// below.
ResourceDownloadTask::ResourceDownloadTask(ModPlatform::IndexedPack::Ptr pack,
                                           ModPlatform::IndexedVersion version, ResourceFolderModel *packs,
                                           bool isIndexed, QString customReason, QNetworkAccessManager *network)
    : SequentialTask(QString()), m_pack(std::move(pack)), m_packVersion(std::move(version)), m_packModel(packs)
{
    // A file name from a server is a plain name inside the folder, or nothing is downloaded.
    if (!Packwiz::V1::isPlainFileName(m_packVersion.fileName)) {
        // Nothing can be connected to this task's signals yet, so the failure waits for
        // executeTask(). The name has to be plain because QDir::absoluteFilePath() returns an
        // absolute path unchanged.
        m_refused = true;
        return;
    }

    // A network passed in wins over the application's; without either the job gets null.
    if (!network && ApplicationServices::instance())
        network = ApplicationServices::instance()->network();
    m_filesNetJob = makeShared<NetJob>(tr("Resource download"), network);
    m_filesNetJob->setStatus(tr("Downloading resource:\n%1").arg(m_packVersion.downloadUrl));

    Net::ModrinthDownloadMeta meta;
    // Without an owner the reason, game version and loader keep their defaults.
    if (const ResourceOwner *owner = packs->owner()) {
        meta.reason = std::move(customReason);
        meta.gameVersion = owner->gameVersion();
        meta.loader = owner->modLoader();
    }
    auto download = Net::ApiDownload::makeFile(QUrl(m_packVersion.downloadUrl),
                                               packs->dir().absoluteFilePath(m_packVersion.fileName),
                                               Net::NetRequest::Option::NoOptions, meta);
    // The hash type decides the check: Sha1, for example, is computed while the bytes arrive,
    // Murmur2 once they are all there.
    if (!m_packVersion.hash_type.isEmpty() && !m_packVersion.hash.isEmpty()) {
        const Hashing::Algorithm type = Hashing::algorithmFromString(m_packVersion.hash_type);
        if (const auto digest = streamedDigest(type))
            download->addValidator(new Net::ChecksumValidator(*digest, m_packVersion.hash));
        else if (type == Hashing::Algorithm::Murmur2)
            download->addValidator(new FingerprintValidator(m_packVersion.hash));
    }
    m_filesNetJob->addNetAction(download);
    connect(m_filesNetJob.get(), &Task::succeeded, this, &ResourceDownloadTask::downloadSucceeded);
    connect(m_filesNetJob.get(), &Task::progress, this, &ResourceDownloadTask::downloadProgressChanged);
    connect(m_filesNetJob.get(), &Task::stepProgress, this, &ResourceDownloadTask::propagateStepProgress);
    connect(m_filesNetJob.get(), &Task::failed, this, &ResourceDownloadTask::downloadFailed);
    addTask(m_filesNetJob);

    // The metadata follows the file: a failed or refused download leaves the old record, and the
    // old file goes only once both are in place.
    if (isIndexed) {
        m_updateTask = makeShared<LocalResourceUpdateTask>(packs->indexDir(), *m_pack, m_packVersion);
        connect(m_updateTask.get(), &LocalResourceUpdateTask::hasOldResource, this, &ResourceDownloadTask::hasOldResource);
        connect(m_updateTask.get(), &Task::succeeded, this, &ResourceDownloadTask::removeOldResource);
        addTask(m_updateTask);
    }
}

void ResourceDownloadTask::executeTask()
{
    // A refused task holds no subtasks, so it has to fail here and not reach the sequence.
    if (m_refused) {
        emitFailed(tr("The file name \"%1\" does not stay inside the folder.").arg(m_packVersion.fileName));
        return;
    }
    SequentialTask::executeTask();
}

void ResourceDownloadTask::hasOldResource(QString name, QString fileName)
{
    m_oldResource = {name, fileName};
}

void ResourceDownloadTask::downloadSucceeded()
{
    m_filesNetJob.reset();
}

void ResourceDownloadTask::removeOldResource()
{
    const auto &[oldName, oldFile] = m_oldResource;
    // An empty name means that no earlier record was reported. With equal file names the download
    // has taken the old file's place, and uninstalling would delete the new one: going from
    // a-1.0.jar to a-1.1.jar removes the first, but fetching a-1.1.jar again stops here. The model
    // may also be gone by now.
    if (oldName.isEmpty() || oldFile == m_packVersion.fileName || !m_packModel)
        return;
    m_packModel->uninstallResource(oldFile, true);

    // A shader pack's settings sit beside it under its full name plus .txt, so old.zip.txt becomes
    // new.zip.txt. Settings already there for the new name are kept, and a failed move only logs a
    // warning, since the pack itself is in place.
    if (qobject_cast<ShaderPackFolderModel *>(m_packModel.data())) {
        const QDir dir = m_packModel->dir();
        const QString oldConfig = dir.absoluteFilePath(oldFile + QStringLiteral(".txt"));
        const QString newConfig = dir.absoluteFilePath(m_packVersion.fileName + QStringLiteral(".txt"));
        if (QFileInfo::exists(oldConfig) && !QFileInfo::exists(newConfig) && !FS::move(oldConfig, newConfig)) {
            logWarning(tr("Failed to rename shader config from '%1' to '%2'")
                           .arg(QFileInfo(oldConfig).fileName(), QFileInfo(newConfig).fileName()));
        }
    }
}

void ResourceDownloadTask::downloadFailed(QString)
{
    // The sequence itself fails with the job's reason.
    m_filesNetJob.reset();
}

void ResourceDownloadTask::downloadProgressChanged(qint64 current, qint64 total)
{
    // These are the counts of the file download; the metadata task is not connected to this slot.
    emit progress(current, total);
}
