/*
 * Installs an ATLauncher pack into the staging folder as a chain of asynchronous steps.
 * executeTask fetches the manifest, onDownloadSucceeded parses it and clears old files for an
 * update, then the configs and the mods are downloaded. Routing sorts the mods into queues that a
 * worker thread extracts or copies, and install finally writes components and settings. m_version
 * feeds the later steps, and m_job holds the current download. Many steps report their own
 * failure, so callers must check isRunning or the returned value and leave without emitting again.
 */
#include "ATLPackInstallTask.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <QtConcurrentRun>

#include "core/ApplicationServices.h"
#include "core/Config.h"
#include "core/Digest.h"
#include "core/FileSystem.h"
#include "core/FolderCopy.h"
#include "core/GameServices.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "core/Version.h"
#include "core/archive/KVLZip.h"
#include "game/Component.h"
#include "versions/GradleSpecifier.h"
#include "versions/Library.h"
#include "game/MinecraftInstance.h"
#include "versions/MojangLibraryDownloadInfo.h"
#include "versions/OneSixVersionFormat.h"
#include "game/PackProfile.h"
#include "versions/VersionFile.h"
#include "versions/meta/Index.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "core/PackPaths.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/HttpMetaCache.h"
#include "net/SecureAddress.h"
#include "instances/InstanceSettingKeys.h"

Q_LOGGING_CATEGORY(atlInstallC, "launcher.modplatform.atlauncher")

