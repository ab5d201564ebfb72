/*
 * Installs a pack from a Solder server in two network rounds: first the build's list, then its
 * archives, which a pool worker unpacks before the pack processor runs. m_filesNetJob holds
 * whichever batch is current, and abort() works only in the second round. Archives are stored
 * under their position in the list, so m_modCount is all that downloadSucceeded needs to find them
 * again in order.
 */
#include "SolderPackInstallTask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QtConcurrentRun>

#include "core/FileSystem.h"
#include "core/Json.h"
#include "modplatform/modpack/PackAddress.h"
#include "modplatform/technic/SolderPackManifest.h"
#include "modplatform/technic/TechnicInstall.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"

Q_LOGGING_CATEGORY(technicSolderC, "launcher.modplatform.technic.solder")

namespace Technic {

namespace {

// The pattern is static so that it is compiled once. Upper and lower case digits both pass, while
// a text of 31 digits does not.
bool isMd5Text(const QString &text)
{
    static const QRegularExpression md5(QStringLiteral("^[a-fA-F0-9]{32}$"));
    return md5.match(text).hasMatch();
}

}  // namespace

SolderPackInstallTask::SolderPackInstallTask(QNetworkAccessManager *network, const QUrl &solderUrl, const QString &pack,
                                             const QString &version, const QString &minecraftVersion)
    : m_network(network), m_solderUrl(solderUrl), m_pack(pack), m_version(version), m_minecraftVersion(minecraftVersion)
{
}

SolderPackInstallTask::~SolderPackInstallTask()
{
    // The worker reads the download folder, which goes with the task.
    m_extractFutureWatcher.waitForFinished();
}

// The list request does not connect progress, so m_abortable is still false during it and the call
// is refused.
bool SolderPackInstallTask::abort()
{
    if (!m_abortable || !m_filesNetJob)
        return false;
    return m_filesNetJob->abort();
}

void SolderPackInstallTask::releaseBatch()
{
    // The pointer deletes through the event loop, so this is safe inside the batch's own signals.
    m_filesNetJob.reset();
}

void SolderPackInstallTask::executeTask()
{
    setStatus(tr("Resolving modpack files"));
    // This check and the next come before any request, so a bad address or a missing temporary
    // folder fails without network traffic.
    if (!TechnicInstall::isAllowedSource(m_solderUrl)) {
        emitFailed(tr("The Solder server's address is not a secure one: %1").arg(m_solderUrl.toString()));
        return;
    }
    if (!m_outputDir.isValid()) {
        emitFailed(tr("Could not make a temporary folder for the modpack's files."));
        return;
    }
    m_filesNetJob = NetJob::Ptr(new NetJob(tr("Resolving modpack files"), m_network));
    // Pack and build come from outside: each stays one segment of the address.
    const QUrl sourceUrl(QStringLiteral("%1/modpack/%2/%3")
                             .arg(m_solderUrl.toString(), PackAddress::urlSegment(m_pack), PackAddress::urlSegment(m_version)));
    auto [download, response] = Net::ApiDownload::makeByteArray(sourceUrl);
    m_filesNetJob->addNetAction(download);

    NetJob *job = m_filesNetJob.get();
    QByteArray *body = response;
    connect(job, &NetJob::succeeded, this, [this, body] { fileListSucceeded(body); });
    connect(job, &NetJob::failed, this, &SolderPackInstallTask::downloadFailed);
    connect(job, &NetJob::aborted, this, &SolderPackInstallTask::downloadAborted);
    job->start();
}

void SolderPackInstallTask::fileListSucceeded(QByteArray *response)
{
    setStatus(tr("Downloading modpack"));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*response, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(technicSolderC) << "Error while parsing JSON response from Solder at" << parseError.offset
                                  << "reason:" << parseError.errorString();
        qCWarning(technicSolderC) << *response;
        releaseBatch();
        emitFailed(tr("The Solder server's reply is not valid JSON: %1").arg(parseError.errorString()));
        return;
    }
    TechnicSolder::PackBuild build;
    try {
        // A reply that is valid JSON but no object gives an empty object here, which loadPackBuild
        // rejects for its missing "minecraft". The named variable is needed because that function
        // takes a non-const reference.
        QJsonObject object = document.object();
        TechnicSolder::loadPackBuild(build, object);
    } catch (const Json::JsonException &e) {
        releaseBatch();
        emitFailed(tr("Could not understand pack manifest:\n") + e.cause());
        return;
    }
    if (!build.minecraft.isEmpty())
        m_minecraftVersion = build.minecraft;

