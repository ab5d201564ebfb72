/*
 * Turns an unpacked CurseForge pack in the staging folder into an instance, or into an update of
 * an installed one. updateInstance looks for an instance to replace, takes unchanged files off the
 * download list and schedules the older version's files for deletion; the building itself is left
 * to createInstance. That method puts manifest, overrides, components and settings in place, then
 * waits in a nested event loop while callbacks lead from the resolver over the player's choices
 * and the downloads to the mod metadata. Each end of this chain calls endWait, and its outcome
 * travels in m_abort and the error message. m_pack is shared by all steps and shrinks or fills up
 * on the way.
 */
#include "FlameCreationTask.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/ConcurrentTask.h"
#include "core/FileSystem.h"
#include "core/FolderCopy.h"
#include "core/GameServices.h"
#include "core/HardwareInfo.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "core/UserQuestion.h"
#include "content/LocalResourceUpdateTask.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "versions/meta/Index.h"
#include "versions/meta/VersionList.h"
#include "instances/InstanceList.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/flame/FileResolvingTask.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameMod.h"
#include "modplatform/modpack/Override.h"
#include "modplatform/modpack/PackAddress.h"
#include "modplatform/modpack/PackFiles.h"
#include "core/PackPaths.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/NetJob.h"
#include "net/SecureAddress.h"
#include "core/GlobalSettingKeys.h"
#include "game/MinecraftSettingKeys.h"

namespace {

Q_LOGGING_CATEGORY(flameCreateC, "launcher.modplatform.flame.create")

const QString disabledSuffix = QStringLiteral(".disabled");

// The name a file is saved under: what the platform names it, made safe for every file system.
QString savedName(const Flame::ManifestFile &file)
{
    return FS::RemoveInvalidPathChars(file.version.fileName);
}

// A manifest names its loader as in "forge-47.2.0". The prefix is cut off to get the version, the
// type decides how a recommended version is looked up, and the uid names the component to install.
struct LoaderPrefix {
    QString prefix;
    QString type;
    QString uid;
};

const QList<LoaderPrefix> &loaderPrefixes()
{
    // "neoforge-" before "forge-": the test is startsWith.
    static const QList<LoaderPrefix> prefixes{
        {QStringLiteral("neoforge-"), QStringLiteral("neoforge"), QStringLiteral("net.neoforged")},
        {QStringLiteral("forge-"), QStringLiteral("forge"), QStringLiteral("net.minecraftforge")},
        {QStringLiteral("fabric-"), QStringLiteral("fabric"), QStringLiteral("net.fabricmc.fabric-loader")},
        {QStringLiteral("quilt-"), QStringLiteral("quilt"), QStringLiteral("org.quiltmc.quilt-loader")},
    };
    return prefixes;
}

}  // namespace

const QString FlameCreationTask::steveHandle = QStringLiteral("TorvellaSteve");

// An original instance id is passed on before the task runs, as updateInstance searches by that id
// first and falls back to names only without one.
FlameCreationTask::FlameCreationTask(const QString &stagingPath, bool trustedSource, SettingsObjectPtr globalSettings,
                                     QObject *parent, QString managedPackId, QString managedPackVersionId,
                                     QString originalInstanceId, InstanceList *instances)
    : m_parent(parent),
      m_trustedSource(trustedSource),
      m_managedId(std::move(managedPackId)),
      m_managedVersionId(std::move(managedPackVersionId)),
      m_instances(instances)
{
    setStagingFolder(stagingPath);
    setGlobalSettings(std::move(globalSettings));
    if (!originalInstanceId.isEmpty())
        setReplaceExisting(false, originalInstanceId);
}

FlameCreationTask::~FlameCreationTask() = default;

QString FlameCreationTask::gameFolder() const
{
    return FS::PathCombine(stagingFolder(), QStringLiteral("minecraft"));
}

bool FlameCreationTask::optionalChosen(const Flame::ManifestFile &file) const
{
    // The entry offered to the player and the one tested here are both made of the saved name,
    // so a name with characters invalid in paths is still recognised as chosen.
    return file.required || m_selectedOptionalMods.contains(FS::PathCombine(file.targetFolder, savedName(file)));
}

// An optional file that was not chosen is still installed, but as "mods/a.jar.disabled" instead of
// "mods/a.jar", so it is present without being active.
QString FlameCreationTask::relativeTarget(const Flame::ManifestFile &file) const
{
    QString relative = FS::PathCombine(file.targetFolder, savedName(file));
    if (!optionalChosen(file))
        relative += disabledSuffix;
    return relative;
}

// The flag is set as well because the chain can end while createInstance is still inside start().
// A quit sent to a loop that is not running has no effect, and m_waitOver then keeps the loop from
// being entered.
void FlameCreationTask::endWait(QEventLoop &loop)
{
    m_waitOver = true;
    loop.quit();
}