namespace ATLauncher {

namespace {

// The metacache base under which the configs archives and the mods are kept. executeTask refuses
// to start when no folder is registered for it.
const QString cacheBase = QStringLiteral("ATLauncherPacks");
const QString liteLoaderUid = QStringLiteral("com.hestovar.liteloader");

const QRegularExpression &notLetterOrDigit()
{
    static const QRegularExpression pattern(QStringLiteral("[^A-Za-z0-9]"));
    return pattern;
}

// Packs list LiteLoader as a plain library jar; its digest tells which version it is, and the
// launcher installs that version of the component instead.
const QMap<QString, QString> &liteLoaderVersions()
{
    // The keys are lower-case hex MD5 digests, and createLibrariesComponent looks up the
    // manifest's text as it stands, so a new entry must keep this form.
    static const QMap<QString, QString> versions {
        { QStringLiteral("61179803bcd5fb7790789b790908663d"), QStringLiteral("1.12-SNAPSHOT") },
        { QStringLiteral("1420785ecbfed5aff4a586c5c9dd97eb"), QStringLiteral("1.12.2-SNAPSHOT") },
        { QStringLiteral("073f68e2fcb518b91fd0d99462441714"), QStringLiteral("1.6.2_03") },
        { QStringLiteral("10a15b52fc59b1bfb9c05b56de1097d6"), QStringLiteral("1.6.2_02") },
        { QStringLiteral("b52f90f08303edd3d4c374e268a5acf1"), QStringLiteral("1.6.2_04") },
        { QStringLiteral("ea747e24e03e24b7cad5bc8a246e0319"), QStringLiteral("1.6.2_01") },
        { QStringLiteral("55785ccc82c07ff0ba038fe24be63ea2"), QStringLiteral("1.7.10_01") },
        { QStringLiteral("63ada46e033d0cb6782bada09ad5ca4e"), QStringLiteral("1.7.10_04") },
        { QStringLiteral("7983e4b28217c9ae8569074388409c86"), QStringLiteral("1.7.10_03") },
        { QStringLiteral("c09882458d74fe0697c7681b8993097e"), QStringLiteral("1.7.10_02") },
        { QStringLiteral("db7235aefd407ac1fde09a7baba50839"), QStringLiteral("1.7.10_00") },
        { QStringLiteral("6e9028816027f53957bd8fcdfabae064"), QStringLiteral("1.8") },
        { QStringLiteral("5e732dc446f9fe2abe5f9decaec40cde"), QStringLiteral("1.10-SNAPSHOT") },
        { QStringLiteral("3a98b5ed95810bf164e71c1a53be568d"), QStringLiteral("1.11.2-SNAPSHOT") },
        { QStringLiteral("ba8e6285966d7d988a96496f48cbddaa"), QStringLiteral("1.8.9-SNAPSHOT") },
        { QStringLiteral("8524af3ac3325a82444cc75ae6e9112f"), QStringLiteral("1.11-SNAPSHOT") },
        { QStringLiteral("53639d52340479ccf206a04f5e16606f"), QStringLiteral("1.5.2_01") },
        { QStringLiteral("1fcdcf66ce0a0806b7ad8686afdce3f7"), QStringLiteral("1.6.4_00") },
        { QStringLiteral("531c116f71ae2b11033f9a11a0f8e668"), QStringLiteral("1.6.4_01") },
        { QStringLiteral("4009eeb99c9068f608d3483a6439af88"), QStringLiteral("1.7.2_03") },
        { QStringLiteral("66f343354b8417abce1a10d557d2c6e9"), QStringLiteral("1.7.2_04") },
        { QStringLiteral("ab554c21f28fbc4ae9b098bcb5f4cceb"), QStringLiteral("1.7.2_05") },
        { QStringLiteral("e1d76a05a3723920e2f80a5e66c45f16"), QStringLiteral("1.7.2_02") },
        { QStringLiteral("00318cb0c787934d523f63cdfe8ddde4"), QStringLiteral("1.9-SNAPSHOT") },
        { QStringLiteral("986fd1ee9525cb0dcab7609401cef754"), QStringLiteral("1.9.4-SNAPSHOT") },
        { QStringLiteral("571ad5e6edd5ff40259570c9be588bb5"), QStringLiteral("1.9.4") },
        { QStringLiteral("1cdd72f7232e45551f16cc8ffd27ccf3"), QStringLiteral("1.10.2-SNAPSHOT") },
        { QStringLiteral("8a7c21f32d77ee08b393dd3921ced8eb"), QStringLiteral("1.10.2") },
        { QStringLiteral("b9bef8abc8dc309069aeba6fbbe58980"), QStringLiteral("1.12.1-SNAPSHOT") },
    };
    return versions;
}

// An unknown type gives an empty uid, which install reports as a failure; a new loader needs its
// entry here first.
QString loaderUid(const QString &type)
{
    if (type == QLatin1String("forge"))
        return QStringLiteral("net.minecraftforge");
    if (type == QLatin1String("neoforge"))
        return QStringLiteral("net.neoforged");
    if (type == QLatin1String("fabric"))
        return QStringLiteral("net.fabricmc.fabric-loader");
    return {};
}

QString threadId()
{
    return QString::number(quintptr(QThread::currentThreadId()));
}

// Null as long as there are no game services. executeTask tests this once at the start, and the
// later steps use the result without another test.
Meta::Index *metaIndex()
{
    auto *services = GameServices::instance();
    return services ? services->metadataIndex() : nullptr;
}

// Text from the pack placed in an address path: each segment encoded on its own, so that
// neither a separator nor a query can come out of it. Already encoded text stays as it is.
QString encodedSegment(const QString &text)
{
    // Decoding first keeps encoded text from being encoded twice: "a b" and "a%20b" both become
    // "a%20b". A slash or question mark inside the segment becomes "%2F" or "%3F".
    return QString::fromLatin1(QUrl::toPercentEncoding(QUrl::fromPercentEncoding(text.toUtf8())));
}

// The slashes that are written as such remain separators: "mods/a b.jar" becomes "mods/a%20b.jar".
QString encodedPath(const QString &path)
{
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = encodedSegment(segment);
    return segments.join(QLatin1Char('/'));
}

// One plain file name inside the cache base, whatever the pack wrote.
QString cacheSegment(const QString &text)
{
    QString name = FS::RemoveInvalidFilenameChars(FS::RemoveInvalidPathChars(text));
    // An empty name or a dot name would stand for a folder and not for a file. They become "-",
    // "--" for one dot and "---" for two.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(QLatin1Char('.'), QLatin1Char('-')).prepend(QLatin1Char('-'));
    return name;
}

// "<base>-<md5>.<suffix>" of the mod's file name.
QString modCacheName(const VersionMod &mod)
{
    // Splits at the last dot: "foo.jar" with the digest "abc" becomes "foo-abc.jar". The digest in
    // the name keeps two builds of a mod with the same file name from sharing one cache file.
    const qsizetype dot = mod.file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? mod.file : mod.file.left(dot);
    const QString suffix = dot < 0 ? QString() : mod.file.mid(dot + 1);
    return cacheSegment(base + QLatin1Char('-') + mod.md5 + QLatin1Char('.') + suffix);
}

// True when `relative` joined onto `folder` would leave it, links included. An empty relative
// path is the folder itself, which the archive layer reads as "all of it".
bool escapesFolder(const QString &folder, const QString &relative)
{
    if (FS::RemoveInvalidPathChars(relative).isEmpty())
        return false;
    return PackPaths::placeInside(folder, relative).isEmpty();
}

bool sameDigest(const QString &path, const QString &md5)
{
    // toHex writes lower-case digits, so the manifest's digest is lowered before the two are
    // compared.
    return Digest::hashFile(path, QCryptographicHash::Md5).toHex() == md5.toLower().toLatin1();
}

// The common form of the manifest's delete and keep entries, which are separate types, so that one
// function can turn both into paths.
struct PathEntry {
    QString base;
    QString target;
};

// Puts the built-in entries before the manifest's own. The built-in ones are all relative to the
// "root" base, and their targets use the same "%s%" separator marks as the manifest.
template <typename Entry>
QList<PathEntry> withDefaults(std::initializer_list<const char *> defaults, const QList<Entry> &entries)
{
    QList<PathEntry> out;
    for (const char *target : defaults)
        out.append({ QStringLiteral("root"), QString::fromLatin1(target) });
    for (const Entry &entry : entries)
        out.append({ entry.base, entry.target });
    return out;
}

}  // namespace

// Both watchers are connected here, before a future is ever set, so a worker that finishes at once
// still has its end noticed. The finished signals arrive on the task's thread, where it is allowed
// to emit and to start the next step.
PackInstallTask::PackInstallTask(UserInteractionSupport *support, QString packName, QString version,
                                 InstallMode installMode, QNetworkAccessManager *network)
    : m_support(support),
      m_network(network),
      m_installMode(installMode),
      m_packName(std::move(packName)),
      m_versionName(std::move(version))
{
    // Only ASCII letters and digits stay and the case is kept: "My Pack 2!" becomes "MyPack2".
    // This form goes into the download addresses, the cache path and the managed pack id.
    m_safePackName = QString(m_packName).remove(notLetterOrDigit());
    connect(&m_configsWatcher, &QFutureWatcherBase::finished, this, [this] {
        // Cancellation is tested first, because a cancelled future may hold no result to read.
        if (m_configsWatcher.isCanceled()) {
            emitAborted();
            return;
        }
        // A configs archive that cannot be unpacked would leave the pack without its settings.
        if (!m_configsWatcher.result()) {
            emitFailed(tr("Failed to extract the pack's configs..."));
            return;
        }
        downloadMods();
    });
    connect(&m_modsWatcher, &QFutureWatcherBase::finished, this, [this] {
        if (m_modsWatcher.isCanceled()) {
            emitAborted();
            return;
        }
        onModsExtracted();
    });
}

PackInstallTask::~PackInstallTask()
{
    // The workers read the task's folders: they must be done before it goes.
    m_configsWatcher.waitForFinished();
    m_modsWatcher.waitForFinished();
}

// The manager given to the constructor wins over the application's. The result can be null, which
// executeTask checks before any request is made.
QNetworkAccessManager *PackInstallTask::network() const
{
    if (m_network)
        return m_network;
    return ApplicationServices::instance() ? ApplicationServices::instance()->network() : nullptr;
}

// The path is made absolute so that the workers do not depend on the current directory while they
// extract and copy.
QString PackInstallTask::gameFolder() const
{
    return FS::PathCombine(QFileInfo(stagingFolder()).absoluteFilePath(), QStringLiteral("minecraft"));
}

// Passes the request on to a batch download that has already reported progress. During the
// manifest fetch, the dialogs and the worker steps the flag is false, and the caller is told that
// nothing was aborted.
bool PackInstallTask::abort()
{
    if (m_jobAbortable && m_job)
        return m_job->abort();
    return false;
}

// Connects what the config and mod downloads have in common: progress, failure and abort. The
// success handler is left to the caller, because each download continues with a different step;
// that handler must clear the abort flag and drop the job itself.
void PackInstallTask::followBatch(NetJob *job, bool showCount)
{
    connect(job, &Task::progress, this, [this, showCount](qint64 current, qint64 total) {
        if (showCount)
            setDetails(tr("%1 out of %2 complete").arg(current).arg(total));
        // Set at the first progress report and cleared on every end of the job, so abort does not
        // reach for a job that is idle or gone.
        m_jobAbortable = true;
        setProgress(current, total);
    });
    connect(job, &Task::stepProgress, this, &PackInstallTask::propagateStepProgress);
    connect(job, &Task::failed, this, [this](const QString &reason) {
        m_jobAbortable = false;
        m_job.reset();
        emitFailed(reason);
    });
    connect(job, &Task::aborted, this, [this] {
        m_jobAbortable = false;
        m_job.reset();
        emitAborted();
    });
}

// Returns the encoded address or, after emitting the failure, an empty string. Callers therefore
// just return when it is empty; a second emit would end the task twice.
QString PackInstallTask::fileAddress(DownloadType download, const QString &downloadText, const QString &url,
                                     const QString &what)
{
    QString address;
    // A server address is a path below the download base, so its segments are encoded here. A
    // direct address is taken as the pack wrote it and has to pass the checks below. Browser
    // downloads do not belong here and count as unknown.
    switch (download) {
    case DownloadType::Server: address = BuildConfig.atlDownloadBaseUrl + encodedPath(url); break;
    case DownloadType::Direct: address = url; break;
    default: emitFailed(tr("Unknown download type: %1").arg(downloadText)); return {};
    }
    // Tolerant parsing repairs small mistakes such as a raw space. The fully encoded text returned
    // at the end is then fit for the strict parsing that downloadMods applies to it.
    const QUrl parsed(address, QUrl::TolerantMode);
    // Downloaded code comes over https only (plain http is left to this machine), and a pack has
    // no business sending credentials along.
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty() ||
        !SecureAddress::isHttpsOrLoopback(parsed)) {
        emitFailed(tr("The pack gives an address for %1 that is not safe to download from.").arg(what));
        return {};
    }
    return parsed.toString(QUrl::FullyEncoded);
}

