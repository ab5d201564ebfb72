/*
 * Turns a Modrinth pack unpacked in the staging folder into an instance, either a new one or the
 * replacement of an installed one. updateInstance runs first: it looks for the installed instance,
 * reads the index and schedules the files of the old version for deletion. createInstance then
 * builds the game folder from the overrides, sets up the components and downloads the listed
 * files. The two share m_files, m_pack and the flags m_indexRead and m_indexFailed, so an index
 * already read is not parsed again and a bad one stops the creation. Downloads and metadata run in
 * nested event loops, after which m_abort must be looked at.
 */
#include "ModrinthCreationTask.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <optional>
#include <vector>

#include "content/Mod.h"
#include "core/Exception.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/INISettingsObject.h"
#include "core/Json.h"
#include "core/archive/ArchiveReader.h"
#include "core/UserQuestion.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "instances/InstanceList.h"
#include "modplatform/EnsureMetadataTask.h"
#include "modindex/ModIndex.h"
#include "modplatform/modpack/Override.h"
#include "modplatform/modpack/PackAddress.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/modpack/PackFiles.h"
#include "core/PackPaths.h"
#include "net/ApiDownload.h"
#include "net/ChecksumValidator.h"
#include "net/NetJob.h"

Q_LOGGING_CATEGORY(modrinthPackC, "launcher.modplatform.modrinth.pack")

namespace {

const QString indexFileName = QStringLiteral("modrinth.index.json");
const QString indexSubject = QStringLiteral("modrinth.index.json");
// Below the instance's root. createInstance leaves the index and the lists of override files here,
// and a later updateInstance reads them back from the same place, so changing the name would cut
// existing instances off from their old index.
const QString packFolder = QStringLiteral("mrpack");
const QString disabledSuffix = QStringLiteral(".disabled");

// A failure of the index whose cause is ours rather than the JSON checks'.
class IndexError final : public Exception {
public:
    using Exception::Exception;
};

// Ties a key of the index's "dependencies" object to the PackData field that takes its version.
// The pointer to member lets readIndex store a version without a branch for each loader.
struct Dependency {
    const char *key;
    const char *subject;
    QString ModrinthCreationTask::PackData::*version;
};

const Dependency dependencies[] = {
    {"minecraft", "Minecraft version", &ModrinthCreationTask::PackData::gameVersion},
    {"fabric-loader", "Fabric Loader version", &ModrinthCreationTask::PackData::fabricVersion},
    {"quilt-loader", "Quilt Loader version", &ModrinthCreationTask::PackData::quiltVersion},
    {"forge", "Forge version", &ModrinthCreationTask::PackData::forgeVersion},
    {"neoforge", "NeoForge version", &ModrinthCreationTask::PackData::neoForgeVersion},
};

// The result points into the static table, so it stays valid and must not be deleted. Null means
// an unknown key, which readIndex treats as a fault of the whole index.
const Dependency *dependencyFor(const QString &key)
{
    for (const Dependency &dependency : dependencies) {
        if (key == QLatin1String(dependency.key))
            return &dependency;
    }
    return nullptr;
}

// The digests an index may give, by their key; the first two the format requires of every file.
struct DigestKind {
    const char *key;
    const char *name;
    QCryptographicHash::Algorithm algorithm;
    bool required;
};

// SHA-512 must stay the first entry and stay required: readIndex appends the digests in this order
// and takes the first one as the file's hash, by which updateInstance matches old and new files.
const DigestKind digestKinds[] = {
    {"sha512", "SHA-512", QCryptographicHash::Sha512, true},
    {"sha1", "SHA-1", QCryptographicHash::Sha1, true},
    {"sha256", "SHA-256", QCryptographicHash::Sha256, false},
    {"md5", "MD5", QCryptographicHash::Md5, false},
};

// An empty or malformed digest would make the check of the download pass whatever arrives: only
// a whole hex digest of the algorithm's length counts.
bool isDigestText(const QString &text, QCryptographicHash::Algorithm algorithm)
{
    // Anchored at the very end: "$" would also match before a closing line feed.
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-fA-F]+")));
    // Two hex digits stand for one byte, so a SHA-512 digest needs 128 characters, SHA-256 64,
    // SHA-1 40 and MD5 32. The length check also turns away the empty text.
    return text.size() == 2 * QCryptographicHash::hashLength(algorithm) && hex.match(text).hasMatch();
}

