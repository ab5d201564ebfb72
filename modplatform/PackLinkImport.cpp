/*
 * Takes a link from its reading to its end: an error box, a sign-in reply handed on, a
 * new-instance dialog, or a file installed into a picked instance. A CurseForge link is first
 * looked up for its address and file record, then downloaded like a plain web link; local files
 * skip both steps, and all three meet in the import step, which decides by the content of the
 * file. Failures are shown where they happen, and the step then returns an empty path or invalid
 * address that tells its caller to stop quietly. Network jobs are run through the prompt that
 * blocks until they end, and the code after each run relies on that.
 */
#include "PackLinkImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "content/ModFolderModel.h"
#include "content/ResourcePackFolderModel.h"
#include "content/ResourceUtils.h"
#include "content/ShaderPackFolderModel.h"
#include "content/TexturePackFolderModel.h"
#include "core/Config.h"
#include "core/Json.h"
#include "core/Task.h"
#include "game/MinecraftInstance.h"
#include "instances/InstanceList.h"
#include "instances/InstanceTask.h"
#include "modplatform/PackLink.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameMetadataInstall.h"
#include "modplatform/flame/FlameMod.h"
#include "modplatform/modpack/PackFiles.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"
#include "worlds/WorldList.h"

namespace {

// The category people already switch on for what the main window does with links.
Q_LOGGING_CATEGORY(mainWindowLog, "launcher.mainwindow")

}  // namespace

PackLinkImport::PackLinkImport(InstanceList *instances, HttpMetaCache *cache, QNetworkAccessManager *network, Prompts prompts)
    : m_instances(instances), m_cache(cache), m_network(network), m_prompts(std::move(prompts))
{
}

void PackLinkImport::notify(Notice kind, const QString &title, const QString &text)
{
    if (m_prompts.notify)
        m_prompts.notify(kind, title, text);
    else
        qCWarning(mainWindowLog).noquote() << title << text;
}

void PackLinkImport::showError(const QString &text)
{
    notify(Notice::Critical, tr("Error"), text);
}

// Without the prompt the task is never started, so neither its success nor its failure handler
// fires. Callers must treat "nothing was reported" as failure, which is why their results start
// out empty or false.
void PackLinkImport::run(Task *task)
{
    if (m_prompts.runTask)
        m_prompts.runTask(task);
}

void PackLinkImport::processURLs(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls)
        processURL(url);
}

void PackLinkImport::processURL(const QUrl &url)
{
    if (url.isEmpty() || url.toString().trimmed().isEmpty())
        return;
    qCDebug(mainWindowLog) << "Processing" << PackLink::forLog(url);
    const PackLink link = PackLink::read(url, BuildConfig.binaryName);
    // Only the CurseForge case fills this record. The other kinds pass on the default one, whose
    // empty hash means that the download gets no checksum validator.
    ModPlatform::IndexedVersion version;
    QMap<QString, QString> extraInfo;
    QString fileName;
    QString shownName;
    // Kinds with nothing to import return from inside the switch; those that break must have set
    // fileName, because the import step below runs for each of them.
    switch (link.kind) {
    case PackLink::Kind::Skip:
        if (!link.debugLine.isEmpty())
            qCDebug(mainWindowLog).noquote() << link.debugLine;
        return;
    case PackLink::Kind::Refused:
        showError(link.error);
        return;
    case PackLink::Kind::SignIn:
        if (m_prompts.deliverSignInReply)
            m_prompts.deliverSignInReply(link.replyItems);
        return;
    case PackLink::Kind::LocalFile:
        fileName = QDir::toNativeSeparators(link.localPath);
        break;
    case PackLink::Kind::CurseForge: {
        extraInfo.insert(QStringLiteral("pack_id"), link.addonId);
        extraInfo.insert(QStringLiteral("pack_version_id"), link.fileId);
        const QUrl address = lookUpCurseForgeFile(link, version);
        // An invalid address needs no message here: the lookup has already shown the reason. The
        // same holds for an empty path from the download.
        if (!address.isValid())
            return;
        fileName = download(address, version);
        if (fileName.isEmpty())
            return;
        // The name comes from the platform's reply, so it is reduced to a plain file name before
        // it becomes part of a path. When nothing is left of it, the last segment of the download
        // address serves instead.
        shownName = PackLink::safeFileName(version.fileName);
        if (shownName.isEmpty())
            shownName = PackLink::safeFileName(address.fileName());
        break;
    }
    case PackLink::Kind::Download: {
        if (link.askFirst) {
            // The && makes a missing prompt count as "no", so an import link is not fetched
            // without an answer. The question names the host on its own line, apart from the full
            // address.
            const bool yes = m_prompts.ask
                && m_prompts.ask(tr("Install modpack"), tr("Do you want to download and import a modpack from:\n%1\n\nURL:\n%2")
                                                            .arg(link.address.host(), link.address.toDisplayString()));
            if (!yes)
                return;
        }
        fileName = download(link.address, version);
        if (fileName.isEmpty())
            return;
        shownName = PackLink::safeFileName(link.address.fileName());
        break;
    }
    }
    importFile(fileName, version, extraInfo, shownName);
}

