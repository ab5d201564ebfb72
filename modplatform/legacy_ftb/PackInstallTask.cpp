/*
 * Installs one version of a pack as a chain of steps in which the end of one starts the next:
 * executeTask() starts the download, the job's success leads to unzip(), and the watcher's
 * finished signal leads to install(). Download and extraction leave the event loop free, while
 * install() does its work in one go. archivePath carries the zip's location from the first step to
 * the second, and the staging folder carries the unpacked files from the second to the third. A
 * step that fails ends the task with emitFailed(), and the chain stops there.
 */
#include "PackInstallTask.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QtConcurrentRun>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/INISettingsObject.h"
#include "core/archive/KVLZip.h"
#include "versions/GradleSpecifier.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/modpack/PackAddress.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"

Q_LOGGING_CATEGORY(legacyFtbInstallC, "launcher.modplatform.legacyftb.install")

namespace LegacyFTB {

PackInstallTask::PackInstallTask(QNetworkAccessManager *network, const Modpack &pack, QString version)
    : m_network(network), m_pack(pack), m_version(std::move(version))
{
}

PackInstallTask::~PackInstallTask()
{
    // The worker writes into the staging folder; it must be done before anyone cleans up.
    m_extractFutureWatcher.waitForFinished();
}

void PackInstallTask::executeTask()
{
    downloadPack();
}

void PackInstallTask::downloadPack()
{
    setStatus(tr("Downloading zip for %1").arg(m_pack.name));
    // Progress counts four steps: 1 is the download, 2 the extraction, 3 the installation, and 4
    // is reached only on success.
    setProgress(1, 4);
    setAbortable(false);

    auto *services = ApplicationServices::instance();
    if (!services || !services->metacache()) {
        emitFailed(tr("The download cache is not available."));
        return;
    }
    // Folder, version and file come from the pack list: each must stay one path segment.
    QString version = m_version;
    // The server path spells versions with underscores, so 1.2.5 is requested as 1_2_5. m_version
    // itself keeps its dots.
    version.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QStringList parts{ m_pack.dir, version, m_pack.file };
    QStringList cacheParts;
    QStringList urlParts;
    for (const QString &part : parts) {
        const QString segment = PackAddress::cacheSegment(part);
        // A part that cleaning would change is refused, not repaired: "a/b" differs from its
        // cleaned form, so the task fails before anything is requested.
        if (segment.isEmpty() || segment != part) {
            emitFailed(tr("The pack list names an invalid download for %1: %2").arg(m_pack.name, parts.join(QLatin1Char('/'))));
            return;
        }
        cacheParts << segment;
        urlParts << PackAddress::urlSegment(part);
    }

    auto entry = services->metacache()->resolveEntry(QStringLiteral("FTBPacks"), cacheParts.join(QLatin1Char('/')));
    // Marked stale so that a zip cached by an earlier install is not simply taken as current.
    entry->stale = true;
    archivePath = entry->getFullPath();

    netJobContainer = NetJob::Ptr(new NetJob(QStringLiteral("Download FTB Pack"), m_network));
    // Only private packs have a folder of their own; public and third party packs share
    // "modpacks/". The address then runs on as folder, version and file, for example
    // modpacks/dir/1_2_5/file.zip.
    const QString folder = m_pack.type == PackType::Private ? QStringLiteral("privatepacks/") : QStringLiteral("modpacks/");
    const QUrl url(BuildConfig.legacyFtbBaseUrl + folder + urlParts.join(QLatin1Char('/')));
    netJobContainer->addNetAction(Net::ApiDownload::makeCached(url, entry));
    // The pack lists give no checksum for the zip.
    logWarning(tr("The zip %1 of the pack comes without a checksum; it was not verified.").arg(m_pack.file));

    NetJob *job = netJobContainer.get();
    connect(job, &NetJob::succeeded, this, &PackInstallTask::unzip);
    connect(job, &NetJob::failed, this, [this](const QString &reason) {
        netJobContainer.reset();
        emitFailed(reason);
    });
    connect(job, &NetJob::stepProgress, this, &PackInstallTask::propagateStepProgress);
    connect(job, &NetJob::aborted, this, [this] {
        netJobContainer.reset();
        emitAborted();
    });
    job->start();
    // Aborting is offered only now, when there is a started job that abort() can pass the request
    // to.
    setAbortable(true);
}

void PackInstallTask::unzip()
{
    // Set before anything else, because abort() refuses from here on. It is never cleared, so the
    // refusal also covers install().
    m_unpacking = true;
    setStatus(tr("Extracting modpack"));
    setAbortable(false);
    setProgress(2, 4);
    netJobContainer.reset();

    // The worker gets copies of both paths and touches no member of the task.
    const QString source = archivePath;
    const QString target = QDir(stagingFolder()).absolutePath() + QStringLiteral("/unzip");
    m_extractFuture = QtConcurrent::run(QThreadPool::globalInstance(),
                                        [source, target] { return KVLZip::extractDir(source, target); });
    // Both connections must exist before setFuture(), otherwise the end of a very short extraction
    // could be missed.
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::finished, this, &PackInstallTask::onUnzipFinished);
    connect(&m_extractFutureWatcher, &QFutureWatcherBase::canceled, this, &PackInstallTask::onUnzipCanceled);
    m_extractFutureWatcher.setFuture(m_extractFuture);
}