// Where an override of the archive would land below its folder: the name after "overrides/" or
// "client-overrides/" must be a relative path that stays inside. Null for entries of neither.
std::optional<bool> overrideStaysInside(const QString &entry, const QString &stagingFolder)
{
    for (const QString &folder : {QStringLiteral("overrides"), QStringLiteral("client-overrides")}) {
        // The slash is part of the comparison, so a name such as "overrides-old/a.txt" belongs to
        // neither folder and falls through to the null result.
        if (!entry.startsWith(folder + QLatin1Char('/')))
            continue;
        // Backslashes count as separators here: "overrides/..\..\a.txt" leaves "../../a.txt",
        // which is then judged as a path that climbs out of the folder.
        const QString remainder = QString(entry.mid(folder.size() + 1)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // An entry such as "overrides//a.txt" leaves "/a.txt", an absolute path. It is refused
        // before the joining below, which could otherwise make it look relative.
        if (remainder.startsWith(QLatin1Char('/')) || PackPaths::namesADrive(remainder))
            return false;
        return !PackPaths::placeInside(FS::PathCombine(stagingFolder, folder), remainder).isEmpty();
    }
    return std::nullopt;
}

}  // namespace

ModrinthCreationTask::ModrinthCreationTask(QString stagingPath, bool trustedSource, SettingsObjectPtr globalSettings,
                                           QObject *parent, QString packId, QString versionId,
                                           QString originalInstanceId, InstanceList *instances)
    : m_parent(parent),
      m_trustedSource(trustedSource),
      m_managedId(std::move(packId)),
      m_originalInstanceId(std::move(originalInstanceId)),
      m_instances(instances)
{
    setStagingFolder(stagingPath);
    setGlobalSettings(std::move(globalSettings));
    // An id given by the caller wins: readIndex fills in the index's own "versionId" only while
    // this field is empty.
    m_pack.managedVersionId = std::move(versionId);
}

ModrinthCreationTask::~ModrinthCreationTask() = default;

// The result depends on m_rootFolderName, which updateInstance changes to match the installed
// instance. Don't keep a result from before that point.
QString ModrinthCreationTask::gameFolder() const
{
    return FS::PathCombine(stagingFolder(), m_rootFolderName);
}

bool ModrinthCreationTask::abort()
{
    if (!canAbort())
        return false;
    if (m_currentTask && m_currentTask->isRunning()) {
        // The task ends once the sub-task has stopped: a download job may still be putting
        // finished files into the staging folder, which goes as soon as this task ends.
        m_abort = true;
        // m_abort has to be set before this call. The handler for a failed first address checks it
        // so as not to add another request to a job that is being stopped, and createInstance
        // reads it once runNested returns, to emit the aborted signal itself.
        m_currentTask->abort();
        return true;
    }
    return InstanceCreationTask::abort();
}

// Passes a fault on to setError. An empty error with a false result means that the player closed
// the choice of optional files, and the abort has already been emitted by then.
bool ModrinthCreationTask::parseManifest(const QString &indexPath, QList<File> &files, bool storePackData,
                                         bool showOptionalDialog)
{
    QString error;
    if (readIndex(indexPath, files, storePackData, showOptionalDialog, error))
        return true;
    if (!error.isEmpty())
        setError(error);
    return false;
}