// Called once the waits have unwound. The task may have ended by another way in the meantime, so
// the abort is announced only while it still runs.
std::unique_ptr<BaseInstance> FlameCreationTask::endAborted()
{
    m_building = false;
    if (isRunning())
        emitAborted();
    return nullptr;
}

// While a build is under way, nested event loops and callbacks with references to local variables
// are on the stack, so the task must not end here. The flag is set, the running sub-tasks are told
// to stop, and the building code comes back to endAborted by itself. Outside a build the base
// class ends the task directly.
bool FlameCreationTask::abort()
{
    if (!canAbort())
        return false;
    if (!m_building)
        return InstanceCreationTask::abort();

    // The waits on the stack see the flag once their sub-task has ended; only then does the
    // task end aborted.
    m_abort = true;
    if (m_processUpdateFileInfoJob)
        m_processUpdateFileInfoJob->abort();
    if (m_filesJob)
        m_filesJob->abort();
    if (m_modIdResolver)
        m_modIdResolver->abort();
    return true;
}

// Returns false on each path; the outcome lies in the state left behind. Without an existing
// instance, or when the player wants a new one, m_instance stays null and a fresh instance
// follows. A cancelled question sets m_abort, an unreadable manifest sets the error, and a
// confirmed update sets m_instance and the replacement id.
bool FlameCreationTask::updateInstance()
{
    m_building = true;

    BaseInstance *existing = nullptr;
    if (m_instances) {
        const QString originalId = existingInstanceId();
        // A known id settles the search, even when no instance has it. Only without one is the
        // name tried, first as the name of a managed pack and then as an instance id.
        if (!originalId.isEmpty()) {
            existing = m_instances->getInstanceById(originalId);
        } else {
            existing = m_instances->getInstanceByManagedName(originalName());
            if (!existing)
                existing = m_instances->getInstanceById(originalName());
        }
    }
    if (!existing)
        return false;

    try {
        Flame::loadManifest(m_pack, FS::PathCombine(stagingFolder(), QStringLiteral("manifest.json")));
    } catch (const Exception &error) {
        setError(tr("Could not understand pack manifest:\n") + error.cause());
        return false;
    }

    const QString versionName = existing->getManagedPackVersionName();
    const QString versionText = versionName.isEmpty() ? QString() : tr(" (version %1)").arg(versionName);
    if (asksBeforeUpdate()) {
        const UpdateAnswer answer = askIfShouldUpdate(m_parent, versionText, globalSettings().get());
        if (answer == UpdateAnswer::CreateNew)
            return false;
        if (answer == UpdateAnswer::Cancel) {
            m_abort = true;
            return false;
        }
    }

    const QString oldFlameFolder = FS::PathCombine(existing->instanceRoot(), QStringLiteral("flame"));
    const QString oldIndex = FS::PathCombine(oldFlameFolder, QStringLiteral("manifest.json"));
    Flame::Manifest oldPack;
    bool oldIndexRead = false;
    if (QFileInfo::exists(oldIndex)) {
        try {
            Flame::loadManifest(oldPack, oldIndex);
            oldIndexRead = true;
        } catch (const Exception &error) {
            // Without a readable index nothing is known of the older files: as if it were missing.
            qCWarning(flameCreateC) << "Could not read the older version's index:" << error.cause();
        }
    }

    if (oldIndexRead) {
        // A file id stands for one exact file, so an id in both versions needs neither deletion
        // nor download. With 10 and 11 in the old version and 11 and 12 in the new one, 10 is
        // scheduled for deletion, 12 is downloaded and 11 stays as it is. Only the maps in memory
        // shrink; the manifest on disk, which the next update compares with, still lists 11.
        QMap<int, Flame::ManifestFile> oldFiles = oldPack.files;
        const QList<int> newIds = m_pack.files.keys();
        for (int fileId : newIds) {
            if (!oldFiles.contains(fileId))
                continue;
            qCDebug(flameCreateC) << "Removed file at" << m_pack.files.value(fileId).targetFolder << "with id" << fileId
                                  << "from list of downloads";
            oldFiles.remove(fileId);
            m_pack.files.remove(fileId);
        }

        // Override files have no id to compare, so each path recorded for the older version is
        // scheduled. Those that the new version still has come back with its own overrides.
        const QString oldGameRoot = existing->gameRoot();
        for (const QString &path : Override::readOverrides(QStringLiteral("overrides"), oldFlameFolder))
            scheduleToDelete(m_parent, QDir(oldGameRoot), path, false);

        scheduleOldFiles(oldFiles, oldGameRoot);
        // scheduleOldFiles waits in an event loop, so an abort may have arrived before it
        // returned.
        if (m_abort)
            return false;
    } else {
        // Without the older index there is no telling which files the older version brought, so
        // none are scheduled for deletion. The player decides whether to go on like that, and a
        // refusal counts as an abort.
        if (!PackFiles::continueWithoutOldIndex(m_parent)) {
            m_abort = true;
            return false;
        }
    }

    // Set only after the questions are answered and the deletions are scheduled, so a cancelled
    // update never marks the instance for replacement. createInstance later takes a set m_instance
    // as the sign of an update.
    setReplaceExisting(true, existing->id());
    qCDebug(flameCreateC) << "Will override instance!";
    m_instance = existing;
    return false;
}

