/*
 * Installs one version of an FTB modpack into the staging folder, as a chain of asynchronous
 * stages. The version's manifest is fetched and parsed into m_version, an interactive run has the
 * CurseForge step fill in missing addresses, the instance's settings and components are written,
 * and then the files are downloaded below the game folder. The success handler of a stage starts
 * the next one, while follow() routes failure, abort and progress back to this task. An unattended
 * run skips the CurseForge step and instead holds the manifest and its client files to stricter
 * checks.
 */
#include "FTBPackInstallTask.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QUrl>

#include "core/PackPaths.h"
#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Digest.h"
#include "core/FileSystem.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "core/Seam.h"
#include "game/ComponentListOwner.h"
#include "game/PackProfile.h"
#include "instances/NullInstance.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/SecureAddress.h"
#include "instances/InstanceSettingKeys.h"

Q_LOGGING_CATEGORY(ftbInstallC, "launcher.modplatform.ftb")

namespace FTB {

namespace {

// Shared by the install tasks of the whole process, so a factory has to be installed before a task
// reaches resolveMods(). Without one, a pack still installs if its client files have addresses of
// their own.
Seam<CurseForgeStepFactory> curseForgeStepFactory("FTB::PackInstallTask::curseForgeStepFactory");

// The component list of the instance being built, written into the staging folder. The
// installer only records components here; nothing is resolved or launched from this owner.
class StagedComponentOwner final : public ComponentListOwner {
public:
    StagedComponentOwner(QString root, QString name) : m_root(std::move(root)), m_name(std::move(name)) {}