// With storePackData the index is that of the pack being installed: m_pack is filled, and the
// overrides and dependencies are judged too. Without it, as for the index of the installed
// version, only the file list is read. Entries are appended to files as they pass, so after a
// false result the list may be incomplete and must not be taken for the whole pack.
bool ModrinthCreationTask::readIndex(const QString &indexPath, QList<File> &files, bool storePackData,
                                     bool showOptionalDialog, QString &error)
{
    try {
        const QJsonObject index = Json::requireObject(Json::requireDocument(indexPath, QStringLiteral("Document")), indexSubject);

        const int formatVersion = Json::requireIsType<int>(index, QStringLiteral("formatVersion"), indexSubject);
        if (formatVersion != 1)
            throw IndexError(QStringLiteral("Unknown format version: %1").arg(formatVersion));
        const QString game = Json::requireIsType<QString>(index, QStringLiteral("game"), indexSubject);
        if (game != QLatin1String("minecraft"))
            throw IndexError(QStringLiteral("Unknown game: %1").arg(game));

        if (storePackData) {
            // The version id is only a fallback, while the name is taken from the index each time
            // and becomes empty if the index has none.
            if (m_pack.managedVersionId.isEmpty())
                m_pack.managedVersionId = index.value(QStringLiteral("versionId")).toString();
            m_pack.managedName = index.value(QStringLiteral("name")).toString();
        }

        QList<File> optional;
        QStringList paths;
        const QJsonArray entries = Json::requireIsType<QJsonArray>(index, QStringLiteral("files"), indexSubject);
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = Json::requireIsType<QJsonObject>(value, indexSubject);
            File file;
            // The text as given is kept for the message and for the checks that must see it
            // unchanged. The rest of the code works with forward slashes, so "mods\a.jar" is
            // stored as "mods/a.jar".
            const QString givenPath = Json::requireIsType<QString>(entry, QStringLiteral("path"));
            file.path = QString(givenPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Judged here, so that a pack with one such path fetches nothing and asks nothing.
            const QString place = PackPaths::placeInside(gameFolder(), file.path);
            if (PackPaths::namesADrive(givenPath) || PackPaths::hasMisleadingPart(givenPath) || place.isEmpty())
                throw IndexError(tr("One of the files has a path that leads to an arbitrary location (%1). This is a "
                                    "security risk and isn't allowed.")
                                     .arg(givenPath));
            const QString lengthFault = PackPaths::lengthFault(place);
            if (!lengthFault.isEmpty())
                throw IndexError(tr("The file %1 cannot be made on this system: %2.").arg(givenPath, lengthFault));

            bool isOptional = false;
            const QJsonObject env = entry.value(QStringLiteral("env")).toObject();
            // A missing or empty "env" makes the file required. If "env" has content but no text
            // under "client", the file counts as unsupported and is skipped. A skipped file has
            // had its path judged, but its hashes and addresses are not looked at and it takes no
            // part in the search for duplicates.
            if (!env.isEmpty()) {
                const QJsonValue client = env.value(QStringLiteral("client"));
                const QString support = client.isString() ? client.toString() : QStringLiteral("unsupported");
                if (support == QLatin1String("unsupported"))
                    continue;
                isOptional = support == QLatin1String("optional");
            }

            const QJsonObject hashes = Json::requireIsType<QJsonObject>(entry, QStringLiteral("hashes"));
            for (const DigestKind &kind : digestKinds) {
                const QString key = QString::fromLatin1(kind.key);
                // An optional digest may be absent, but once given it must be well formed: a
                // broken MD5 fails the index just as a broken SHA-512 does.
                if (!kind.required && !hashes.contains(key))
                    continue;
                const QString digest = Json::requireIsType<QString>(hashes, key);
                if (!isDigestText(digest, kind.algorithm))
                    throw IndexError(QStringLiteral("The %1 hash of %2 is not valid").arg(QLatin1String(kind.name), file.path));
                file.digests.append({kind.algorithm, QByteArray::fromHex(digest.toLatin1())});
            }
            file.hashAlgorithm = QCryptographicHash::Sha512;
            // The first digest is the SHA-512 one, as the table starts with it and the loop above
            // throws if it is missing.
            file.hash = file.digests.first().second;

            const QJsonArray downloads = entry.value(QStringLiteral("downloads")).toArray();
            const QString last = downloads.isEmpty() ? QString() : downloads.last().toString();
            for (const QJsonValue &download : downloads) {
                const QString text = download.toString();
                qCDebug(modrinthPackC) << "Download URL" << text << "for" << file.path;
                const QUrl url(text, QUrl::TolerantMode);
                if (url.isValid()) {
                    // A local file's address would copy a file of the player's into the instance,
                    // where an export would carry it away.
                    if (!PackAddress::isAcceptedDownload(url))
                        throw IndexError(tr("The download address %1 of %2 is not an https address.").arg(text, file.path));
                    file.downloads.enqueue(url);
                    continue;
                }
                qCDebug(modrinthPackC).noquote()
                    << QStringLiteral("Download URL (%1) for %2 is not a correctly formatted URL").arg(url.toString(), file.path);
                // An address that cannot be parsed is passed over while another may still serve.
                // For "bad" followed by a good https address, the good one is queued; if the last
                // address is bad as well and none has been queued, the index fails. An empty list
                // passes here and is refused in createInstance.
                if (text == last && file.downloads.isEmpty())
                    throw IndexError(QStringLiteral("Download URL for %1 is not a correctly formatted URL").arg(file.path));
            }

            paths << file.path;
            if (isOptional)
                optional.append(std::move(file));
            else
                files.append(std::move(file));
        }
        // Optional files are compared under the path the index gives, since the ".disabled" suffix
        // is added further down. Two entries for one path therefore clash even if one of them
        // would end up disabled.
        if (const auto twice = PackPaths::firstDuplicate(paths))
            throw IndexError(tr("The index names %1 and %2, which are one file.").arg(twice->first, twice->second));
        // The pack's own index: its files must find folders where the overrides put files.
        if (storePackData) {
            QStringList placed = paths;
            for (const QString &folder : {QStringLiteral("overrides"), QStringLiteral("client-overrides")})
                placed += PackFiles::filesBelow(FS::PathCombine(stagingFolder(), folder));
            // Finds a file that another entry needs as a folder, for example "config" beside
            // "config/a.txt". Both cannot exist on disk, and without this check the failure would
            // come halfway through the installation.
            if (const auto below = PackPaths::firstBelowAnother(placed))
                throw IndexError(tr("The pack places %2 below %1, which is one of its files.").arg(below->first, below->second));
        }

        // All of the index is judged before the player is asked anything about it.
        if (storePackData) {
            const QJsonObject needs = Json::requireIsType<QJsonObject>(index, QStringLiteral("dependencies"), indexSubject);
            for (auto it = needs.constBegin(); it != needs.constEnd(); ++it) {
                // A key that the table doesn't know fails the index, as the instance would
                // otherwise be built without something the pack says it needs.
                const Dependency *dependency = dependencyFor(it.key());
                if (!dependency)
                    throw IndexError(QStringLiteral("Unknown dependency type: %1").arg(it.key()));
                const QString version = Json::requireIsType<QString>(it.value(), QString::fromLatin1(dependency->subject));
                // A version becomes part of the paths of the meta-data and the libraries.
                if (!version.isEmpty() && !PackPaths::staysOnePart(version))
                    throw IndexError(tr("The %1 \"%2\" is no version: it holds a separator or \"..\".")
                                         .arg(QString::fromLatin1(dependency->subject), version));
                // An empty loader version is stored as it is and has the same effect as a missing
                // one: createInstance skips loaders whose version is empty.
                m_pack.*(dependency->version) = version;
            }
            // Without it the instance has no game, and the failure would only come with its files.
            if (m_pack.gameVersion.isEmpty())
                throw IndexError(tr("The index names no Minecraft version among its dependencies."));
        }

        if (!optional.isEmpty()) {
            QStringList chosen;
            if (showOptionalDialog) {
                QStringList offered;
                for (const File &file : std::as_const(optional))
                    offered << file.path;
                const auto answer = PackFilePrompts::chooseOptionalFiles(m_parent, offered);
                // No answer means cancelled, which differs from an answer with nothing chosen: the
                // latter goes on with every optional file disabled. The error text stays empty
                // here, so that parseManifest reports no fault.
                if (!answer) {
                    m_abort = true;
                    emitAborted();
                    return false;
                }
                chosen = *answer;
            }
            // Files not chosen are still installed, but under a name like "mods/a.jar.disabled".
            // Without the dialog the chosen list is empty, so this applies to all optional files.
            // They follow the required ones in the list.
            for (File &file : optional) {
                if (!chosen.contains(file.path)) {
                    file.path += disabledSuffix;
                    file.required = false;
                }
                files.append(std::move(file));
            }
        }

        return true;
    } catch (const Exception &e) {
        error = tr("Could not understand pack index:\n") + e.cause();
        return false;
    }
}