// The older manifest holds ids but no file names, so the names are requested first. The map is a
// copy because the reply handler overwrites its entries with the records it reads. Without a
// readable reply, or after an abort, nothing is scheduled.
void FlameCreationTask::scheduleOldFiles(QMap<int, Flame::ManifestFile> oldFiles, const QString &oldGameRoot)
{
    QStringList ids;
    for (int fileId : oldFiles.keys())
        ids.append(QString::number(fileId));

    auto [job, reply] = FlameAPI().getFiles(ids);
    bool readable = false;
    QEventLoop loop;
    bool over = false;
    connect(job.get(), &Task::succeeded, this, [&, reply = reply] {
        const auto document = PlatformTasks::parseReply(*reply, "Error while parsing JSON response from Flame files task at");
        if (!document)
            return;
        readable = true;
        try {
            const QJsonObject object = Json::requireObject(*document, QStringLiteral("Document"));
            // An array for one id as for many, as the file resolution reads the same request.
            const QJsonArray entries = Json::requireIsType<QJsonArray>(object.value(QStringLiteral("data")), QStringLiteral("Value"));
            for (const QJsonValue &entry : entries) {
                const QJsonObject fileObject = Json::requireIsType<QJsonObject>(entry, QStringLiteral("Value"));
                Flame::ManifestFile file;
                file.version = FlameMod::loadIndexedPackVersion(fileObject, false);
                oldFiles.insert(Json::requireIsType<int>(fileObject, QStringLiteral("id")), file);
            }
        } catch (const Json::JsonException &error) {
            qCCritical(flameCreateC) << error.cause();
        }
    });
    connect(job.get(), &Task::failed, this, [](const QString &reason) { qCCritical(flameCreateC) << "Failed to get files:" << reason; });
    // Records the end in a variable besides quitting the loop: if the job ends within start(), the
    // quit comes too early to count, and the test before exec() skips the wait.
    connect(job.get(), &Task::finished, &loop, [&] {
        over = true;
        loop.quit();
    });
    m_processUpdateFileInfoJob = job;
    job->start();
    if (!over)
        loop.exec();
    m_processUpdateFileInfoJob.reset();

    if (!readable || m_abort)
        return;
    // An id that the reply did not cover still has an empty file name and is passed over here, so
    // a partly read reply leads to fewer deletions and not to wrong paths.
    for (const Flame::ManifestFile &file : std::as_const(oldFiles)) {
        // The older version saved its files under the cleaned name; a name that leads
        // elsewhere was never saved.
        if (file.version.fileName.isEmpty() || file.targetFolder.isEmpty() || !PackPaths::isPlainFileName(file.version.fileName))
            continue;
        scheduleToDelete(m_parent, QDir(oldGameRoot), FS::PathCombine(file.targetFolder, savedName(file)), true);
    }
}