    QString name() const override { return m_name; }
    QString instanceRoot() const override { return m_root; }
    RuntimeContext runtimeContext() const override { return {}; }
    QString jarModsDir() const override { return FS::PathCombine(m_root, QStringLiteral("jarmods")); }
    QString getLocalLibraryPath() const override { return FS::PathCombine(m_root, QStringLiteral("libraries")); }
    bool isRunning() const override { return false; }

private:
    QString m_root;
    QString m_name;
};

// Maps a manifest's loader name to the uid of its component. The match is exact, so "Forge" is not
// "forge"; an unknown name gives an empty string, and createInstance() then leaves that target
// out.
QString loaderComponent(const QString &loaderName)
{
    if (loaderName == QLatin1String("forge"))
        return QStringLiteral("net.minecraftforge");
    if (loaderName == QLatin1String("fabric"))
        return QStringLiteral("net.fabricmc.fabric-loader");
    if (loaderName == QLatin1String("neoforge"))
        return QStringLiteral("net.neoforged");
    if (loaderName == QLatin1String("quilt"))
        return QStringLiteral("org.quiltmc.quilt-loader");
    return {};
}

// The pack's first version of that name; null when it lists none.
const VersionEntry *versionEntry(const Modpack &pack, const QString &name)
{
    // The result points into the pack's own list, so it stays valid only while that list is
    // unchanged.
    const auto entry = std::find_if(pack.versions.cbegin(), pack.versions.cend(),
                                    [&name](const VersionEntry &v) { return v.name == name; });
    return entry == pack.versions.cend() ? nullptr : &*entry;
}

// True when `target` is a path below `folder` (both cleaned), never the folder itself.
}  // namespace

PackInstallTask::PackInstallTask(Modpack pack, QString version, QObject *parent, Mode mode, QNetworkAccessManager *network)
    : m_pack(std::move(pack)), m_versionName(std::move(version)), m_parent(parent), m_mode(mode), m_network(network)
{
}

PackInstallTask::~PackInstallTask() = default;

void PackInstallTask::setCurseForgeStepFactory(CurseForgeStepFactory factory)
{
    curseForgeStepFactory.install(std::move(factory));
}

void PackInstallTask::follow(Task *stage, void (PackInstallTask::*onFailed)(QString))
{
    // Success is left to the caller, because each stage leads to a different next step. An aborted
    // stage ends the whole install at once.
    connect(stage, &Task::failed, this, onFailed);
    connect(stage, &Task::aborted, this, &PackInstallTask::emitAborted);
    connect(stage, &Task::progress, this, &PackInstallTask::setProgress);
}

QString PackInstallTask::gameFolder() const
{
    return FS::PathCombine(stagingFolder(), QStringLiteral(".minecraft"));
}

bool PackInstallTask::abort()
{
    // Abort is switched off between stages, while no job is there to be stopped, and a request
    // made then is refused.
    if (!canAbort())
        return false;
    bool result = true;
    if (m_netJob && m_netJob->isRunning())
        result = m_netJob->abort();
    // The call stands before `&& result` so that the resolver is told to stop even when the
    // download job has refused.
    if (m_modIdResolverTask && m_modIdResolverTask->isRunning())
        result = m_modIdResolverTask->abort() && result;
    if (!result)
        return false;
    // A download job still putting finished files in place ends aborted once it is done with
    // them, and this task ends with it: the staging folder must not go while files move into it.
    if (m_netJob && m_netJob->isRunning())
        return true;
    // The stopped job may have ended this task already through the connection made in follow();
    // the check keeps a second aborted signal from going out.
    if (isRunning())
        emitAborted();
    return true;
}

void PackInstallTask::executeTask()
{
    setStatus(tr("Getting the manifest..."));
    setAbortable(false);

    // The caller names a version, but the address below is built from the entry's id, so the name
    // has to be found in the pack's list first.
    const VersionEntry *entry = versionEntry(m_pack, m_versionName);
    if (!entry) {
        emitFailed(tr("Failed to find pack version %1").arg(m_versionName));
        return;
    }

    // The network manager given to the constructor comes first, and the application's own is the
    // fallback. The one chosen is stored, because downloadPack() needs it again.
    QNetworkAccessManager *network = m_network;
    if (!network && ApplicationServices::instance())
        network = ApplicationServices::instance()->network();
    if (!network) {
        emitFailed(tr("There is no network access to download the pack with."));
        return;
    }
    m_network = network;

    auto job = NetJob::Ptr(new NetJob(QStringLiteral("FTB::VersionFetch"), network));
    // Nobody is there to answer a retry question in an unattended run, so a failed fetch must come
    // back as a failure.
    if (m_mode == Unattended)
        job->setAskRetry(false);
    const QUrl url(BuildConfig.ftbApiBaseUrl + QStringLiteral("/modpack/%1/%2").arg(m_pack.id).arg(entry->id));
    auto [download, body] = Net::Download::makeByteArray(url);
    job->addNetAction(download);

    // `body = body` makes a plain copy of the pointer, because before C++20 a lambda cannot
    // capture a structured binding by its name alone.
    connect(job.get(), &Task::succeeded, this, [this, body = body] { onManifestDownloadSucceeded(body); });
    follow(job.get(), &PackInstallTask::onManifestDownloadFailed);

    // Stored before the start: the member keeps the job alive after this function returns, and
    // abort() finds the running job through it.
    m_netJob = job;
    setAbortable(true);
    job->start();
}

void PackInstallTask::onManifestDownloadSucceeded(QByteArray *body)
{
    // The body belongs to the request, which the job holds: take the bytes before dropping it.
    const QByteArray bytes = std::move(*body);
    m_netJob.reset();

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(ftbInstallC) << "Error while parsing JSON response from FTB at " << parseError.offset
                               << " reason: " << parseError.errorString();
        emitFailed(tr("Invalid FTB manifest."));
        return;
    }

    try {
        QJsonObject object = Json::requireObject(document, QStringLiteral("Document"));
        // Parsed into a local object, so that an exception halfway through leaves m_version as it
        // was.
        Version version;
        loadVersion(version, object);
        m_version = std::move(version);
    } catch (const Json::JsonException &e) {
        emitFailed(tr("Could not understand pack manifest:\n") + e.cause());
        return;
    }

    if (m_mode == Interactive) {
        resolveMods();
        return;
    }