// Without a source archive there is nothing to judge and the check passes. Entries outside the two
// override folders pass as well, through value_or(true).
bool ModrinthCreationTask::checkArchiveOverrides(QString &error) const
{
    if (sourceArchive().isEmpty())
        return true;
    KVLZip::ArchiveReader archive(sourceArchive());
    if (!archive.collectFiles(true)) {
        error = tr("Could not read the entries of %1.").arg(sourceArchive());
        return false;
    }
    for (const QString &entry : archive.getFiles()) {
        if (overrideStaysInside(entry, stagingFolder()).value_or(true))
            continue;
        error = tr("The pack's archive holds an override with a path that leads to an arbitrary location (%1). This is "
                   "a security risk and isn't allowed.")
                    .arg(entry);
        return false;
    }
    return true;
}

// Returns false on each path. The outcome is in the state it leaves behind: m_indexFailed stops
// createInstance, m_abort marks a cancelled update, and m_updating is set only once the update of
// an installed instance is settled.
bool ModrinthCreationTask::updateInstance()
{
    // Before anything else reads the pack: what the archive holds is judged as it is stored,
    // which the extraction has cleaned.
    QString archiveError;
    if (!checkArchiveOverrides(archiveError)) {
        setError(archiveError);
        m_indexFailed = true;
        return false;
    }
    if (!m_instances)
        return false;
    BaseInstance *installed = nullptr;
    // A given id is decisive: if no instance has it, no search by name follows. Without an id the
    // managed pack name is tried first, then the original name as an instance id.
    if (!m_originalInstanceId.isEmpty()) {
        installed = m_instances->getInstanceById(m_originalInstanceId);
    } else {
        installed = m_instances->getInstanceByManagedName(originalName());
        if (!installed)
            installed = m_instances->getInstanceById(originalName());
    }
    if (!installed)
        return false;

    // No dialog is shown in this pass, so optional files enter m_files disabled. As m_indexRead is
    // set afterwards, createInstance works with this same list, also when the player then chooses
    // to create a new instance.
    if (!parseManifest(FS::PathCombine(stagingFolder(), indexFileName), m_files, true, false)) {
        // An update that cannot read the new version must not go on to build an instance out
        // of whatever part of the list was read.
        m_indexFailed = true;
        return false;
    }
    m_indexRead = true;

    const QString versionName = installed->getManagedPackVersionName();
    const QString versionText = versionName.isEmpty() ? QString() : tr(" (version %1)").arg(versionName);
    // The staged game folder takes the name of the installed one, so that files land in the folder
    // the installed instance uses. From here on gameFolder() gives the new place.
    m_rootFolderName = QFileInfo(installed->gameRoot()).fileName();

    if (asksBeforeUpdate()) {
        switch (askIfShouldUpdate(m_parent, versionText, globalSettings().get())) {
            case UpdateAnswer::CreateNew:
                return false;
            case UpdateAnswer::Cancel:
                m_abort = true;
                return false;
            case UpdateAnswer::UpdateExisting:
                break;
        }
    }

    const QString oldIndexFolder = FS::PathCombine(QDir(installed->instanceRoot()).absolutePath(), packFolder);
    const QString oldIndex = FS::PathCombine(oldIndexFolder, indexFileName);
    if (QFileInfo::exists(oldIndex)) {
        QList<File> oldFiles;
        QString ignored;
        // An unreadable old index does not stop the update. oldFiles then holds at most the
        // entries read before the fault, and files missing from it are neither matched nor
        // scheduled for deletion below.
        if (!readIndex(oldIndex, oldFiles, false, false, ignored))
            qCWarning(modrinthPackC) << "The index of the installed version is not readable:" << ignored;

        // A file whose hash is in both versions leaves both lists, so it is neither downloaded nor
        // deleted. Each old entry is used up by one match: if the old version has a hash once and
        // the new one twice, the second new entry stays in the downloads. What remains in oldFiles
        // is what the new version dropped or changed.
        for (auto it = m_files.begin(); it != m_files.end();) {
            const auto same = std::find_if(oldFiles.begin(), oldFiles.end(),
                                           [&it](const File &old) { return old.hash == it->hash; });
            if (same == oldFiles.end()) {
                ++it;
                continue;
            }
            qCDebug(modrinthPackC) << "Removed file at" << it->path << "from list of downloads";
            oldFiles.erase(same);
            it = m_files.erase(it);
        }

        const QDir oldGame(installed->gameRoot());
        for (const File &old : std::as_const(oldFiles))
            scheduleToDelete(m_parent, oldGame, old.path, true);
        // Override files are not compared by content: each one on the old lists is scheduled, as
        // the new version brings its own set. The lists were written by createOverrides when the
        // installed version was created.
        for (const QString &name : {QStringLiteral("overrides"), QStringLiteral("client-overrides")}) {
            for (const QString &entry : Override::readOverrides(name, oldIndexFolder))
                scheduleToDelete(m_parent, oldGame, entry, false);
        }
    } else {
        // Without the old index nobody can tell which files the old version brought, so nothing
        // gets scheduled for deletion and the player decides whether to go on.
        if (!PackFiles::continueWithoutOldIndex(m_parent)) {
            m_abort = true;
            return false;
        }
    }

    setReplaceExisting(true, installed->id());
    qCDebug(modrinthPackC) << "Will override instance!";
    m_updating = installed;
    return false;
}