void PackInstallTask::onUnzipFinished()
{
    // A cancelled future reports finished as well. onUnzipCanceled() ends the task in that case,
    // and there is no result to read here.
    if (!isRunning() || m_extractFuture.isCanceled())
        return;
    // A zip that is damaged or names paths outside its folder extracts nothing at all.
    if (!m_extractFuture.result()) {
        FS::deletePath(FS::PathCombine(stagingFolder(), QStringLiteral("unzip")));
        emitFailed(tr("Failed to extract the zip of %1.").arg(m_pack.name));
        return;
    }
    install();
}

void PackInstallTask::onUnzipCanceled()
{
    emitAborted();
}

void PackInstallTask::install()
{
    setStatus(tr("Installing modpack"));
    setProgress(3, 4);
    const QString root = stagingFolder();
    const QDir unzipMcDir(FS::PathCombine(root, QStringLiteral("unzip"), QStringLiteral("minecraft")));
    // A zip without a "minecraft" folder is no error at this point: a pack may consist of
    // "instMods" alone.
    if (unzipMcDir.exists()) {
        if (!FS::move(unzipMcDir.absolutePath(), FS::PathCombine(root, QStringLiteral("minecraft")))) {
            emitFailed(tr("Failed to move unpacked Minecraft!"));
            return;
        }
    }

    auto settingsFile = std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg")));
    // Ownership of the settings moves into the instance on the next line; this plain pointer stays
    // valid as long as the instance does, which is to the end of the function.
    INISettingsObject *settings = settingsFile.get();
    MinecraftInstance instance(globalSettings(), std::move(settingsFile), root);
    // Between here and resumeSave() no path returns early. Keep it so: failures further down are
    // noted in variables and reported at the end.
    settings->suspendSave();
    PackProfile &components = *instance.getPackProfile();
    components.buildingFromScratch();
    components.setComponentVersion(QStringLiteral("net.minecraft"), m_pack.mcVersion, true);

    // Stays true until a Forge library or an "instMods" folder turns up; if neither does, the
    // installation fails.
    bool fallback = true;
    const QString packJson = FS::PathCombine(root, QStringLiteral("minecraft"), QStringLiteral("pack.json"));
    if (QFile::exists(packJson)) {
        QFile file(packJson);
        // An unreadable pack.json is only logged, since jar mods can still make the pack
        // installable. Malformed JSON likewise yields no libraries and leaves the fallback set.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(legacyFtbInstallC) << "Failed to open file" << packJson << "for reading:" << file.errorString();
        } else {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            file.close();
            for (const QJsonValue &library : document.object().value(QStringLiteral("libraries")).toArray()) {
                const QString libraryName = library.toObject().value(QStringLiteral("name")).toString();
                if (!libraryName.startsWith(QLatin1String("net.minecraftforge")))
                    continue;
                QString forgeVersion = GradleSpecifier(libraryName).version();
                // Every occurrence of the game version goes, then every dash: with game version
                // 1.7.10, "1.7.10-10.13.4.1614-1.7.10" becomes "-10.13.4.1614-" and then
                // "10.13.4.1614".
                forgeVersion.remove(m_pack.mcVersion);
                forgeVersion.remove(QLatin1Char('-'));
                components.setComponentVersion(QStringLiteral("net.minecraftforge"), forgeVersion);
                // Removed only once its Forge version has been taken over; a pack.json without a
                // Forge library stays in the game folder.
                QFile::remove(packJson);
                fallback = false;
                break;
            }
        }
    }

    bool jarModsInstalled = true;
    const QDir jarModsDir(FS::PathCombine(root, QStringLiteral("unzip"), QStringLiteral("instMods")));
    // The folder's existence alone counts as an installation method. Whether the jar mods really
    // went in is kept apart in jarModsInstalled, so the two failures get different messages.
    if (jarModsDir.exists()) {
        qCDebug(legacyFtbInstallC) << "Found jarmods, installing...";
        QStringList jarMods;
        for (const QFileInfo &info : jarModsDir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
            qCDebug(legacyFtbInstallC) << "Jarmod:" << info.fileName();
            jarMods << info.absoluteFilePath();
        }
        jarModsInstalled = components.installJarMods(jarMods);
        fallback = false;
    }

    // Must come after installJarMods(), whose list points at files inside this folder.
    FS::deletePath(FS::PathCombine(root, QStringLiteral("unzip")));

    QString failure;
    if (fallback) {
        failure = tr("No installation method found!");
    } else if (!jarModsInstalled) {
        // Without its jar mods the pack would start as the bare game.
        failure = tr("Failed to install the pack's jar mods.");
    } else {
        components.saveNow();
        setProgress(4, 4);
        instance.setName(name());
        // The icon is replaced on the task first, so that task and instance end up with the same
        // key. An icon other than "default" is kept.
        if (iconKey() == QLatin1String("default"))
            setIconKey(QStringLiteral("ftb_logo"));
        instance.setIconKey(iconKey());
    }
    settings->resumeSave();
    if (failure.isEmpty())
        emitSucceeded();
    else
        emitFailed(failure);
}

bool PackInstallTask::abort()
{
    if (m_unpacking)
        return false;
    // The job's own abort signal ends the task, once its downloads have let go of their files.
    if (netJobContainer)
        return netJobContainer->abort();
    // Without a job there is no signal to wait for, so a running task ends itself here.
    if (isRunning())
        emitAborted();
    return true;
}

}  // namespace LegacyFTB