    // Only an unattended run gets here. The reply has to carry the pack's id, the id and the name
    // of the requested version, and at least one file; otherwise the install ends before anything
    // is created.
    const VersionEntry *entry = versionEntry(m_pack, m_versionName);
    if (m_version.parent != m_pack.id || !entry || m_version.id != entry->id ||
        m_version.name != m_versionName || m_version.files.isEmpty()) {
        emitFailed(tr("FTB returned a different pack version."));
        return;
    }
    createInstance();
}

void PackInstallTask::resolveMods()
{
    setStatus(tr("Resolving mods..."));
    setAbortable(false);
    setProgress(0, 100);

    // Goes through the whole list before any resolver is made, so a file with neither an address
    // nor a CurseForge file id ends the install before the user is asked for anything.
    bool needsCurseForge = false;
    for (const File &file : std::as_const(m_version.files)) {
        if (file.serverOnly || !file.url.isEmpty())
            continue;
        if (file.curseforge.file < 1) {
            emitFailed(tr("Invalid manifest: There's no information available to download the file '%1'!").arg(file.name));
            return;
        }
        needsCurseForge = true;
    }

    const auto &factory = curseForgeStepFactory.get();
    if (!factory) {
        if (needsCurseForge) {
            // The search always finds a file: needsCurseForge was set by one that passed the same
            // test, so the iterator can be dereferenced without a check.
            const auto file = std::find_if(m_version.files.cbegin(), m_version.files.cend(),
                                           [](const File &f) { return !f.serverOnly && f.url.isEmpty(); });
            emitFailed(tr("The file '%1' is hosted on CurseForge, and downloads from CurseForge are not available.")
                           .arg(file->name));
            return;
        }
        createInstance();
        return;
    }

    // With a factory installed the step runs even if no file needs CurseForge. It is kept after
    // resolving, because the blocked files are copied only after the downloads.
    m_curseForge = factory();
    auto resolver = m_curseForge ? m_curseForge->makeResolver(m_version, m_parent) : Task::Ptr();
    if (!resolver) {
        emitFailed(tr("Could not start resolving the pack's CurseForge files."));
        return;
    }
    // The handlers are connected and the task is stored before start(), so an outcome reported
    // straight away still reaches them.
    connect(resolver.get(), &Task::succeeded, this, &PackInstallTask::onResolveModsSucceeded);
    follow(resolver.get(), &PackInstallTask::onResolveModsFailed);
    m_modIdResolverTask = resolver;
    setAbortable(true);
    resolver->start();
}

void PackInstallTask::onResolveModsSucceeded()
{
    // The index has to mean the same file as in the list handed to makeResolver(), so
    // m_version.files must not be reordered or filtered in between. A client file whose address is
    // still empty afterwards is skipped by downloadPack().
    for (int i = 0; i < m_version.files.size(); ++i) {
        File &file = m_version.files[i];
        if (!file.url.isEmpty() || file.serverOnly)
            continue;
        const QString url = m_curseForge->resolvedUrl(i);
        if (!url.isEmpty())
            file.url = url;
    }
    m_modIdResolverTask.reset();
    createInstance();
}

void PackInstallTask::onResolveModsFailed(QString reason)
{
    m_modIdResolverTask.reset();
    emitFailed(reason);
}