// The order of the steps matters: the index is read before it is moved away, the overrides are in
// place before the player is asked about untrusted files, and the downloads start only after that
// answer. A null result means either an error set by setError or an abort.
std::unique_ptr<BaseInstance> ModrinthCreationTask::createInstance()
{
    if (m_indexFailed)
        return nullptr;
    const QString staging = stagingFolder();
    const QString index = FS::PathCombine(staging, indexFileName);
    if (!m_indexRead) {
        if (!parseManifest(index, m_files, true, true))
            return nullptr;
        m_indexRead = true;
    }

    const QString packDir = FS::PathCombine(staging, packFolder);
    // The next update compares against this copy: without it the update cannot tell what
    // this version brought.
    if (!QDir().mkpath(packDir) || !FS::move(index, FS::PathCombine(packDir, indexFileName))) {
        setError(tr("Could not keep the pack index with the instance."));
        return nullptr;
    }

    const QString game = gameFolder();
    const QString overrides = FS::PathCombine(staging, QStringLiteral("overrides"));
    if (QFileInfo(overrides).isDir()) {
        // The list for the next update must be taken before the move, after which nothing is left
        // at this path. The move turns the whole folder into the game folder, so it comes before
        // anything else that writes there.
        Override::createOverrides(QStringLiteral("overrides"), packDir, overrides);
        if (!FS::move(overrides, game)) {
            setError(tr("Could not rename the overrides folder:\n") + QStringLiteral("overrides"));
            return nullptr;
        }
    }
    const QString clientOverrides = FS::PathCombine(staging, QStringLiteral("client-overrides"));
    if (QFileInfo(clientOverrides).isDir()) {
        // Merged after the common overrides, so that a file present in both ends up as the
        // client's version.
        Override::createOverrides(QStringLiteral("client-overrides"), packDir, clientOverrides);
        if (!FS::overrideFolder(game, clientOverrides)) {
            setError(tr("Could not rename the client overrides folder:\n") + QStringLiteral("client overrides"));
            return nullptr;
        }
        // Its files are in the game folder now; the instance needs no second copy of them.
        FS::deletePath(clientOverrides);
    }

    // An error text tells the two refusals apart: with one, the question could not be asked and
    // the creation fails; without one, the player declined and the task counts as aborted.
    if (!promptForUntrustedMods()) {
        if (!errorMessage().isEmpty())
            return nullptr;
        m_abort = true;
        emitAborted();
        return nullptr;
    }

    auto settingsFile = std::make_unique<INISettingsObject>(FS::PathCombine(staging, QStringLiteral("instance.cfg")));
    // Taken before the settings object moves into the instance. The instance owns it from then on,
    // so this pointer is good only as long as the instance lives.
    auto *settings = settingsFile.get();
    auto instance = std::make_unique<MinecraftInstance>(globalSettings(), std::move(settingsFile), staging);
    // Everything below reaches instance.cfg in one write.
    settings->suspendSave();
    QString loader;
    {
        auto *components = instance->getPackProfile();
        components->buildingFromScratch();
        components->setComponentVersion(QStringLiteral("net.minecraft"), m_pack.gameVersion, true);
        const struct {
            const QString &version;
            const char *uid;
            ModPlatform::ModLoaderType type;
        } loaders[] = {
            {m_pack.fabricVersion, "net.fabricmc.fabric-loader", ModPlatform::Fabric},
            {m_pack.quiltVersion, "org.quiltmc.quilt-loader", ModPlatform::Quilt},
            {m_pack.forgeVersion, "net.minecraftforge", ModPlatform::Forge},
            {m_pack.neoForgeVersion, "net.neoforged", ModPlatform::NeoForge},
        };
        // Each loader with a version becomes a component. If the pack names several, the variable
        // keeps the last one in table order, and that name goes into the download metadata.
        for (const auto &entry : loaders) {
            if (entry.version.isEmpty())
                continue;
            components->setComponentVersion(QString::fromLatin1(entry.uid), entry.version, false);
            loader = ModPlatform::getModLoaderAsString(entry.type);
        }
        components->saveNow();
    }

    // An icon picked by the caller comes first. The Modrinth icon is a fallback for packs with a
    // known id, and other packs keep the instance's default.
    if (iconKey() != QLatin1String("default"))
        instance->setIconKey(iconKey());
    else if (!m_managedId.isEmpty())
        instance->setIconKey(QStringLiteral("modrinth"));

    // Without a pack id the instance is still marked as a Modrinth pack, but under its own name
    // and without ids, even if the index gave a version id.
    if (!m_managedId.isEmpty())
        instance->setManagedPack(QStringLiteral("modrinth"), m_managedId, m_pack.managedName, m_pack.managedVersionId, version());
    else
        instance->setManagedPack(QStringLiteral("modrinth"), QString(), name(), QString(), QString());
    instance->setName(name());
    settings->resumeSave();
    instance->saveNow();

    const Net::ModrinthDownloadMeta meta{m_updating ? QStringLiteral("update") : QStringLiteral("modpack"),
                                         m_pack.gameVersion, loader};
    auto job = NetJob::Ptr(new NetJob(QStringLiteral("Mod Download Modrinth"), GameServices::network()));
    const QString modsFolder = FS::PathCombine(game, QStringLiteral("mods"));
    std::vector<std::unique_ptr<Mod>> mods;
    // Holds plain pointers to the objects owned by mods, so mods must outlive the metadata task
    // that reads this table. Two files with the same hash share one entry, and the later one
    // stays.
    QHash<QString, Resource *> modsByHash;

    for (File &file : m_files) {
        const QString cleaned = FS::RemoveInvalidPathChars(file.path);
        // Placed anew although readIndex has judged the path: since then the game folder may have
        // been renamed by updateInstance and the path may have gained the ".disabled" suffix.
        const QString target = PackPaths::placeInside(game, file.path);
        if (target.isEmpty()) {
            setError(tr("One of the files has a path that leads to an arbitrary location (%1). This is a security risk "
                        "and isn't allowed.")
                         .arg(cleaned));
            return nullptr;
        }
        if (PackPaths::liesInside(modsFolder, target)) {
            auto mod = std::make_unique<Mod>(QFileInfo(target));
            ModDetails details;
            details.mod_id = target;
            mod->setDetails(details);
            modsByHash.insert(QString::fromLatin1(file.hash.toHex()), mod.get());
            mods.push_back(std::move(mod));
        }
        // Checked while the job is still being put together, so a pack with such a file fails
        // before its first download starts.
        if (file.downloads.isEmpty()) {
            setError(tr("The file '%1' is missing a download link. This is invalid in the pack format.").arg(cleaned));
            return nullptr;
        }

        // Every address gets its own checks: a stand-in serves the same file or fails.
        const auto makeRequest = [meta, target, digests = file.digests](const QUrl &url) {
            qCDebug(modrinthPackC) << "Will try to download" << url.toString() << "to" << target;
            auto request = Net::ApiDownload::makeFile(url, target, Net::NetRequest::Option::NoOptions, meta);
            for (const auto &[algorithm, digest] : digests)
                request->addValidator(new Net::ChecksumValidator(algorithm, QString::fromLatin1(digest.toHex())));
            return request;
        };
        auto first = makeRequest(file.downloads.dequeue());
        // At most two addresses are tried. With three in the index, the third stays in the queue
        // unused. If the second fails too, nothing stands in for it and the job sees that failure.
        if (!file.downloads.isEmpty()) {
            // The second address stands in for the first: the job hears of the first one's end
            // as a success, after the stand-in has joined it, so that one decides. Connected
            // before the job connects, so this runs first.
            const QUrl second = file.downloads.dequeue();
            // Weak pointers, because the request itself stores the handler: a strong reference to
            // the job, which holds the request, or to the request would form a ring that is never
            // freed.
            QPointer<Net::NetRequest> weakFirst(first.get());
            connect(first.get(), &Task::failed, this, [this, job = QPointer<NetJob>(job.get()), weakFirst, makeRequest, second] {
                if (!job || m_abort)
                    return;
                job->addNetAction(makeRequest(second));
                if (weakFirst)
                    emit weakFirst->succeeded();
            });
        }
        job->addNetAction(first);
    }

    // Both variables are captured by reference. That works because runNested returns only after
    // the job has finished, while they are still in scope.
    bool downloaded = false;
    QString failure;
    connect(job.get(), &Task::succeeded, this, [&downloaded] { downloaded = true; });
    connect(job.get(), &Task::failed, this, [&downloaded, &failure](const QString &reason) {
        downloaded = false;
        failure = reason;
    });
    setStatus(tr("Downloading mods..."));
    runNested(job);
    // Asked before the download's result, since an aborted job has not succeeded either and would
    // otherwise be reported as a failed download.
    if (m_abort) {
        emitAborted();
        return nullptr;
    }
    if (!downloaded) {
        setError(failure.isEmpty() ? tr("The pack's files could not be downloaded.") : failure);
        return nullptr;
    }

    if (!modsByHash.isEmpty()) {
        auto metadata = makeShared<EnsureMetadataTask>(modsByHash, QDir(FS::PathCombine(instance->modsRoot(), QStringLiteral(".index"))),
                                                       ModPlatform::ResourceProvider::MODRINTH);
        // Only an abort ends the creation here. If the metadata cannot be fetched, the instance is
        // still returned, with its files in place.
        runNested(metadata);
        if (m_abort) {
            emitAborted();
            return nullptr;
        }
    }
    // The pointers in modsByHash are invalid from here on, so the table must not be used below.
    mods.clear();

    if (m_updating) {
        // From here the installed instance itself is changed. abort() now returns false, so the
        // task cannot stop between the renaming and the copy of the pack data.
        setAbortable(false);
        const QString versionName = m_updating->getManagedPackVersionName();
        // The new name is offered only if the installed one contains its old version: "Pack 1.0"
        // with version "1.0" leads to the question when the new name is "Pack 2.0", while "My
        // world" is left alone.
        if (m_updating->name().contains(versionName) && m_updating->name() != instance->name()) {
            if (askForChangingInstanceName(m_parent, m_updating->name(), instance->name()) == NameAnswer::ChangeName)
                m_updating->setName(instance->name());
        }
        m_updating->copyManagedPack(*instance);
    }
    return instance;
}