// Checks what the whole chain depends on and then fetches the manifest. This job is connected to
// its own handlers and not to followBatch, so it shows no progress and cannot be aborted through
// abort.
void PackInstallTask::executeTask()
{
    qCDebug(atlInstallC) << "PackInstallTask::executeTask:" << threadId();
    QNetworkAccessManager *net = network();
    if (!net) {
        emitFailed(tr("There is no network access to download the pack with."));
        return;
    }
    // The later steps dereference the metadata index and the cache without looking again, so a
    // missing one has to end the task here.
    if (!metaIndex() || !GameServices::metacache() || GameServices::metacache()->getBasePath(cacheBase).isEmpty()) {
        emitFailed(tr("The download cache for ATLauncher packs is not available."));
        return;
    }
    auto job = NetJob::Ptr(new NetJob(QStringLiteral("ATLauncher::VersionFetch"), net));
    // For the pack "My Pack 2!" in version "1.0 beta" the path is
    // "packs/MyPack2/versions/1.0%20beta/Configs.json".
    const QUrl url(BuildConfig.atlDownloadBaseUrl + QStringLiteral("packs/%1/versions/%2/Configs.json")
                                                        .arg(m_safePackName, encodedSegment(m_versionName)));
    auto [download, body] = Net::ApiDownload::makeByteArray(url);
    job->addNetAction(download);
    connect(job.get(), &Task::succeeded, this, [this, body = body] { onDownloadSucceeded(body); });
    connect(job.get(), &Task::failed, this, &PackInstallTask::onDownloadFailed);
    connect(job.get(), &Task::aborted, this, &PackInstallTask::onDownloadAborted);
    // The local pointer ends with this function; the member keeps the job alive until one of the
    // three handlers drops it.
    m_job = job;
    job->start();
}

// Turns the manifest into m_version and decides how the chain goes on. Nothing in the staging
// folder is touched before the manifest has been read and the Minecraft version has been
// requested, so a broken manifest ends the task with the old files in place.
void PackInstallTask::onDownloadSucceeded(QByteArray *body)
{
    qCDebug(atlInstallC) << "PackInstallTask::onDownloadSucceeded:" << threadId();
    // The body belongs to the request, which the job holds: take the bytes before dropping it.
    const QByteArray bytes = std::move(*body);
    m_job.reset();

    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(atlInstallC) << "Error while parsing JSON response from ATLauncher at" << parseError.offset
                               << "reason:" << parseError.errorString();
        qCWarning(atlInstallC) << bytes;
        emitFailed(tr("Could not understand pack manifest:\n") + parseError.errorString());
        return;
    }
    try {
        QJsonObject object = Json::requireObject(document, QStringLiteral("Document"));
        // Read into a local record and moved over once complete, so an exception halfway leaves
        // m_version as it was.
        PackVersion version;
        loadVersion(version, object);
        m_version = std::move(version);
    } catch (const Json::JsonException &e) {
        emitFailed(tr("Could not understand pack manifest:\n") + e.cause());
        return;
    }

    QString message;
    bool cleanUp = false;
    // A reinstall and an upgrade both show the update message and clear old files. A new install
    // shows the install message and has nothing to clear.
    switch (m_installMode) {
    case InstallMode::Reinstall:
    case InstallMode::Upgrade:
        message = m_version.messages.update;
        cleanUp = true;
        break;
    case InstallMode::NewInstall: message = m_version.messages.install; break;
    default: emitFailed(tr("Unsupported installation mode")); return;
    }
    if (!message.isEmpty() && m_support)
        m_support->displayMessage(message);

    // createLibrariesComponent later compares the pack's libraries with those of this version, so
    // it is loaded up front.
    m_minecraftVersion = metaIndex()->getLoadedVersion(QStringLiteral("net.minecraft"), m_version.minecraft);
    // The task may have ended during the load; going on would delete files and start downloads for
    // a task that is over.
    if (!isRunning())
        return;

    if (cleanUp)
        deleteExistingFiles();
    if (m_version.noConfigs)
        downloadMods();
    else
        installConfigs();
}

// The reason is taken by value, so it stays valid when the job that reported it is dropped before
// the text is passed on.
void PackInstallTask::onDownloadFailed(QString reason)
{
    qCDebug(atlInstallC) << "PackInstallTask::onDownloadFailed:" << threadId();
    m_job.reset();
    emitFailed(reason);
}

void PackInstallTask::onDownloadAborted()
{
    m_job.reset();
    emitAborted();
}