QUrl PackLinkImport::lookUpCurseForgeFile(const PackLink &link, ModPlatform::IndexedVersion &version)
{
    // The reply is the buffer that the job fills, so it may be read only once the job has
    // succeeded.
    auto [job, reply] = FlameAPI().getFile(link.addonId, link.fileId);
    if (!job) {
        showError(tr("CurseForge cannot be reached from here."));
        return {};
    }
    QUrl address;
    QObject::connect(job.get(), &Task::failed, job.get(), [this](const QString &reason) { showError(reason); });
    // The handler writes to address and version by reference, and address is a local of this
    // method. That holds only because run() returns after the job has ended; a prompt that
    // returned earlier would leave the handler with a dangling reference. The reply gets an
    // initializer of its own because C++17 lambdas cannot capture a structured binding directly.
    QObject::connect(job.get(), &Task::succeeded, job.get(), [this, &address, &version, reply = reply]() {
        qCDebug(mainWindowLog).noquote() << "Returned CFURL Json:\n" << QString::fromUtf8(*reply);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(*reply, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            showError(tr("CurseForge sent a reply that cannot be read: %1").arg(parseError.errorString()));
            return;
        }
        try {
            // The file record sits under "data" in the reply. A missing or wrongly typed field
            // throws, and the exception is caught here so that it does not leave a slot and pass
            // through Qt's event loop.
            version = FlameMod::loadIndexedPackVersion(Json::requireIsType<QJsonObject>(document.object(), QStringLiteral("data")));
        } catch (const Json::JsonException &error) {
            showError(tr("CurseForge sent a file record that cannot be read: %1").arg(error.cause()));
            return;
        }
        const QUrl candidate(version.downloadUrl);
        if (!candidate.isValid() || candidate.isEmpty()) {
            showError(tr("The modpack, mod, or resource %1 is blocked for third-parties! Please download it manually.").arg(version.fileName));
            return;
        }
        // This address comes from the reply and not from the link, so the check made when the link
        // was read has not covered it.
        if (!SecureAddress::isHttpsOrLoopback(candidate)) {
            showError(tr("Only secure (https) addresses can be downloaded: %1").arg(PackLink::forLog(candidate)));
            return;
        }
        // Set last, after all checks: each earlier return leaves the address a default QUrl, which
        // is invalid and which the caller reads as failure.
        address = candidate;
    });
    run(job.get());
    return address;
}

QString PackLinkImport::download(const QUrl &address, const ModPlatform::IndexedVersion &version)
{
    if (!m_cache) {
        showError(tr("There is no download cache to keep %1 in.").arg(PackLink::forLog(address)));
        return {};
    }
    // The cache name is derived from the whole link, so the same link resolves to the same entry
    // again and two links with the same file name stay apart.
    const MetaEntry::Ptr entry = m_cache->resolveEntry(QStringLiteral("general"), PackLink::cacheFileName(address));
    // Marked stale so that a copy kept from an earlier download of this link is not simply taken
    // as current.
    entry->stale = true;
    auto job = makeShared<NetJob>(tr("Modpack download"), m_network);
    Net::Download::Ptr action = Net::ApiDownload::makeCached(address, entry);
    if (!version.hash.isEmpty()) {
        // A file record that names its content is held to it before anything is installed.
        if (const auto algorithm = PackFiles::hashAlgorithm(version.hash_type))
            action->addValidator(new Net::ChecksumValidator(*algorithm, version.hash));
    }
    job->addNetAction(action);
    // Becomes true only through the succeeded signal. A job that failed, was stopped or never ran
    // leaves it false, and the path of a missing or outdated cache file is not handed out.
    bool succeeded = false;
    QObject::connect(job.get(), &Task::failed, job.get(), [this](const QString &reason) { showError(reason); });
    QObject::connect(job.get(), &Task::succeeded, job.get(), [&succeeded]() { succeeded = true; });
    run(job.get());
    return succeeded ? entry->getFullPath() : QString();
}

