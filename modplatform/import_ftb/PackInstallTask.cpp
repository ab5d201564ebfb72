#include "PackInstallTask.h"

#include <QLoggingCategory>
#include <QtConcurrentRun>

#include "core/FileSystem.h"
#include "core/FolderCopy.h"
#include "core/INISettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "core/PackPaths.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

Q_LOGGING_CATEGORY(ftbImportTaskC, "launcher.modplatform.ftbapp.import")

namespace FTBImportAPP {

namespace {

QString loaderComponent(ModPlatform::ModLoaderType type)
{
    switch (type) {
        case ModPlatform::NeoForge:
            return QStringLiteral("net.neoforged");
        case ModPlatform::Forge:
            return QStringLiteral("net.minecraftforge");
        case ModPlatform::Fabric:
            return QStringLiteral("net.fabricmc.fabric-loader");
        case ModPlatform::Quilt:
            return QStringLiteral("org.quiltmc.quilt-loader");
        default:
            return {};
    }
}

}  // namespace

PackInstallTask::PackInstallTask(const Modpack &pack) : m_pack(pack) {}

PackInstallTask::~PackInstallTask()
{
    // The worker writes into the staging folder; it must be done before anyone cleans up.
    m_copyFutureWatcher.waitForFinished();
}

void PackInstallTask::executeTask()
{
    setStatus(tr("Copying files..."));
    setAbortable(false);
    setProgress(1, 2);

    const QString source = m_pack.path;
    const QString destination = FS::PathCombine(stagingFolder(), QStringLiteral("minecraft"));
    m_copyFuture = QtConcurrent::run(QThreadPool::globalInstance(), [source, destination] {
        FS::copy folderCopy(source, destination);
        // A link that leads out of the app's folder would bring in files that are not the
        // instance's (anything the user can read); those are left behind.
        folderCopy.setFilter([source](const QString &relative) {
            return !PackPaths::liesInside(source, FS::PathCombine(source, relative));
        });
        return folderCopy();
    });
    connect(&m_copyFutureWatcher, &QFutureWatcherBase::finished, this, &PackInstallTask::copySettings);
    connect(&m_copyFutureWatcher, &QFutureWatcherBase::canceled, this, &PackInstallTask::emitAborted);
    m_copyFutureWatcher.setFuture(m_copyFuture);
}

void PackInstallTask::copySettings()
{
    if (!isRunning() || m_copyFuture.isCanceled())
        return;
    // A partial copy would make an instance that silently lacks some of its files.
    if (!m_copyFuture.result()) {
        emitFailed(tr("Could not copy all files of %1.").arg(m_pack.path));
        return;
    }
    setStatus(tr("Copying settings..."));
    setProgress(2, 2);

    const QString root = stagingFolder();
    auto settingsFile = std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg")));
    INISettingsObject *settings = settingsFile.get();
    MinecraftInstance instance(globalSettings(), std::move(settingsFile), root);
    // The Java keys are registered with the game's own settings, which load on first use.
    instance.loadSpecificSettings();
    settings->suspendSave();
    settings->set(InstanceSettingKeys::InstanceType, QStringLiteral("OneSix"));
    settings->set(InstanceSettingKeys::totalTimePlayed, m_pack.totalPlayTime / 1000);
    if (m_pack.jvmArgs.isValid()) {
        const QString jvmArgs = m_pack.jvmArgs.toString();
        if (!jvmArgs.isEmpty()) {
            settings->set(InstanceSettingKeys::OverrideJavaArgs, true);
            settings->set(GlobalSettingKeys::JvmArgs, jvmArgs);
            // Arguments to the game's Java come from a file outside the launcher's keeping.
            logWarning(tr("The instance starts Java with the arguments the FTB app gave it: %1").arg(jvmArgs));
        }
    }

    PackProfile &components = *instance.getPackProfile();
    components.buildingFromScratch();
    components.setComponentVersion(QStringLiteral("net.minecraft"), m_pack.mcVersion, true);
    if (m_pack.loaderType) {
        const QString uid = loaderComponent(*m_pack.loaderType);
        if (!uid.isEmpty())
            components.setComponentVersion(uid, m_pack.loaderVersion, true);
    }
    components.saveNow();

    instance.setName(name());
    if (iconKey() == QLatin1String("default"))
        setIconKey(QStringLiteral("ftb_logo"));
    instance.setIconKey(iconKey());
    settings->resumeSave();
    emitSucceeded();
}

}  // namespace FTBImportAPP