// Clears what the previous pack version left behind, following the manifest's delete lists plus
// built-in ones, except for entries that a keep list covers. All candidates are collected first
// and deleted afterwards, so the folder walk does not run over a tree that is changing.
void PackInstallTask::deleteExistingFiles()
{
    setStatus(tr("Deleting existing files..."));
    const QString game = gameFolder();

    // The built-in entries apply to every pack: three folders to clear, and some settings files
    // and map folders to keep. The delete list for files has no built-in entries.
    const auto deleteFolders = withDefaults({ "mods%s%", "configs%s%", "bin%s%" }, m_version.deletes.folders);
    const auto deleteFiles = withDefaults<VersionDelete>({}, m_version.deletes.files);
    const auto keepFiles = withDefaults({ "mods%s%PortalGunSounds.pak", "config%s%NEI.cfg", "options.txt", "servers.dat" },
                                        m_version.keeps.files);
    const auto keepFolders = withDefaults({ "mods%s%rei_minimap%s%", "mods%s%VoxelMods%s%" }, m_version.keeps.folders);

    // "%s%" stands for the path separator, so "mods%s%VoxelMods%s%" is read as "mods/VoxelMods/".
    // The base is the game folder for "root" and its config folder for "config"; an unrecognised
    // base is logged and treated as "root".
    const auto entryPath = [&game](const PathEntry &entry) {
        QString base = game;
        if (entry.base == QLatin1String("config"))
            base = FS::PathCombine(game, QStringLiteral("config"));
        else if (entry.base != QLatin1String("root"))
            qCWarning(atlInstallC) << "Unrecognised base path" << entry.base;
        return FS::PathCombine(base, QString(entry.target).replace(QLatin1String("%s%"), QLatin1String("/")));
    };
    // Nothing outside the game folder is the pack's to delete, whatever way the path takes.
    const auto inGame = [&game](const QString &path) { return path == game || PackPaths::liesInside(game, path); };

    QStringList keptFiles;
    for (const auto &entry : keepFiles)
        keptFiles << entryPath(entry);
    QStringList keptFolders;
    for (const auto &entry : keepFolders)
        keptFolders << entryPath(entry);
    // Files are kept on an exact match, folders on a text prefix, so whatever lies below a kept
    // folder is covered without being listed.
    const auto isKept = [&](const QString &path) {
        if (keptFiles.contains(path))
            return true;
        return std::any_of(keptFolders.cbegin(), keptFolders.cend(), [&path](const QString &f) { return path.startsWith(f); });
    };

    // A set, because the same path can be named by a file entry and also be found below one or
    // more of the folders.
    QSet<QString> doomed;
    for (const auto &entry : deleteFiles) {
        const QString path = entryPath(entry);
        if (inGame(path) && !isKept(path))
            doomed.insert(path);
    }
    for (const auto &entry : deleteFolders) {
        const QString folder = entryPath(entry);
        if (!inGame(folder))
            continue;
        // Hidden and system entries have to be asked for, or they would survive the update. The
        // walk yields what lies below the folder, so the folder itself is not added here.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!isKept(path))
                doomed.insert(path);
        }
    }
    for (const QString &path : std::as_const(doomed))
        FS::deletePath(path);
}

// Fetches the configs archive into the cache and goes on to extractConfigs when it is there. A
// checksum from the manifest is checked as part of the download, so a mismatch fails the job and
// nothing gets unpacked.
void PackInstallTask::installConfigs()
{
    qCDebug(atlInstallC) << "PackInstallTask::installConfigs:" << threadId();
    setStatus(tr("Downloading configs..."));
    auto job = NetJob::Ptr(new NetJob(tr("Config download"), network()));

    auto entry = GameServices::metacache()->resolveEntry(
        cacheBase, QStringLiteral("Configs/%1/%2.zip").arg(cacheSegment(m_safePackName), cacheSegment(m_versionName)));
    entry->stale = true;
    const QUrl url(BuildConfig.atlDownloadBaseUrl + QStringLiteral("packs/%1/versions/%2/Configs.zip")
                                                        .arg(m_safePackName, encodedSegment(m_versionName)));
    auto download = Net::ApiDownload::makeCached(url, entry);
    if (!m_version.configs.sha1.isEmpty())
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, m_version.configs.sha1));
    else
        logWarning(tr("The pack gives no checksum for its configs archive; it is used unchecked."));
    job->addNetAction(download);
    // The archive's path is remembered because the cache entry is local to this function, while
    // extraction starts after the download has ended.
    m_configsArchive = entry->getFullPath();

    connect(job.get(), &Task::succeeded, this, [this] {
        // The flag goes down before the job is dropped, as no download is left to abort once
        // extraction starts.
        m_jobAbortable = false;
        m_job.reset();
        extractConfigs();
    });
    followBatch(job.get(), false);
    m_job = job;
    job->start();
}

void PackInstallTask::extractConfigs()
{
    qCDebug(atlInstallC) << "PackInstallTask::extractConfigs:" << threadId();
    setStatus(tr("Extracting configs..."));
    // The worker gets copies of both paths and does not touch the task. Its result is read by the
    // watcher handler from the constructor, which goes on to downloadMods or fails the task.
    m_configsWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                                 [archive = m_configsArchive, target = gameFolder()] {
                                                     return KVLZip::extractDir(archive, target);
                                                 }));
}

// Has three outcomes. An unknown type emits the failure and returns empty, a type with no folder
// of its own returns empty with the task still running, and the rest return their folder. routeMod
// tells the first two apart with isRunning.
QString PackInstallTask::getDirForModType(ModType type, const QString &raw)
{
    const auto folder = modTypeFolder(type, m_version.minecraft);
    if (!folder) {
        emitFailed(tr("Unknown mod type: %1").arg(raw));
        return {};
    }
    if (type == ModType::Millenaire)
        qCWarning(atlInstallC) << "Unsupported mod type: " + raw;
    return *folder;
}

// No value means an unknown type, which is an error. An empty string means a type without a
// subfolder: routeMod leaves such a mod out, while extractMods reads it as the game folder itself.
// It emits nothing, so the worker can call it too. Dependency with Minecraft 1.7.10 gives
// "mods/1.7.10".
std::optional<QString> PackInstallTask::modTypeFolder(ModType type, const QString &minecraftVersion)
{
    switch (type) {
    case ModType::Forge:
    case ModType::Jar: return QStringLiteral("jarmods");
    case ModType::Mods: return QStringLiteral("mods");
    case ModType::Flan: return QStringLiteral("Flan");
    case ModType::Dependency: return FS::PathCombine(QStringLiteral("mods"), minecraftVersion);
    case ModType::Ic2Lib: return FS::PathCombine(QStringLiteral("mods"), QStringLiteral("ic2"));
    case ModType::DenLib: return FS::PathCombine(QStringLiteral("mods"), QStringLiteral("denlib"));
    case ModType::Coremods: return QStringLiteral("coremods");
    case ModType::Plugins: return QStringLiteral("plugins");
    case ModType::TexturePack: return QStringLiteral("texturepacks");
    case ModType::ResourcePack: return QStringLiteral("resourcepacks");
    case ModType::ShaderPack: return QStringLiteral("shaderpacks");
    case ModType::Unknown: return std::nullopt;
    default: return QString();
    }
}

// Decides what becomes of one file, whether it comes from the cache or from the player. Placed
// means that it was queued or turned into a component, Skipped that it has no place in the game
// folder, and Failed that the task has already ended. The queues are keyed by the source path.
PackInstallTask::Route PackInstallTask::routeMod(const VersionMod &mod, const QString &path)
{
    switch (mod.type) {
    // These types are settled before the folder lookup, which has no folder for an archive.
    // extractMods works out their targets from other fields of the mod.
    case ModType::Extract:
    case ModType::TexturePackExtract:
    case ModType::ResourcePackExtract: m_extractQueue.insert(path, mod); return Route::Placed;
    case ModType::Decomp: m_decompQueue.insert(path, mod); return Route::Placed;
    default: break;
    }
    const QString folder = getDirForModType(mod.type, mod.typeText);
    if (!isRunning())
        return Route::Failed;
    if (folder.isEmpty())
        return Route::Skipped;
    const QString destination = FS::PathCombine(stagingFolder(), QStringLiteral("minecraft"), folder, mod.file);
    // Forge is installed as a component and not as a jar in the game folder, so the version is
    // noted for install and nothing is queued for copying.
    if (mod.type == ModType::Forge) {
        m_componentsToInstall.insert(QStringLiteral("net.minecraftforge"),
                                     metaIndex()->getLoadedVersion(QStringLiteral("net.minecraftforge"), mod.version));
        return isRunning() ? Route::Placed : Route::Failed;
    }
    // A jar mod is copied like any other mod, and its path is noted as well, because install hands
    // these paths to the component list after the copying is done.
    if (mod.type == ModType::Jar) {
        qCDebug(atlInstallC) << "Jarmod: " + destination;
        m_jarModPaths.append(destination);
    }
    m_copyQueue.insert(path, destination);
    return Route::Placed;
}