void PackInstallTask::createInstance()
{
    setAbortable(false);
    setStatus(tr("Creating the instance..."));

    const QString root = stagingFolder();
    auto settingsFile = std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg")));
    // Ownership of the settings moves into the NullInstance below; this pointer is kept for the
    // resumeSave() call near the end.
    INISettingsObject *settings = settingsFile.get();
    // Saving is held back while the values are filled in. resumeSave() has to follow the last of
    // them and precede the check that instance.cfg exists.
    settings->suspendSave();
    settings->registerSetting(InstanceSettingKeys::InstanceType);
    settings->set(InstanceSettingKeys::InstanceType, QStringLiteral("OneSix"));
    NullInstance instance(globalSettings(), std::move(settingsFile), root);

    // Declared before the component list, which is given a pointer to it, so that it is destroyed
    // after the list.
    StagedComponentOwner owner(root, name());
    PackProfile components(&owner);
    components.buildingFromScratch();
    bool haveGame = false;
    // Only the first Minecraft target counts; a later one does not replace its version.
    for (const Target &target : std::as_const(m_version.targets)) {
        if (!haveGame && target.type == QLatin1String("game") && target.name == QLatin1String("minecraft")) {
            components.setComponentVersion(QStringLiteral("net.minecraft"), target.version, true);
            haveGame = true;
        }
    }
    // A second pass, so that the game is set before any loader whatever the order in the manifest.
    // With the targets "forge" and then "minecraft", Minecraft is still the first component set.
    for (const Target &target : std::as_const(m_version.targets)) {
        if (target.type != QLatin1String("modloader"))
            continue;
        const QString uid = loaderComponent(target.name);
        if (!uid.isEmpty())
            components.setComponentVersion(uid, target.version, false);
    }
    components.saveNow();
    // saveNow() is called for no result here; a save that is still scheduled afterwards is taken
    // as one that did not go through.
    if (components.saveIsScheduled()) {
        onCreateInstanceFailed(tr("Could not save the components of the new instance."));
        return;
    }

    instance.setName(name());
    instance.setIconKey(iconKey());
    // Records which pack and version the instance came from, with both ids stored as decimal
    // strings.
    instance.setManagedPack(QStringLiteral("ftb"), QString::number(m_pack.id), m_pack.name, QString::number(m_version.id),
                            m_version.name);
    settings->resumeSave();
    // Here too success is judged by its effect: the file must exist once saving has been resumed.
    if (!QFileInfo::exists(FS::PathCombine(root, QStringLiteral("instance.cfg")))) {
        onCreateInstanceFailed(tr("Could not save the settings of the new instance."));
        return;
    }
    onCreateInstanceSucceeded();
}

void PackInstallTask::onCreateInstanceSucceeded()
{
    downloadPack();
}

void PackInstallTask::onCreateInstanceFailed(QString reason)
{
    emitFailed(reason);
}