void PackLinkImport::importFile(const QString &path, ModPlatform::IndexedVersion &version, const QMap<QString, QString> &extraInfo,
                                const QString &shownName)
{
    QString fileName = path;
    const QFileInfo file(fileName);
    if (fileName.isEmpty() || !file.exists()) {
        qCDebug(mainWindowLog) << "Ignoring invalid path" << fileName;
        return;
    }
    using ModPlatform::ResourceType;
    const ResourceType type = ResourceUtils::identify(file);
    // The kinds that go into an existing instance. Whatever else the file is identified as, a
    // modpack or an unknown kind included, goes to the new-instance dialog, together with the ids
    // from its link.
    static const QList<ResourceType> resourceKinds{ResourceType::MOD,          ResourceType::RESOURCE_PACK, ResourceType::SHADER_PACK,
                                                   ResourceType::DATA_PACK,    ResourceType::WORLD_SAVE,    ResourceType::TEXTURE_PACK};
    if (!resourceKinds.contains(type)) {
        if (m_prompts.addInstance)
            m_prompts.addInstance(fileName, extraInfo);
        return;
    }
    // Checked before the player is asked to pick, since there would be nothing to choose from.
    if (m_instances->rowCount() == 0) {
        notify(Notice::Critical, tr("No instance!"),
               tr("No instance available to add the resource to.\nPlease create a new instance before attempting to "
                  "install this resource again."));
        return;
    }
    const QString pickedInstanceId = m_prompts.pickInstance ? m_prompts.pickInstance(fileName, type) : QString();
    if (pickedInstanceId.isEmpty())
        return;
    // A cached download is kept under a name of the cache's; the instance gets the file under
    // its own name, from a copy beside the cached one.
    if (!shownName.isEmpty() && shownName != file.fileName()) {
        // The copy gets a folder named after the cached file, so equal names from different links
        // do not overwrite each other. A cached "abc-foo.jar" with the shown name "foo.jar"
        // becomes "abc-foo.jar.d/foo.jar" in the same directory. Local files have no shown name
        // and are installed from where they are.
        const QString named = QDir(file.absolutePath()).filePath(file.fileName() + QStringLiteral(".d/") + shownName);
        QDir().mkpath(QFileInfo(named).absolutePath());
        // QFile::copy does not overwrite, so a copy left by an earlier import of the same link
        // would make it fail. Removing a file that does not exist does no harm.
        QFile::remove(named);
        if (!QFile::copy(fileName, named)) {
            showError(tr("Could not prepare %1 for installing.").arg(shownName));
            return;
        }
        fileName = named;
    }
    qCDebug(mainWindowLog) << "Adding resource" << fileName << "to" << pickedInstanceId;
    auto *game = qobject_cast<MinecraftInstance *>(m_instances->getInstanceById(pickedInstanceId));
    // The cast gives null for an instance that is not a Minecraft one; it has none of the folders
    // used below, so the import ends here.
    if (!game)
        return;
    // A kind added to resourceKinds above also needs a case here, otherwise the player picks an
    // instance and the file ends in the default branch. The version record matters only to the
    // four folder lists; worlds are installed without it.
    switch (type) {
    case ResourceType::MOD:
        FlameMetadataInstall::installResourceWithFlameMetadata(game->loaderModList(), fileName, version);
        break;
    case ResourceType::RESOURCE_PACK:
        FlameMetadataInstall::installResourceWithFlameMetadata(game->resourcePackList(), fileName, version);
        break;
    case ResourceType::SHADER_PACK:
        FlameMetadataInstall::installResourceWithFlameMetadata(game->shaderPackList(), fileName, version);
        break;
    case ResourceType::TEXTURE_PACK:
        FlameMetadataInstall::installResourceWithFlameMetadata(game->texturePackList(), fileName, version);
        break;
    case ResourceType::WORLD_SAVE:
        game->worldList()->installWorld(QFileInfo(fileName));
        break;
    case ResourceType::DATA_PACK:
        qCWarning(mainWindowLog) << "Importing of Data Packs not supported at this time. Ignoring" << fileName;
        break;
    default:
        qCDebug(mainWindowLog) << "Can't Identify" << fileName << "Ignoring it.";
        break;
    }
}

void PackLinkImport::runModalTask(Task *task)
{
    // The task is the context object of all three connections, so they vanish with it. The
    // handlers also use this object, which must therefore outlive the run. They are connected
    // before the task starts, so that an early failure is noticed too.
    QObject::connect(task, &Task::failed, task, [this](const QString &reason) { notify(Notice::Critical, tr("Error"), reason); });
    QObject::connect(task, &Task::succeeded, task, [this, task]() {
        // Warnings are read only on success, when the list is complete; a failed task shows its
        // reason alone.
        const QStringList warnings = task->warnings();
        if (!warnings.isEmpty())
            notify(Notice::Warning, tr("Warnings"), warnings.join(QLatin1Char('\n')));
    });
    QObject::connect(task, &Task::aborted, task, [this]() {
        notify(Notice::Information, tr("Task aborted"), tr("The task has been aborted by the user."));
    });
    run(task);
}

void PackLinkImport::instanceFromInstanceTask(InstanceTask *task)
{
    Task *wrapped = m_instances->wrapInstanceTask(task);
    runModalTask(wrapped);
    // Deleted through the event loop and not at once, because events or queued calls for the task
    // may still be pending when the modal run returns. From here on, only the wrapper's pending
    // deletion may touch it.
    wrapped->deleteLater();
}