// Picks the mods to install, routes each of them and starts one job for all downloads. The job
// starts last, after each address has been checked and the player has supplied the files that must
// be fetched by hand, so a refusal costs no download time.
void PackInstallTask::downloadMods()
{
    qCDebug(atlInstallC) << "PackInstallTask::installMods:" << threadId();

    QList<VersionMod> optionalMods;
    for (const VersionMod &mod : std::as_const(m_version.mods)) {
        if (mod.optional)
            optionalMods.append(mod);
    }
    QList<QString> chosen;
    if (!optionalMods.isEmpty()) {
        setStatus(tr("Selecting optional mods..."));
        // No answer means the player backed out and ends the task as aborted. Having nobody to ask
        // counts the same. An empty list is an answer too: install without optional mods.
        const auto answer = m_support ? m_support->chooseOptionalMods(m_version, optionalMods) : std::nullopt;
        // The task can end while the question is open, and emitting again afterwards would report
        // its end twice.
        if (!isRunning())
            return;
        if (!answer) {
            emitAborted();
            return;
        }
        chosen = *answer;
    }

    setStatus(tr("Downloading mods..."));
    m_jarModPaths.clear();
    auto job = NetJob::Ptr(new NetJob(tr("Mod download"), network()));
    m_job = job;

    QList<VersionMod> blocked;
    // Mods not meant for the client are passed over, as are optional ones whose name was not
    // chosen. The choice is matched by name, so optional mods that share a name are taken or left
    // together.
    for (const VersionMod &mod : std::as_const(m_version.mods)) {
        if (!mod.client)
            continue;
        if (mod.optional && !chosen.contains(mod.name))
            continue;
        // Such files cannot be fetched by the job. They are gathered here and shown in one dialog
        // after the loop.
        if (mod.download == DownloadType::Browser) {
            blocked.append(mod);
            continue;
        }
        const QString url = fileAddress(mod.download, mod.downloadText, mod.url, mod.file);
        if (url.isEmpty())
            return;

        auto entry = GameServices::metacache()->resolveEntry(cacheBase, modCacheName(mod));
        // Routing comes before the download is added, so a mod with no place to go is not fetched.
        // The cache path serves as the queue key because the file will be there once the job is
        // done.
        const Route route = routeMod(mod, entry->getFullPath());
        if (route == Route::Failed)
            return;
        if (route == Route::Skipped)
            continue;
        entry->stale = true;
        // The address was encoded by fileAddress, so strict parsing takes it as it is and changes
        // nothing in it.
        auto download = Net::ApiDownload::makeCached(QUrl(url, QUrl::StrictMode), entry);
        if (!mod.md5.isEmpty())
            download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Md5, mod.md5));
        else
            logWarning(tr("The pack gives no checksum for %1; it is installed unchecked.").arg(mod.file));
        job->addNetAction(download);
        qCDebug(atlInstallC) << "Will download" << url << "to" << m_copyQueue.value(entry->getFullPath(), entry->getFullPath());
    }

    // A false result means that the failure has been emitted already, or that the task ended while
    // the dialog was open.
    if (!blocked.isEmpty() && !placeBlockedMods(blocked))
        return;

    connect(job.get(), &Task::succeeded, this, &PackInstallTask::onModsDownloaded);
    followBatch(job.get(), true);
    job->start();
}

// Sends the player to the web pages of files that cannot be downloaded here, then routes what was
// found locally. The local paths go into the same queues as the cache paths, so extractMods need
// not know where a file came from. False means the task is over.
bool PackInstallTask::placeBlockedMods(const QList<VersionMod> &blocked)
{
    QList<BlockedMod> files;
    for (const VersionMod &mod : blocked) {
        // The player is sent to this page: only a plain web address may reach the dialog.
        if (!SecureAddress::isWebLink(mod.url)) {
            emitFailed(tr("The pack gives no usable web page to fetch %1 from.").arg(mod.file));
            return false;
        }
        BlockedMod file;
        file.name = mod.file;
        file.websiteUrl = mod.url;
        file.hash = mod.md5;
        files.append(file);
    }

    qCWarning(atlInstallC) << "Blocked mods found, displaying mod list";
    const bool accepted = PackFilePrompts::supplyBlockedFiles(
        nullptr, tr("Blocked mods found"),
        tr("The following files are not available for download in third party launchers.<br/>"
           "You will need to manually download them and add them to the instance."),
        files, QStringLiteral("md5"));
    if (!isRunning())
        return false;
    // The loop below pairs the two lists by index, so a changed length would match files with the
    // wrong mods.
    if (!accepted || files.size() != blocked.size()) {
        emitFailed(tr("Unknown download type: %1").arg(QStringLiteral("browser")));
        return false;
    }

    QStringList names;
    for (const BlockedMod &file : std::as_const(files))
        names << file.name + (file.matched ? QStringLiteral(" -> ") + file.localPath : QString());
    qCDebug(atlInstallC) << "Post dialog blocked mods list:" << names;

    // Records answer in the order they were asked, so two files at one address stay apart.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const BlockedMod &file = files.at(i);
        // A file that was not found does not stop the install; the pack is installed without it.
        if (!file.matched) {
            qCDebug(atlInstallC) << file.name << "was not matched to a local file, skipping copy";
            continue;
        }
        const QFileInfo local(file.localPath);
        if (!local.isFile()) {
            emitFailed(tr("The file given for %1 cannot be read.").arg(file.name));
            return false;
        }
        // No download validator sees a local file, so its digest is compared here before it may
        // enter a queue.
        if (file.hash.isEmpty())
            logWarning(tr("The pack gives no checksum for %1; it is installed unchecked.").arg(file.name));
        else if (!sameDigest(local.absoluteFilePath(), file.hash)) {
            emitFailed(tr("The file given for %1 is not the one the pack names.").arg(file.name));
            return false;
        }
        if (routeMod(blocked.at(i), local.absoluteFilePath()) == Route::Failed)
            return false;
    }
    return true;
}