// Returns a word for the first rule the entry breaks, which goes into the log, or an empty string
// if it passes. A passing entry is added to `acceptedTargets`, so the caller must hand the same
// list to each call of one run for duplicates to be noticed.
QString PackInstallTask::entryProblem(const File &file, QStringList &acceptedTargets) const
{
    if (file.name.isEmpty() || file.name == QLatin1String(".") || file.name == QLatin1String("..") ||
        file.name.contains(QLatin1Char('/')))
        return QStringLiteral("name");
    // Backslash and colon have a meaning in Windows paths, so names such as "a\b.jar" or "C:a.jar"
    // are refused on each platform alike.
    const QString joined = file.path + file.name;
    if (joined.contains(QLatin1Char('\\')) || joined.contains(QLatin1Char(':')))
        return QStringLiteral("separator");
    // Whole path parts are compared: "mods/../config" is refused, while a folder called "a..b"
    // passes.
    if (file.path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("parent");
    if (!QDir::isRelativePath(file.path) || file.path.startsWith(QLatin1Char('/')))
        return QStringLiteral("absolute");
    // Case is folded because some file systems ignore it: "mods/A.jar" and "mods/a.jar" would be
    // one file there, and the second entry is refused as a duplicate.
    const QString relative = FS::PathCombine(file.path, file.name).toCaseFolded();
    if (acceptedTargets.contains(relative))
        return QStringLiteral("duplicate");
    // Strict parsing makes an address with illegal characters invalid, where the default mode
    // would try to repair it.
    const QUrl url(file.url, QUrl::StrictMode);
    // Downloaded code comes over https; plain http only from this machine, where a test serves it.
    if (!url.isValid() || !SecureAddress::isHttpsOrLoopback(url) || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QStringLiteral("url");
    if (!Digest::isWholeHex(file.sha1, QCryptographicHash::Sha1))
        return QStringLiteral("sha1");
    // Added only after the last check, so the list holds nothing but entries that passed.
    acceptedTargets.append(relative);
    return {};
}

void PackInstallTask::downloadPack()
{
    setStatus(tr("Downloading mods..."));
    setAbortable(false);

    // The retry prompt may come up only where a user is there to answer it.
    auto job = NetJob::Ptr(new NetJob(tr("Mod download"), m_network, m_mode == Unattended ? 4 : 1));
    const QString game = gameFolder();
    QStringList acceptedTargets;
    int queued = 0;
    for (const File &file : std::as_const(m_version.files)) {
        if (file.serverOnly)
            continue;
        if (m_mode == Unattended) {
            // Comes before the test for an empty address below, so an unattended run fails on a
            // file without one, where an interactive run passes over it.
            const QString problem = entryProblem(file, acceptedTargets);
            if (!problem.isEmpty()) {
                qCWarning(ftbInstallC) << "Refusing FTB file entry" << file.name << "in" << file.path << "(" << problem << ")";
                emitFailed(tr("Invalid FTB download entry: %1").arg(file.name));
                return;
            }
        }
        // An interactive run gets here with a file CurseForge withheld; if the user supplied it,
        // copyBlockedMods() brings it in after the downloads.
        if (file.url.isEmpty())
            continue;
        const QString target = FS::PathCombine(game, file.path, file.name);
        // A manifest names paths and digests from outside: whatever the mode, nothing lands
        // outside the game folder, nor on the game folder itself, and nothing unchecked.
        if (!PackPaths::liesInside(game, target)) {
            qCWarning(ftbInstallC) << "Refusing FTB file entry" << file.name << "in" << file.path << "outside the game folder";
            // The job has not been started yet, so one refused entry ends the install before any
            // of the pack's files is fetched.
            emitFailed(tr("Invalid FTB download entry: %1").arg(file.name));
            return;
        }
        if (!Digest::isWholeHex(file.sha1, QCryptographicHash::Sha1)) {
            qCWarning(ftbInstallC) << "Refusing FTB file entry" << file.name << "with the SHA-1" << file.sha1;
            emitFailed(tr("Invalid FTB download entry: %1").arg(file.name));
            return;
        }
        auto download = Net::Download::makeFile(QUrl(file.url), target);
        // The digest was found to be whole just above, so the validator has a complete SHA-1 to
        // compare the downloaded bytes with.
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, file.sha1));
        job->addNetAction(download);
        ++queued;
    }

    if (m_mode == Unattended) {
        // Counts queued downloads, not manifest entries: a version whose files are all for the
        // server passes the earlier check for an empty list and is stopped here. An interactive
        // run may go on with nothing queued, for example when its files were all withheld.
        if (queued == 0) {
            emitFailed(tr("The FTB manifest has no client files."));
            return;
        }
        job->setAskRetry(false);
    }

    connect(job.get(), &Task::succeeded, this, &PackInstallTask::onModDownloadSucceeded);
    follow(job.get(), &PackInstallTask::onModDownloadFailed);
    m_netJob = job;
    setAbortable(true);
    job->start();
}

void PackInstallTask::onModDownloadSucceeded()
{
    m_netJob.reset();
    // m_curseForge is null in an unattended run, and also in an interactive one without an
    // installed factory.
    if (m_curseForge && m_curseForge->hasBlockedFiles())
        copyBlockedMods();
    emitSucceeded();
}

void PackInstallTask::onManifestDownloadFailed(QString reason)
{
    // The finished job is let go before the outcome is reported, so whoever reacts to the failure
    // no longer finds it here.
    m_netJob.reset();
    emitFailed(reason);
}

void PackInstallTask::onModDownloadFailed(QString reason)
{
    m_netJob.reset();
    emitFailed(reason);
}

void PackInstallTask::copyBlockedMods()
{
    // The copy runs synchronously inside this call and has no point at which it could be stopped,
    // so abort() has to refuse until it is done.
    setAbortable(false);
    m_curseForge->copyBlockedFiles(gameFolder(), *this);
    setAbortable(true);
}

}  // namespace FTB