    // The finished request goes once its signal has returned; the archives get a batch of their own.
    releaseBatch();
    // Held only in a local pointer until every entry has passed, so one bad entry drops the whole
    // batch before any archive is downloaded.
    auto job = NetJob::Ptr(new NetJob(tr("Downloading modpack"), m_network));
    int count = 0;
    for (const auto &mod : std::as_const(build.mods)) {
        const QUrl url(mod.url);
        if (!TechnicInstall::isAllowedSource(url)) {
            emitFailed(tr("The archive %1 of the modpack has no secure address: %2").arg(mod.name, mod.url));
            return;
        }
        // An empty checksum is tolerated and leads to a warning below; one that is present but
        // malformed stops the install.
        if (!mod.md5.isEmpty() && !isMd5Text(mod.md5)) {
            emitFailed(tr("The archive %1 of the modpack has an invalid checksum: %2").arg(mod.name, mod.md5));
            return;
        }
        // The position, not the server's name, becomes the file name: the third archive is stored
        // as "2". Names with separators or duplicates thus cannot affect the path.
        const QString target = FS::PathCombine(m_outputDir.path(), QString::number(count));
        auto download = Net::ApiDownload::makeFile(url, target);
        if (mod.md5.isEmpty())
            logWarning(tr("The archive %1 of the modpack has no checksum; it was not verified.").arg(mod.name));
        else
            download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Md5, mod.md5));
        job->addNetAction(download);
        ++count;
    }
    m_modCount = count;
    m_filesNetJob = job;
    follow(job.get());
    job->start();
}

// Unlike the list request, this batch reports progress, and the first report is what makes the
// task abortable.
void SolderPackInstallTask::follow(NetJob *job)
{
    connect(job, &NetJob::succeeded, this, &SolderPackInstallTask::downloadSucceeded);
    connect(job, &NetJob::progress, this, &SolderPackInstallTask::downloadProgressChanged);
    connect(job, &NetJob::stepProgress, this, &SolderPackInstallTask::propagateStepProgress);
    connect(job, &NetJob::failed, this, &SolderPackInstallTask::downloadFailed);
    connect(job, &NetJob::aborted, this, &SolderPackInstallTask::downloadAborted);
}

// The halving is done in integers: 61 of 100 is shown as 30 of 100.
void SolderPackInstallTask::downloadProgressChanged(qint64 current, qint64 total)
{
    m_abortable = true;
    setAbortable(true);
    // The downloads fill at most the first half of the bar.
    setProgress(current / 2, total);
}

// The batch can go before extraction starts because the archives already lie in m_outputDir, which
// lives as long as the task.
void SolderPackInstallTask::downloadSucceeded()
{
    m_abortable = false;
    setAbortable(false);
    setStatus(tr("Extracting modpack"));
    releaseBatch();

    const QString extractDir = FS::PathCombine(stagingFolder(), QStringLiteral("minecraft"));
    const QString downloads = m_outputDir.path();
    const int count = m_modCount;
    // The build lists its layers in order.
    QStringList archives;
    // With a count of 3 this rebuilds the paths ending in "0", "1" and "2" that fileListSucceeded
    // gave to the downloads.
    for (int i = 0; i < count; ++i)
        archives.append(FS::PathCombine(downloads, QString::number(i)));
    // The lambda holds copies and no `this`; its only tie to the task is the download folder,
    // which the destructor keeps until the worker ends.
    m_extractFuture = QtConcurrent::run(QThreadPool::globalInstance(), [extractDir, archives] {
        return TechnicInstall::extractLayers(archives, extractDir);
    });
    // The watcher is connected before it gets the future, or a quick worker's signals could be
    // lost.
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::finished, this, &SolderPackInstallTask::extractFinished);
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::canceled, this, &SolderPackInstallTask::extractAborted);
    m_extractFutureWatcher.setFuture(m_extractFuture);
}

void SolderPackInstallTask::downloadFailed(QString reason)
{
    m_abortable = false;
    setAbortable(false);
    releaseBatch();
    emitFailed(reason);
}

void SolderPackInstallTask::downloadAborted()
{
    m_abortable = false;
    setAbortable(false);
    releaseBatch();
    emitAborted();
}

// finished also follows canceled, when extractAborted has already failed the task. Testing
// isCanceled() keeps result() from being asked of a future that may hold none.
void SolderPackInstallTask::extractFinished()
{
    if (!isRunning() || m_extractFuture.isCanceled())
        return;
    if (!m_extractFuture.result()) {
        emitFailed(tr("Failed to extract modpack"));
        return;
    }
    TechnicInstall::fixPermissions(stagingFolder(), *this);
    TechnicInstall::runProcessor(
        { globalSettings(), name(), iconKey(), stagingFolder() }, m_minecraftVersion, true, [this] { emitSucceeded(); }, [this](const QString &reason) { emitFailed(reason); });
}

void SolderPackInstallTask::extractAborted()
{
    emitFailed(tr("Instance import has been aborted."));
}

}  // namespace Technic