// Starts the worker with copies of the three queues. With nothing queued, as for a pack without
// mods, the worker is skipped and install runs at once.
void PackInstallTask::onModsDownloaded()
{
    m_jobAbortable = false;
    qCDebug(atlInstallC) << "PackInstallTask::onModsDownloaded:" << threadId();
    m_job.reset();
    if (m_extractQueue.isEmpty() && m_decompQueue.isEmpty() && m_copyQueue.isEmpty()) {
        install();
        return;
    }
    setStatus(tr("Extracting mods..."));
    m_modsWatcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(),
                                              [this, extract = m_extractQueue, decomp = m_decompQueue, copy = m_copyQueue] {
                                                  return extractMods(extract, decomp, copy);
                                              }));
}

// Runs on a pool thread. It must not emit or touch the interface: it logs the cause and returns
// false, and onModsExtracted reports the failure on the task's thread. Extraction comes before
// copying, so a copied mod replaces a file of the same path that came out of an archive. The first
// error stops the work, and what was written until then stays.
bool PackInstallTask::extractMods(const QMap<QString, VersionMod> &toExtract, const QMap<QString, VersionMod> &toDecomp,
                                  const QMap<QString, QString> &toCopy) const
{
    qCDebug(atlInstallC) << "PackInstallTask::extractMods:" << threadId();
    const QString game = gameFolder();
    if (!FS::ensureFolderPathExists(game))
        return false;

    for (auto it = toExtract.cbegin(); it != toExtract.cend(); ++it) {
        const VersionMod &mod = it.value();
        QString relative;
        QString folder;
        // Pack archives unpack whole into a fixed folder below resourcepacks or texturepacks.
        // Other archives name the target type and the folder inside the archive to take.
        if (mod.type == ModType::ResourcePackExtract) {
            relative = FS::PathCombine(QStringLiteral("resourcepacks"), QStringLiteral("extracted"));
        } else if (mod.type == ModType::TexturePackExtract) {
            relative = FS::PathCombine(QStringLiteral("texturepacks"), QStringLiteral("extracted"));
        } else {
            const auto typeFolder = modTypeFolder(mod.extractTo, m_version.minecraft);
            if (!typeFolder)
                return false;
            relative = *typeFolder;
            // One leading slash is removed, so "/config" means the archive's folder "config" and
            // an empty result means the whole archive.
            folder = QString(mod.extractFolder).remove(QRegularExpression(QStringLiteral("^/")));
        }
        // An empty type folder means the game folder itself, which the containment test has to
        // accept separately.
        const QString target = relative.isEmpty() ? game : FS::PathCombine(game, relative);
        if (target != game && !PackPaths::liesInside(game, target)) {
            qCWarning(atlInstallC) << "Blocked path traversal in" << relative;
            return false;
        }
        // The folder name comes from the manifest and is used inside the archive, so it must not
        // climb out with "..". Just this type sets it; for the other two it is empty.
        if (mod.type == ModType::Extract && escapesFolder(target, folder)) {
            qCWarning(atlInstallC) << "Blocked path traversal in" << mod.extractFolder;
            return false;
        }
        qCDebug(atlInstallC) << "Extracting " + mod.file + " to " + relative;
        if (!KVLZip::extractDir(it.key(), folder, target))
            return false;
    }

    // Takes one named file out of each archive. The name serves both as the path inside the
    // archive and as the path below the type folder, so subfolders in it are created first.
    for (auto it = toDecomp.cbegin(); it != toDecomp.cend(); ++it) {
        const VersionMod &mod = it.value();
        const auto typeFolder = modTypeFolder(mod.decompType, m_version.minecraft);
        if (!typeFolder)
            return false;
        const QString folder = FS::PathCombine(game, *typeFolder);
        // The file must land strictly below its type folder, never on it.
        const QString destination = PackPaths::placeInside(folder, mod.decompFile);
        if ((folder != game && !PackPaths::liesInside(game, folder)) || destination.isEmpty()) {
            qCWarning(atlInstallC) << "Blocked path traversal in decompFile" << mod.decompFile;
            return false;
        }
        qCDebug(atlInstallC) << "Extracting " + mod.decompFile + " to " + *typeFolder;
        if (!FS::ensureFolderPathExists(QFileInfo(destination).absolutePath()) ||
            !KVLZip::extractFile(it.key(), mod.decompFile, destination)) {
            qCWarning(atlInstallC) << "Failed to extract" << mod.decompFile;
            return false;
        }
    }

    for (auto it = toCopy.cbegin(); it != toCopy.cend(); ++it) {
        const QString &destination = it.value();
        // The file name in the destination comes from the manifest and could contain "..", so the
        // joined path is tested again before anything is deleted or written.
        if (!PackPaths::liesInside(game, destination)) {
            qCWarning(atlInstallC) << "Blocked path traversal in" << destination;
            return false;
        }
        const QFileInfo existing(destination);
        // exists follows a link and is false for a dangling one, so links are tested as well.
        // Removing the old entry first means the copy does not write through a link to a file
        // elsewhere.
        if ((existing.exists() || existing.isSymLink()) && !FS::deletePath(destination)) {
            qCWarning(atlInstallC) << "Failed to delete" << destination;
            return false;
        }
        FS::copy copy(it.key(), destination);
        if (!copy()) {
            qCWarning(atlInstallC) << "Failed to copy" << it.key() << "to" << destination;
            return false;
        }
    }
    return true;
}

void PackInstallTask::onModsExtracted()
{
    qCDebug(atlInstallC) << "PackInstallTask::onModsExtracted:" << threadId();
    if (m_modsWatcher.result())
        install();
    else
        emitFailed(tr("Failed to extract mods..."));
}

// Works out the loader version in one of three ways: the first fitting one, the player's choice,
// or the one that the manifest names. An empty result can mean a failure already emitted or a
// choice not made; install tells them apart with isRunning.
QString PackInstallTask::getVersionForLoader(const QString &uid)
{
    const VersionLoader &loader = m_version.loader;
    if (loader.recommended || loader.latest || loader.choose) {
        auto versions = metaIndex()->get(uid);
        // The list may still have to be fetched, and the task can end during the wait, hence the
        // check that follows.
        versions->waitToLoad();
        if (!isRunning())
            return {};
        if (loader.recommended || loader.latest) {
            const bool fabric = loader.type == QLatin1String("fabric");
            for (const auto &version : versions->versions()) {
                // A version has to require exactly the pack's Minecraft version; for a pack on
                // 1.12.2, one that requires 1.12 is passed over. Fabric loader versions are not
                // bound to a Minecraft version, so this test is left out for them.
                if (!fabric) {
                    const auto &requirements = version->requiredSet();
                    const auto game = std::find_if(requirements.cbegin(), requirements.cend(),
                                                   [](const Meta::Require &r) { return r.uid == QLatin1String("net.minecraft"); });
                    if (game == requirements.cend() || game->equals != m_version.minecraft)
                        continue;
                }
                // With "recommended" set, unmarked versions are passed over. With just "latest"
                // set, the first version that fits is taken, in the order of the list.
                if (loader.recommended && !version->isRecommended())
                    continue;
                return version->descriptor();
            }
            emitFailed(tr("Failed to find version for %1 loader").arg(loader.type));
            return {};
        }
        // An empty Minecraft version tells the chooser not to narrow the list, for the same reason
        // as above.
        const QString minecraft = loader.type == QLatin1String("fabric") ? QString() : m_version.minecraft;
        return m_support ? m_support->chooseVersion(versions, minecraft) : QString();
    }
    if (loader.version.isEmpty()) {
        emitFailed(tr("No loader version set for modpack!"));
        return {};
    }
    return loader.version;
}