// Returns null after an error or an abort, and the finished instance otherwise. Each way out
// clears m_building, either directly or through endAborted, because abort() decides by it whether
// a build still has to unwind.
std::unique_ptr<BaseInstance> FlameCreationTask::createInstance()
{
    m_building = true;
    QEventLoop loop;
    m_waitOver = false;
    const QString parentFolder = FS::PathCombine(stagingFolder(), QStringLiteral("flame"));

    try {
        const QString index = FS::PathCombine(stagingFolder(), QStringLiteral("manifest.json"));
        // In an update the manifest has been loaded already and the unchanged files were taken out
        // of it. Loading it again would bring them back into the download list.
        if (!m_pack.loaded)
            Flame::loadManifest(m_pack, index);
        const QString kept = FS::PathCombine(parentFolder, QStringLiteral("manifest.json"));
        // The next update of the instance reads this copy to know what this version brought.
        if (!FS::ensureFilePathExists(kept) || !FS::move(index, kept)) {
            setError(tr("Could not keep the pack manifest in the instance."));
            m_building = false;
            return nullptr;
        }
    } catch (const Exception &error) {
        setError(tr("Could not understand pack manifest:\n") + error.cause());
        m_building = false;
        return nullptr;
    }

    if (!m_pack.overrides.isEmpty()) {
        const QString overridePath = FS::PathCombine(stagingFolder(), m_pack.overrides);
        // The folder name comes from the pack. A name such as "../other" would have a folder from
        // outside the staging folder moved into the instance, so it is tested before anything is
        // touched.
        if (!PackPaths::liesInside(stagingFolder(), overridePath) || PackPaths::namesADrive(m_pack.overrides) ||
            PackPaths::hasMisleadingPart(m_pack.overrides)) {
            setError(tr("The overrides has a path that leads to an arbitrary location (%1). This is a security risk and isn't allowed.")
                         .arg(m_pack.overrides));
            m_building = false;
            return nullptr;
        }
        if (QFileInfo::exists(overridePath)) {
            // The list of override paths is made while the folder is still in its old place, so it
            // has to come before the move. The next update reads it through readOverrides to find
            // what to delete.
            Override::createOverrides(QStringLiteral("overrides"), parentFolder, overridePath);
            if (!FS::move(overridePath, gameFolder())) {
                setError(tr("Could not rename the overrides folder:\n") + m_pack.overrides);
                m_building = false;
                return nullptr;
            }
        } else {
            logWarning(tr("The specified overrides folder (%1) is missing. Maybe the modpack was already used before?")
                           .arg(m_pack.overrides));
        }
    }

    // Comes after the overrides were moved, since it examines the files they put into the game
    // folder. A refusal with an error message means that nobody could be asked and ends as an
    // error; one without a message is the player's own no and ends as an abort.
    if (!promptForUntrustedMods()) {
        if (!errorMessage().isEmpty()) {
            m_building = false;
            return nullptr;
        }
        m_abort = true;
        return endAborted();
    }
    if (m_abort)
        return endAborted();

    QString loaderType;
    QString loaderUid;
    QString loaderVersion;
    // A known loader overwrites the one found before it, so with several known loaders the last in
    // the manifest is installed. Unknown ones are logged and change nothing.
    for (const Flame::ManifestModLoader &loader : std::as_const(m_pack.minecraft.modLoaders)) {
        const auto known = std::find_if(loaderPrefixes().cbegin(), loaderPrefixes().cend(),
                                        [&loader](const LoaderPrefix &p) { return loader.id.startsWith(p.prefix); });
        if (known == loaderPrefixes().cend()) {
            logWarning(tr("Unknown mod loader in manifest: %1").arg(loader.id));
            continue;
        }
        loaderType = known->type;
        loaderUid = known->uid;
        loaderVersion = QString(loader.id).remove(known->prefix);
        // The first NeoForge releases named the game version in their own.
        static const QString neoForgeGame = QStringLiteral("1.20.1-");
        // "neoforge-1.20.1-47.1.84" has become "1.20.1-47.1.84" by now and ends as "47.1.84". A
        // version such as "20.4.80" does not start with the game version and is left alone.
        if (known->type == QLatin1String("neoforge") && loaderVersion.startsWith(neoForgeGame))
            loaderVersion.remove(neoForgeGame);
    }

    auto settings = std::make_unique<INISettingsObject>(FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg")));
    auto instance = std::make_unique<MinecraftInstance>(globalSettings(), std::move(settings), stagingFolder());

    QString mcVersion = m_pack.minecraft.version;
    static const QRegularExpression trailingDots(QStringLiteral("[.]+$"));
    // "1.20.1." becomes "1.20.1" here. With its dots the text would name no existing game version,
    // neither for the component nor for the comparison in getVersionForLoader.
    if (mcVersion.endsWith(QLatin1Char('.'))) {
        mcVersion.remove(trailingDots);
        logWarning(tr("Mysterious trailing dots removed from Minecraft version while importing pack."));
    }

    auto *components = instance->getPackProfile();
    components->buildingFromScratch();
    components->setComponentVersion(QStringLiteral("net.minecraft"), mcVersion, true);
    if (!loaderType.isEmpty()) {
        const QString version = getVersionForLoader(loaderUid, loaderType, loaderVersion, mcVersion);
        // Looking up a recommended loader can wait in an event loop, so an abort is tested before
        // the result. An empty version without an abort means that the lookup failed and has
        // reported it.
        if (m_abort)
            return endAborted();
        if (version.isEmpty()) {
            m_building = false;
            return nullptr;
        }
        components->setComponentVersion(loaderUid, version);
    }

    // An icon picked for this import goes first, with "default" counting as none picked. After
    // that the pack's name decides, and "flame" is what remains.
    if (iconKey() != QLatin1String("default") && !iconKey().isEmpty())
        instance->setIconKey(iconKey());
    else if (m_pack.name.contains(steveHandle))
        instance->setIconKey(QStringLiteral("steve"));
    else if (m_pack.name.contains(QLatin1String("FTB")) || m_pack.name.contains(QLatin1String("Feed The Beast")))
        instance->setIconKey(QStringLiteral("ftb_logo"));
    else
        instance->setIconKey(QStringLiteral("flame"));

    // Applies to new instances only, so an update does not bring the pack's recommendation in
    // again.
    if (!m_instance && m_pack.minecraft.recommendedRam > 0) {
        const quint64 systemRam = m_systemRamMiB > 0 ? m_systemRamMiB : HardwareInfo::totalRamMiB();
        // With 16384 MiB of memory the ceiling is 14745 MiB: a pack that recommends 20000 is set
        // to 14745, one that recommends 8192 keeps its figure.
        const auto ceiling = static_cast<quint64>(static_cast<double>(systemRam) * 0.9);
        auto memory = static_cast<quint64>(m_pack.minecraft.recommendedRam);
        // A machine whose memory cannot be read keeps the pack's figure rather than none.
        if (systemRam > 0 && memory > ceiling) {
            logWarning(tr("The recommended memory of the modpack exceeds 90% of your system RAM—reducing it from %1 MiB to %2 MiB!")
                           .arg(memory)
                           .arg(ceiling));
            memory = ceiling;
        }
        instance->settings()->set(MinecraftSettingKeys::OverrideMemory, true);
        instance->settings()->set(GlobalSettingKeys::MaxMemAlloc, static_cast<qint32>(memory));
    }

    const QString jarModsFolder = FS::PathCombine(gameFolder(), QStringLiteral("jarmods"));
    if (QFileInfo(jarModsFolder).isDir()) {
        qCDebug(flameCreateC) << "Found jarmods:";
        QStringList jarMods;
        const QDir folder(jarModsFolder);
        for (const QString &name : folder.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString path = folder.absoluteFilePath(name);
            // A link from the archive could hand any file of the machine to the game.
            if (!PackPaths::liesInside(jarModsFolder, path)) {
                qCWarning(flameCreateC) << "Not installing jar mod" << name << ": it leads outside the pack";
                continue;
            }
            qCDebug(flameCreateC) << name;
            jarMods.append(path);
        }
        // The collected paths point into the folder, so it may be deleted only after the
        // installation has read them.
        components->installJarMods(jarMods);
        FS::deletePath(jarModsFolder);
    }
    // The staging folder is committed as it stands on disk.
    components->saveNow();

    // Without a pack id the instance is still marked as a CurseForge pack, but with its own name
    // in place of the pack's and with empty ids and version.
    if (!m_managedId.isEmpty())
        instance->setManagedPack(QStringLiteral("flame"), m_managedId, m_pack.name, m_managedVersionId, m_pack.version);
    else
        instance->setManagedPack(QStringLiteral("flame"), QString(), name(), QString(), QString());
    instance->setName(name());

    // Receives the manifest after updateInstance has thinned it out, so only files that are not
    // installed yet are resolved and downloaded. The signals are connected before start() because
    // the task may end within it.
    m_modIdResolver.reset(new Flame::FileResolvingTask(m_pack));
    connect(m_modIdResolver.get(), &Task::succeeded, this, [this, &loop] { idResolverSucceeded(loop); });
    connect(m_modIdResolver.get(), &Task::failed, this, [this, &loop](const QString &reason) {
        m_modIdResolver.reset();
        setError(tr("Unable to resolve mod IDs:\n") + reason);
        endWait(loop);
    });
    connect(m_modIdResolver.get(), &Task::aborted, this, [this, &loop] { endWait(loop); });
    connect(m_modIdResolver.get(), &Task::progress, this, &FlameCreationTask::setProgress);
    connect(m_modIdResolver.get(), &Task::status, this, &FlameCreationTask::setStatus);
    connect(m_modIdResolver.get(), &Task::details, this, &FlameCreationTask::setDetails);
    connect(m_modIdResolver.get(), &Task::stepProgress, this, &FlameCreationTask::propagateStepProgress);
    m_modIdResolver->start();
    // This one wait covers the resolution, the player's choices, the downloads and the metadata.
    // The callbacks refer to the local loop, so this frame must not be left while any of them can
    // still run.
    if (!m_waitOver)
        loop.exec();

    // What still holds the loop must not reach it once it is gone.
    for (QObject *sub : {static_cast<QObject *>(m_modIdResolver.get()), static_cast<QObject *>(m_filesJob.get()),
                         static_cast<QObject *>(m_processUpdateFileInfoJob.get())}) {
        if (sub)
            sub->disconnect(this);
    }
    // Tested before the error message: stopping a sub-task can also leave an error text behind,
    // and the import should then end as aborted and not as failed.
    if (m_abort)
        return endAborted();
    m_building = false;
    if (!errorMessage().isEmpty())
        return nullptr;
    if (m_instance) {
        // From here on the installed instance is being changed: no way back.
        setAbortable(false);
        m_instance->copyManagedPack(*instance);
    }
    return instance;
}

// A concrete version from the manifest is returned unchanged. Only "recommended" is looked up, in
// the loader's metadata list, and the first match in that list is taken. An empty result stands
// for a failure or an abort, and the caller stops on it.
QString FlameCreationTask::getVersionForLoader(const QString &uid, const QString &loaderType, const QString &loaderVersion,
                                               const QString &mcVersion)
{
    if (loaderVersion != QLatin1String("recommended")) {
        if (loaderVersion.isEmpty())
            emitFailed(tr("No loader version set for modpack!"));
        return loaderVersion;
    }

    GameServices *services = GameServices::instance();
    Meta::Index *index = services ? services->metadataIndex() : nullptr;
    const Meta::VersionList::Ptr list = index ? index->get(uid) : nullptr;
    if (!list) {
        setError(tr("Failed to get local metadata index for %1").arg(uid));
        return {};
    }

    if (!list->isLoaded()) {
        if (const Task::Ptr load = list->getLoadTask(false)) {
            QEventLoop wait;
            bool over = false;
            connect(load.get(), &Task::finished, &wait, [&] {
                over = true;
                wait.quit();
            });
            // The load task may be running already or may have finished, so it is started only
            // when idle and waited for only while it has not ended.
            if (!load->isRunning() && !load->isFinished())
                load->start();
            if (!over && !load->isFinished())
                wait.exec();
        }
    }
    if (m_abort)
        return {};

    // Forge and NeoForge builds belong to one game version, so the recommended build must also
    // require exactly this one: for a 1.20.1 pack, a recommended build that requires 1.19.2 is
    // passed over. For other loaders the first recommended version is enough.
    const bool needsExactGame = loaderType == QLatin1String("forge") || loaderType == QLatin1String("neoforge");
    for (const Meta::Version::Ptr &version : list->versions()) {
        if (!version->isRecommended())
            continue;
        if (!needsExactGame)
            return version->descriptor();
        for (const Meta::Require &require : version->requiredSet()) {
            if (require.uid == QLatin1String("net.minecraft") && require.equals == mcVersion)
                return version->descriptor();
        }
    }
    setError(tr("Failed to find version for %1 loader").arg(loaderType));
    return {};
}

bool FlameCreationTask::promptForUntrustedMods()
{
    if (m_trustedSource)
        return true;
    QList<UntrustedFile> files;
    for (const QString &path : PackFiles::filesBroughtAsCode(gameFolder()))
        files.append({path, {}});
    if (files.isEmpty())
        return true;
    // When no question can be shown, the files are refused, and the error text names them.
    if (!PackFilePrompts::canConfirmUntrustedFiles()) {
        setError(PackFilePrompts::unconfirmedFilesText(files));
        return false;
    }
    return PackFilePrompts::confirmUntrustedFiles(m_parent, files);
}

// Checks the resolved files first and asks the player only afterwards, so a pack with a faulty
// entry stops before any question or download. Then come the optional files, the files without an
// address, and the download job. Each early return has to call endWait, or createInstance would go
// on waiting.
void FlameCreationTask::idResolverSucceeded(QEventLoop &loop)
{
    m_pack.files = m_modIdResolver->resolvedManifest().files;

    QStringList optionalFiles;
    QStringList targets;
    for (const Flame::ManifestFile &file : std::as_const(m_pack.files)) {
        const QString &fileName = file.version.fileName;
        // Left out, the instance would lack a file the pack needs while the import reports success.
        if (fileName.isEmpty()) {
            setError(tr("CurseForge does not describe the file %1 of project %2 that the pack names.")
                         .arg(file.fileId)
                         .arg(file.projectId));
            endWait(loop);
            return;
        }
        // The name becomes a path in the instance: it must stay one file of its folder.
        if (!fileName.isEmpty() && (!PackPaths::isPlainFileName(fileName) || PackPaths::hasMisleadingPart(fileName))) {
            setError(tr("The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn't allowed.")
                         .arg(file.fileId)
                         .arg(fileName));
            endWait(loop);
            return;
        }
        // No optional file has been chosen at this point, so relativeTarget gives optional files
        // the ".disabled" suffix. The longer of the two possible names is therefore measured, and
        // the later choice cannot push a path over the limit.
        const QString lengthFault = PackPaths::lengthFault(PackPaths::placeInside(gameFolder(), relativeTarget(file)));
        if (!lengthFault.isEmpty()) {
            setError(tr("The file %1 cannot be made on this system: %2.").arg(fileName, lengthFault));
            endWait(loop);
            return;
        }
        // Only from the web: a local address would copy any file of the machine into the pack.
        // Tolerant, as the platform's addresses hold the file name with its spaces.
        const QString &address = file.version.downloadUrl;
        if (!address.isEmpty()) {
            if (!PackAddress::isAcceptedDownload(QUrl(address, QUrl::TolerantMode))) {
                setError(tr("The file %1 has a download address that is not an https address (%2).").arg(fileName, address));
                endWait(loop);
                return;
            }
            // What the pack names is fetched from wherever the platform says: only its hash
            // vouches for the content.
            if (!PackFiles::hashAlgorithm(file.version.hash_type) || file.version.hash.isEmpty()) {
                setError(tr("The file %1 comes without a checksum to check its download against.").arg(fileName));
                endWait(loop);
                return;
            }
        }
        // Collected without the ".disabled" suffix, so the comparison of targets below does not
        // depend on what the player chooses.
        targets << FS::PathCombine(file.targetFolder, savedName(file));
        if (!file.required && !fileName.isEmpty())
            optionalFiles.append(FS::PathCombine(file.targetFolder, savedName(file)));
    }
    // Two entries with one target would write the same file, and which of them remained would
    // depend on the order in which the downloads end.
    if (const auto twice = PackPaths::firstDuplicate(targets)) {
        setError(tr("The pack names %1 and %2, which are one file.").arg(twice->first, twice->second));
        endWait(loop);
        return;
    }
    // The overrides are in the game folder by now: a file of the pack needs its folders there.
    if (const auto below = PackPaths::firstBelowAnother(PackFiles::filesBelow(gameFolder()) + targets)) {
        setError(tr("The pack places %2 below %1, which is one of its files.").arg(below->first, below->second));
        endWait(loop);
        return;
    }

    if (!optionalFiles.isEmpty()) {
        const auto chosen = PackFilePrompts::chooseOptionalFiles(m_parent, optionalFiles);
        // No value means that the player cancelled, which aborts the import. An empty selection is
        // a valid answer and leaves each optional file disabled.
        if (!chosen) {
            m_abort = true;
            endWait(loop);
            return;
        }
        m_selectedOptionalMods = *chosen;
    }
    // Events are handled while a question is open, so abort() may have run in the meantime.
    if (m_abort) {
        endWait(loop);
        return;
    }

    QList<BlockedMod> blockedMods;
    for (const Flame::ManifestFile &file : std::as_const(m_pack.files)) {
        // Remembered for validateOtherResources, which looks at these files once they are on disk.
        if (file.resourceType != ModPlatform::ResourceType::MOD)
            m_otherResources.append({file.version.fileName, file.targetFolder});
        // Files with an address go to the download job; the rest must come from the player. Their
        // link is made of the project page, "/download/" and the file id.
        if (!file.version.downloadUrl.isEmpty())
            continue;
        BlockedMod blocked;
        blocked.name = file.version.fileName;
        const QString page = QStringLiteral("%1/download/%2").arg(file.pack.websiteUrl).arg(file.fileId);
        // Shown as a link the player follows: only a well-formed web address.
        if (SecureAddress::isWebLink(page))
            blocked.websiteUrl = page;
        blocked.hash = file.version.hash;
        blocked.targetFolder = file.targetFolder;
        // Read after the selection was stored, so the flag reflects the player's choice and the
        // copy gets the same suffix that a download would.
        blocked.disabled = !optionalChosen(file);
        blockedMods.append(blocked);
    }

    if (blockedMods.isEmpty()) {
        setupDownloadJob(loop);
        return;
    }

    qCWarning(flameCreateC) << "Blocked mods found, displaying mod list";
    // The list is passed on to be filled in: whether a file was matched and where it lies is read
    // from the same entries afterwards.
    const bool supplied = PackFilePrompts::supplyBlockedFiles(
        m_parent, tr("Blocked mods found"),
        tr("The following files are not available for download in third party launchers.<br/>You will need to manually "
           "download them and add them to the instance."),
        blockedMods, QStringLiteral("sha1"));
    if (m_abort) {
        endWait(loop);
        return;
    }
    // A dialog that ends without a confirmation fails the import with an error text, unlike
    // abort(), which ends it as aborted.
    if (!supplied) {
        m_modIdResolver.reset();
        setError(QStringLiteral("Canceled"));
        endWait(loop);
        return;
    }
    qCDebug(flameCreateC) << "Post dialog blocked mods list:";
    for (const BlockedMod &blocked : std::as_const(blockedMods))
        qCDebug(flameCreateC) << blocked.name << blocked.matched << blocked.localPath;
    copyBlockedMods(blockedMods);
    setupDownloadJob(loop);
}

// Puts the files supplied by the player where the download job would have saved them. Files that
// were not matched are left out, and the import goes on without them.
void FlameCreationTask::copyBlockedMods(const QList<BlockedMod> &blockedMods)
{
    setStatus(tr("Copying Blocked Mods..."));
    // The loop below does not look at m_abort between files, so aborting is switched off until it
    // is through.
    setAbortable(false);
    const auto total = blockedMods.size();
    setProgress(0, total);

    int handled = 0;
    for (const BlockedMod &blocked : blockedMods) {
        if (!blocked.matched) {
            qCDebug(flameCreateC) << blocked.name << "was not matched to a local file, skipping copy";
            continue;
        }
        // Has to give the same path as relativeTarget for this file: folder, cleaned name and, if
        // disabled, the suffix. Later steps look for the file there.
        QString relative = FS::PathCombine(blocked.targetFolder, FS::RemoveInvalidPathChars(blocked.name));
        if (blocked.disabled)
            relative += disabledSuffix;
        const QString destination = PackPaths::placeInside(gameFolder(), relative);
        setStatus(tr("Copying Blocked Mods (%1 out of %2 are done)").arg(handled).arg(total));
        if (destination.isEmpty() || !PackPaths::isPlainFileName(blocked.name)) {
            qCWarning(flameCreateC) << "Not copying" << blocked.name << ": its place lies outside the game folder";
        } else {
            qCDebug(flameCreateC) << "Will try to copy" << blocked.localPath << "to" << destination;
            if (blocked.move) {
                if (!FS::move(blocked.localPath, destination))
                    qCDebug(flameCreateC) << "Move of" << blocked.localPath << "to" << destination << "Failed";
            } else {
                FS::copy copy(blocked.localPath, destination);
                if (!copy())
                    qCDebug(flameCreateC) << "Copy of" << blocked.localPath << "to" << destination << "Failed";
            }
        }
        ++handled;
        setProgress(handled, total);
    }
    setAbortable(true);
}

// Takes only the files that have an address, since those without one were handled by
// copyBlockedMods. If nothing is left to download, the job still runs, because its end is what
// starts the metadata step.
void FlameCreationTask::setupDownloadJob(QEventLoop &loop)
{
    ApplicationServices *app = ApplicationServices::instance();
    m_filesJob.reset(new NetJob(tr("Mod Download Flame"), app ? app->network() : nullptr));
    for (const Flame::ManifestFile &file : std::as_const(m_pack.files)) {
        if (file.version.fileName.isEmpty() || file.version.downloadUrl.isEmpty())
            continue;
        const QString destination = PackPaths::placeInside(gameFolder(), relativeTarget(file));
        // An empty destination means that the path would leave the game folder. The job has not
        // been started yet, so it is dropped as a whole and nothing is downloaded.
        if (destination.isEmpty()) {
            setError(tr("The file %1 has a name that leads to an arbitrary location (%2). This is a security risk and isn't allowed.")
                         .arg(file.fileId)
                         .arg(file.version.fileName));
            m_filesJob.reset();
            endWait(loop);
            return;
        }
        // Both judged with the resolution, before any question and any download.
        const QUrl url(file.version.downloadUrl, QUrl::TolerantMode);
        const auto algorithm = PackFiles::hashAlgorithm(file.version.hash_type);
        qCDebug(flameCreateC) << "Will download" << file.version.downloadUrl << "to" << destination;
        auto download = Net::ApiDownload::makeFile(url, destination);
        // The algorithm is dereferenced without a test because idResolverSucceeded has refused
        // files that have an address but no known hash type or no hash. Loosening that check would
        // need a test here.
        download->addValidator(new Net::ChecksumValidator(*algorithm, file.version.hash));
        m_filesJob->addNetAction(download);
    }

    // Also runs after a failed download. The metadata step then still takes place, and the error
    // set by the failed handler makes createInstance return null afterwards. Only an abort skips
    // that step.
    connect(m_filesJob.get(), &Task::finished, this, [this, &loop] {
        m_filesJob.reset();
        if (m_abort)
            endWait(loop);
        else
            validateOtherResources(loop);
    });
    connect(m_filesJob.get(), &Task::failed, this, [this](const QString &reason) { setError(reason); });
    connect(m_filesJob.get(), &Task::progress, this, [this](qint64 current, qint64 total) {
        setDetails(tr("%1 out of %2 complete").arg(current).arg(total));
        setProgress(current, total);
    });
    connect(m_filesJob.get(), &Task::stepProgress, this, &FlameCreationTask::propagateStepProgress);

    setStatus(tr("Downloading mods..."));
    // Keep the job alive while it starts: a job without files may end, and be released, at once.
    const NetJob::Ptr job = m_filesJob;
    job->start();
}

// The first pass looks at the files that were not listed as mods and gathers those that turn out
// to be mods. The second writes metadata for files under "mods", where a name ending in ".zip"
// counts only if the first pass found it: "a.jar" gets its entry, "b.zip" gets one only when
// recognised as a mod.
void FlameCreationTask::validateOtherResources(QEventLoop &loop)
{
    qCDebug(flameCreateC) << "Validating whether other resources are in the right place";
    QStringList modFileNames;
    for (const auto &[fileName, targetFolder] : std::as_const(m_otherResources)) {
        if (PackFiles::placeByKind(gameFolder(), fileName, targetFolder).kind == ModPlatform::ResourceType::MOD)
            modFileNames.append(fileName);
    }

    // At least one slot is kept, whatever the configured number is, so that the queued tasks can
    // run.
    auto metadata = makeShared<ConcurrentTask>(QStringLiteral("CreateModMetadata"), std::max(1, PlatformTasks::concurrentTasks()));
    const QDir indexFolder(FS::PathCombine(gameFolder(), QStringLiteral("mods"), QStringLiteral(".index")));
    for (const Flame::ManifestFile &file : std::as_const(m_pack.files)) {
        if (file.targetFolder != QLatin1String("mods") || file.version.fileName.isEmpty())
            continue;
        // A pack of another kind that came under "mods" is no mod and has no mod metadata.
        if (file.version.fileName.endsWith(QLatin1String(".zip")) && !modFileNames.contains(file.version.fileName))
            continue;
        metadata->addTask(makeShared<LocalResourceUpdateTask>(indexFolder, file.pack, file.version));
    }
    // The last link of the chain. It reacts to finished, so metadata that could not be written
    // does not fail the import.
    connect(metadata.get(), &Task::finished, this, [this, &loop] { endWait(loop); });
    // Takes over the member that scheduleOldFiles used and has reset since, so abort() reaches the
    // metadata task in the same way.
    m_processUpdateFileInfoJob = metadata;
    metadata->start();
}
