#include "ResourceDownloadTask.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include "ResourceFolderModel.h"
#include "ResourceOwner.h"
#include "ShaderPackFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/Murmur2.h"
#include "modplatform/packwiz/Packwiz.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/Validator.h"

namespace {

std::optional<QCryptographicHash::Algorithm> cryptographicHash(const QString &type)
{
    if (type == QLatin1String("md4"))
        return QCryptographicHash::Md4;
    if (type == QLatin1String("md5"))
        return QCryptographicHash::Md5;
    if (type == QLatin1String("sha1"))
        return QCryptographicHash::Sha1;
    if (type == QLatin1String("sha256"))
        return QCryptographicHash::Sha256;
    if (type == QLatin1String("sha512"))
        return QCryptographicHash::Sha512;
    return std::nullopt;
}

// CurseForge fingerprints: Murmur2 over the file without its whitespace bytes, as decimal text.
// The hash needs the count of kept bytes before it starts, so the body is kept until the end.
class Murmur2Validator final : public Net::Validator {
public:
    explicit Murmur2Validator(QString expected) : m_expected(std::move(expected)) {}

    bool init(QNetworkRequest &) override
    {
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
        ByteReader reader(m_data);
        const std::uint32_t hash = Murmur2::hash(&reader, 64 * 1024, Murmur2::isFingerprintWhitespace);
        m_data.clear();
        return QString::number(hash) == m_expected.trimmed();
    }

private:
    class ByteReader final : public Murmur2::Reader {
    public:
        explicit ByteReader(const QByteArray &data) : m_data(data) {}
        int read(char *buffer, int n) override
        {
            const int count = int(qMin<qsizetype>(n, m_data.size() - m_position));
            memcpy(buffer, m_data.constData() + m_position, size_t(count));
            m_position += count;
            return count;
        }
        bool atEnd() override { return m_position >= m_data.size(); }
        void rewind() override { m_position = 0; }

    private:
        const QByteArray &m_data;
        qsizetype m_position = 0;
    };

    QString m_expected;
    QByteArray m_data;
};

}  // namespace

ResourceDownloadTask::ResourceDownloadTask(QSharedPointer<ModPlatform::IndexedPack> pack,
                                           ModPlatform::IndexedVersion version, ResourceFolderModel *packs,
                                           bool isIndexed, QString customReason, QNetworkAccessManager *network)
    : SequentialTask(QString()), m_pack(std::move(pack)), m_packVersion(std::move(version)), m_packModel(packs)
{
    // A file name from a server is a plain name inside the folder, or nothing is downloaded.
    if (!Packwiz::V1::isPlainFileName(m_packVersion.fileName)) {
        m_refused = true;
        return;
    }

    if (!network && ApplicationServices::instance())
        network = ApplicationServices::instance()->network();
    m_filesNetJob = makeShared<NetJob>(tr("Resource download"), network);
    m_filesNetJob->setStatus(tr("Downloading resource:\n%1").arg(m_packVersion.downloadUrl));

    Net::ModrinthDownloadMeta meta;
    if (const ResourceOwner *owner = packs->owner()) {
        meta.reason = std::move(customReason);
        meta.gameVersion = owner->gameVersion();
        meta.loader = owner->modLoader();
    }
    auto download = Net::ApiDownload::makeFile(QUrl(m_packVersion.downloadUrl),
                                               packs->dir().absoluteFilePath(m_packVersion.fileName),
                                               Net::NetRequest::Option::NoOptions, meta);
    if (!m_packVersion.hash_type.isEmpty() && !m_packVersion.hash.isEmpty()) {
        if (const auto algorithm = cryptographicHash(m_packVersion.hash_type))
            download->addValidator(new Net::ChecksumValidator(*algorithm, m_packVersion.hash));
        else if (m_packVersion.hash_type == QLatin1String("murmur2"))
            download->addValidator(new Murmur2Validator(m_packVersion.hash));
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
    if (oldName.isEmpty() || oldFile == m_packVersion.fileName || !m_packModel)
        return;
    m_packModel->uninstallResource(oldFile, true);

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
    emit progress(current, total);
}