// Works out Maven coordinates for a library, because the component format identifies libraries by
// them and the manifest gives just paths and file names. The server path is the best source, then
// two well-known file names, and last a made-up name.
QString PackInstallTask::detectLibrary(const VersionLibrary &library)
{
    // Reads the path from its end as version, artifact and group:
    // "com/google/guava/guava/17.0/guava-17.0.jar" gives "com.google.guava:guava:17.0". With just
    // three parts, as in "foo/1.0/foo.jar", nothing is left for the group and the artifact stands
    // in for it: "foo:foo:1.0".
    if (!library.server.isEmpty() && library.server.split(QLatin1Char('/')).size() >= 3) {
        const QString folders = library.server.left(library.server.lastIndexOf(QLatin1Char('/')));
        const qsizetype versionSlash = folders.lastIndexOf(QLatin1Char('/'));
        const QString version = folders.mid(versionSlash + 1);
        const QString rest = folders.left(versionSlash);
        const qsizetype artifactSlash = rest.lastIndexOf(QLatin1Char('/'));
        const QString artifact = artifactSlash < 0 ? rest : rest.mid(artifactSlash + 1);
        const QString group = artifactSlash < 0 ? rest : QString(rest.left(artifactSlash)).replace(QLatin1Char('/'), QLatin1Char('.'));
        return group + QLatin1Char(':') + artifact + QLatin1Char(':') + version;
    }
    // The last dash separates name and version, so "commons-lang3-3.1.jar" splits into
    // "commons-lang3" and "3.1" although the name has a dash itself.
    const qsizetype dash = library.file.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0) {
        const QString name = library.file.left(dash);
        const QString version = library.file.mid(dash + 1).remove(QLatin1String(".jar"));
        if (name == QLatin1String("guava"))
            return QStringLiteral("com.google.guava:guava:") + version;
        if (name == QLatin1String("commons-lang3"))
            return QStringLiteral("org.apache.commons:commons-lang3:") + version;
    }
    // The digest serves as the artifact name, so different unknown libraries get different
    // coordinates.
    return QStringLiteral("org.ostrevo.atlauncher:") + library.md5 + QStringLiteral(":1");
}