// Blocks the caller until the task has ended, while events go on being handled, so abort() can be
// called in the meantime. It reports no result: the caller connects to the task's signals or
// checks m_abort.
void ModrinthCreationTask::runNested(const shared_qobject_ptr<Task> &task)
{
    QEventLoop loop;
    connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
    connect(task.get(), &Task::progress, this, [this](qint64 current, qint64 total) {
        setDetails(tr("%1 out of %2 complete").arg(current).arg(total));
        setProgress(current, total);
    });
    connect(task.get(), &Task::stepProgress, this, &ModrinthCreationTask::propagateStepProgress);
    // Set before the start so that abort() can reach the task from its first moment, and cleared
    // after the loop so that a later abort goes to the base class instead.
    m_currentTask = task;
    task->start();
    // A task may finish inside start(). Its quit then comes before the loop runs and has no
    // effect, so entering the loop would wait forever.
    if (!task->isFinished())
        loop.exec();
    m_currentTask.reset();
}

// Must run after the overrides are in the game folder and before the downloads: it lists what lies
// in "mods" at that time, and it reads the address queues that createInstance empties later.
bool ModrinthCreationTask::promptForUntrustedMods()
{
    if (m_trustedSource)
        return true;
    QList<UntrustedFile> untrusted;
    // One address that isn't trusted is enough to list a file, even if its other addresses are.
    // Each host appears once per file.
    for (const File &file : std::as_const(m_files)) {
        QStringList hosts;
        for (const QUrl &url : file.downloads) {
            if (!PackAddress::isTrustedDownload(url) && !hosts.contains(url.host()))
                hosts << url.host();
        }
        if (!hosts.isEmpty())
            untrusted.append({file.path, hosts});
    }
    // Files the pack's overrides put among the mods are code that came with the archive.
    const QString game = gameFolder();
    const QString mods = FS::PathCombine(game, QStringLiteral("mods"));
    if (QFileInfo(mods).isDir()) {
        // Subfolders and hidden files are included, so a file cannot end up among the mods
        // unmentioned. The entries have an empty host list, as these files came from the archive
        // and not from an address.
        QDirIterator it(mods, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext())
            untrusted.append({QDir(game).relativeFilePath(it.next()), {}});
    }
    if (untrusted.isEmpty())
        return true;
    if (!PackFilePrompts::canConfirmUntrustedFiles()) {
        setError(PackFilePrompts::unconfirmedFilesText(untrusted));
        return false;
    }
    return PackFilePrompts::confirmUntrustedFiles(m_parent, untrusted);
}