namespace {

// A fresh id for each call keeps the libraries component and the pack component apart, as each is
// saved in a patch file named after its uid.
QString newPackComponentUid()
{
    return QStringLiteral("org.ostrevo.atlauncher.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Writes the patch atomically and adds the component carrying it; false when it cannot be written.
bool writePackComponent(const QString &instanceRoot, PackProfile *profile, const QString &uid, const VersionFilePtr &file)
{
    const QString patches = FS::PathCombine(instanceRoot, QStringLiteral("patches"));
    if (!FS::ensureFolderPathExists(patches))
        return false;
    const QString path = FS::PathCombine(patches, uid + QStringLiteral(".json"));
    try {
        FS::write(path, OneSixVersionFormat::versionFileToJson(file).toJson(QJsonDocument::Indented));
    } catch (const FS::FileSystemException &e) {
        qCCritical(atlInstallC) << "Error opening" << path << "for writing:" << e.cause();
        return false;
    }
    // Added after the patch is on disk, so the component list does not refer to a patch that could
    // not be written.
    profile->appendComponent(ComponentPtr(new Component(profile, uid, file)));
    return true;
}

}  // namespace

// Gathers the pack's extra libraries into one component. It can also add LiteLoader to
// m_componentsToInstall, so install must call it before applying that map. False comes with or
// without a failure already emitted, which is why the caller checks isRunning.
bool PackInstallTask::createLibrariesComponent(const QString &instanceRoot, PackProfile *profile)
{
    if (m_version.libraries.isEmpty())
        return true;

    // Collects the libraries that Minecraft and the components queued so far bring along. Either
    // can be missing or have no data, and is then left out of the comparison.
    QList<GradleSpecifier> covered;
    for (const auto &version : std::as_const(m_componentsToInstall)) {
        if (version && version->data()) {
            for (const auto &library : std::as_const(version->data()->libraries))
                covered.append(library->rawName());
        }
    }
    if (m_minecraftVersion && m_minecraftVersion->data()) {
        for (const auto &library : std::as_const(m_minecraftVersion->data()->libraries))
            covered.append(library->rawName());
    }

    auto file = std::make_shared<VersionFile>();
    file->name = m_packName + QLatin1Char(' ') + m_versionName + QStringLiteral(" (libraries)");
    const QString uid = newPackComponentUid();
    file->uid = uid;

    for (const VersionLibrary &library : std::as_const(m_version.libraries)) {
        const auto liteLoader = liteLoaderVersions().constFind(library.md5);
        // A recognised LiteLoader jar becomes a component of its own and is not added as a
        // library, which would put it on the class path a second time.
        if (liteLoader != liteLoaderVersions().cend()) {
            m_componentsToInstall.insert(liteLoaderUid, metaIndex()->getLoadedVersion(liteLoaderUid, liteLoader.value()));
            if (!isRunning())
                return false;
            continue;
        }

        const GradleSpecifier name(detectLibrary(library));
        bool isCovered = false;
        for (const GradleSpecifier &known : std::as_const(covered)) {
            if (known.matchName(name))
                isCovered = Version(name.version()) >= Version(known.version());
        }
        if (isCovered)
            continue;

        QString url;
        // Libraries are fetched later by address, without a dialog, so a browser download cannot
        // work here and ends the install.
        switch (library.download) {
        case DownloadType::Server:
        case DownloadType::Direct: url = fileAddress(library.download, library.downloadText, library.url, library.file); break;
        default: emitFailed(tr("Unknown or unsupported download type: %1").arg(library.downloadText)); return false;
        }
        if (url.isEmpty())
            return false;
        if (library.md5.isEmpty())
            logWarning(tr("The pack gives no checksum for the library %1; it is used unchecked.").arg(library.file));

        auto entry = std::make_shared<Library>();
        entry->setRawName(name);
        entry->setAbsoluteUrl(url);
        // The download record carries the digest, so the library is checked whenever it is fetched.
        auto artifact = std::make_shared<MojangDownloadInfo>();
        artifact->path = name.storagePath();
        artifact->url = url;
        artifact->md5 = library.md5;
        auto downloads = std::make_shared<MojangLibraryDownloadInfo>();
        downloads->artifact = artifact;
        entry->setMojangDownloadInfo(downloads);
        file->libraries.append(entry);
    }

    // If each library was covered or became a component, an empty patch would serve no purpose.
    if (file->libraries.isEmpty())
        return true;
    return writePackComponent(instanceRoot, profile, uid, file);
}

// Carries the pack's own main class and tweakers in a component, leaving out what the queued
// components already set. Returning true without writing anything is normal for a pack that needs
// neither.
bool PackInstallTask::createPackComponent(const QString &instanceRoot, PackProfile *profile)
{
    QString mainClass = m_version.mainClass.mainClass;
    QString extraArguments = m_version.extraArguments.arguments;
    if (mainClass.isEmpty() && extraArguments.isEmpty())
        return true;

    // Each of the two settings can depend on a mod. If the manifest lists no mod of that name,
    // just that setting is dropped, and the other one may still apply.
    if (!m_version.mainClass.depends.isEmpty() || !m_version.extraArguments.depends.isEmpty()) {
        QStringList modNames;
        for (const VersionMod &mod : std::as_const(m_version.mods))
            modNames << mod.name;
        if (!m_version.mainClass.depends.isEmpty() && !modNames.contains(m_version.mainClass.depends))
            mainClass.clear();
        if (!m_version.extraArguments.depends.isEmpty() && !modNames.contains(m_version.extraArguments.depends))
            extraArguments.clear();
    }
    if (mainClass.isEmpty() && extraArguments.isEmpty())
        return true;

    // Collected so that a main class or tweaker which a queued component brings is not set twice;
    // a tweaker listed twice would be handed to the game twice.
    QStringList knownMainClasses;
    QStringList knownTweakers;
    for (const auto &version : std::as_const(m_componentsToInstall)) {
        if (!version || !version->data())
            continue;
        if (!version->data()->mainClass.isEmpty())
            knownMainClasses << version->data()->mainClass;
        knownTweakers << version->data()->addTweakers;
    }

    auto file = std::make_shared<VersionFile>();
    file->name = m_packName + QLatin1Char(' ') + m_versionName;
    const QString uid = newPackComponentUid();
    file->uid = uid;
    if (!mainClass.isEmpty() && !knownMainClasses.contains(mainClass))
        file->mainClass = mainClass;

    const QString flag = QStringLiteral("--tweakClass");
    const QString flagWithValue = QStringLiteral("--tweakClass=");
    QString previous;
    // Both spellings are understood. In "--tweakClass a.B --tweakClass=c.D" the word "a.B" is
    // taken because the flag came just before it, and "c.D" after its prefix is cut off. Other
    // words are passed over, since this component takes just tweakers from the arguments.
    for (const QString &part : extraArguments.split(QLatin1Char(' '))) {
        QString current = part;
        if (part.startsWith(flagWithValue) || previous == flag) {
            current = QString(part).remove(flagWithValue);
            if (!knownTweakers.contains(current))
                file->addTweakers.append(current);
        }
        previous = current;
    }

    if (file->mainClass.isEmpty() && file->addTweakers.isEmpty())
        return true;
    return writePackComponent(instanceRoot, profile, uid, file);
}

// Builds the instance from what the earlier steps collected. The order matters: the libraries step
// can add components, the jar mods must already be copied, and success is emitted after both the
// component list and the settings have been written.
void PackInstallTask::install()
{
    qCDebug(atlInstallC) << "PackInstallTask::install:" << threadId();
    setStatus(tr("Installing modpack"));

    const QString root = stagingFolder();
    auto settingsFile = std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg")));
    // The instance takes ownership of the settings object, so this plain pointer is valid as long
    // as the instance exists.
    INISettingsObject *settings = settingsFile.get();
    MinecraftInstance instance(globalSettings(), std::move(settingsFile), root);
    // Saving is held back so that the settings are written together. The guard below is declared
    // after the instance and thus destroyed before it, while the settings object still exists.
    settings->suspendSave();
    // Every way out of here writes the settings that were set.
    const auto resume = qScopeGuard([settings] { settings->resumeSave(); });
    settings->set(InstanceSettingKeys::InstanceType, QStringLiteral("OneSix"));

    PackProfile *components = instance.getPackProfile();
    components->buildingFromScratch();

    if (!createLibrariesComponent(instance.instanceRoot(), components)) {
        // The libraries step may have emitted its own, more exact failure; this general one is for
        // the cases where it did not, such as a patch that could not be written.
        if (isRunning())
            emitFailed(tr("Failed to create libraries component"));
        return;
    }
    components->setComponentVersion(QStringLiteral("net.minecraft"), m_version.minecraft, true);

    const QString &loaderType = m_version.loader.type;
    if (!loaderType.isEmpty()) {
        const QString uid = loaderUid(loaderType);
        if (uid.isEmpty()) {
            emitFailed(tr("Unknown loader type: ") + loaderType);
            return;
        }
        const QString version = getVersionForLoader(uid);
        if (version.isEmpty()) {
            // No version chosen: the player backed out, so the install ends as cancelled.
            if (isRunning())
                emitAborted();
            return;
        }
        components->setComponentVersion(uid, version);
    }
    // Applies the components found on the way, Forge from the mod list and LiteLoader from the
    // libraries. A version that could not be loaded is passed as an empty string.
    for (auto it = m_componentsToInstall.cbegin(); it != m_componentsToInstall.cend(); ++it)
        components->setComponentVersion(it.key(), it.value() ? it.value()->descriptor() : QString());

    if (!m_jarModPaths.isEmpty() && !components->installJarMods(m_jarModPaths)) {
        emitFailed(tr("Failed to install the pack's jar mods"));
        return;
    }
    if (!createPackComponent(instance.instanceRoot(), components)) {
        emitFailed(tr("Failed to create pack component"));
        return;
    }
    components->saveNow();
    // The save is meant to be done at this point, so one still pending is treated as a failed
    // write.
    if (components->saveIsScheduled()) {
        emitFailed(tr("Could not save the components of the new instance."));
        return;
    }

    instance.setName(name());
    instance.setIconKey(iconKey());
    instance.setManagedPack(QStringLiteral("atlauncher"), m_safePackName, m_packName, m_versionName, m_versionName);
    m_jarModPaths.clear();
    // Saving resumes here and not just in the guard, because the check that follows looks for the
    // file on disk before success is reported.
    settings->resumeSave();
    if (!QFileInfo::exists(FS::PathCombine(root, QStringLiteral("instance.cfg")))) {
        emitFailed(tr("Could not save the settings of the new instance."));
        return;
    }
    emitSucceeded();
}

}  // namespace ATLauncher
