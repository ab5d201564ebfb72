/*
 * Turns a pack archive, local or downloaded, into an instance in the staging folder. executeTask()
 * leads, through downloadFromUrl() if need be, to processZipPack(), which checks the checksum,
 * reads the entry list to settle m_modpackType and starts the extraction; extractFinished() then
 * hands over to the step for that type. m_task holds the sub-task of the moment, first download,
 * then extraction, then creation, and is what abort() reaches. A required checksum has to be set
 * before the task starts. Platform packs have their override paths judged before anything is
 * written, and settings that run code are reset for the launcher's own and Technic packs.
 */
#include "InstanceImportTask.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

#include "core/ApplicationServices.h"
#include "core/Digest.h"
#include "core/FileSystem.h"
#include "core/INISettingsObject.h"
#include "core/PackPaths.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ExtractZipTask.h"
#include "core/archive/KVLZip.h"
#include "instances/InstanceCreationTask.h"
#include "instances/NullInstance.h"
#include "instances/PackImporters.h"
#include "net/ApiDownload.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

namespace {

Q_LOGGING_CATEGORY(importLogC, "launcher.instances.import")

struct ArchiveEntry {
    // As the archive stores it, not cleaned, so that judging and messages work on the real name.
    QString name;
    bool file = true;  // false for a folder entry
};

// What a platform pack's format takes from its archive: its index at the top and its override
// folders. Nothing else of the archive reaches the instance.
struct PackLayout {
    QString index;
    // Without a closing slash; folderOf() adds it when comparing.
    QStringList folders;

    // The override folder `entry` lies in; empty for the index and for entries of no folder.
    QString folderOf(const QString &entry) const
    {
        // The added slash keeps "overrides-old/a.txt" out of the folder "overrides". The entry
        // "overrides/" itself does count as inside.
        for (const QString &folder : folders) {
            if (entry.startsWith(folder + QLatin1Char('/')))
                return folder;
        }
        return {};
    }
    // Used for the list of what is left out and as the extraction filter, so that what was judged
    // and what is written follow one rule.
    bool takes(const QString &entry) const { return entry == index || !folderOf(entry).isEmpty(); }
    // The top-level names of the entries left out, sorted.
    QStringList leftOut(const QList<ArchiveEntry> &entries) const
    {
        QStringList names;
        for (const ArchiveEntry &entry : entries) {
            if (takes(entry.name))
                continue;
            // "mods/a.jar" gives "mods". For "/etc/a" the empty first part is skipped, giving
            // "etc"; the slash is then put back so that the log shows the entry was absolute.
            QString top = entry.name.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
            if (entry.name.startsWith(QLatin1Char('/')))
                top.prepend(QLatin1Char('/'));
            if (!top.isEmpty() && !names.contains(top))
                names.append(top);
        }
        names.sort();
        return names;
    }
};

QString arbitraryOverride(const QString &entry)
{
    return InstanceImportTask::tr("The pack's archive holds an override with a path that leads to an arbitrary location (%1). "
                                  "This is a security risk and isn't allowed.")
        .arg(entry);
}

// The layout of a Modrinth pack, or of the CurseForge pack whose manifest `reader` holds; empty
// with `error` set when the manifest names an override folder that is no folder of the pack.
std::optional<PackLayout> layoutOf(bool flame, KVLZip::ArchiveReader &reader, QString &error)
{
    if (!flame)
        return PackLayout{QStringLiteral("modrinth.index.json"), {QStringLiteral("overrides"), QStringLiteral("client-overrides")}};
    PackLayout layout{QStringLiteral("manifest.json"), {}};
    // As the manifest's reader takes it: a value that is no text stands for the default. A
    // manifest that cannot be read is the creation task's to report.
    QString folder = QStringLiteral("overrides");
    // Text that is not JSON gives an empty object, whose missing value is no string, so `folder`
    // keeps "overrides" on that way too.
    if (auto file = reader.goToFile(layout.index)) {
        if (const auto text = file->readAtMost(16 * 1024 * 1024)) {
            const QJsonValue value = QJsonDocument::fromJson(*text).object().value(QStringLiteral("overrides"));
            if (value.isString())
                folder = value.toString();
        }
    }
    // An empty folder name in the manifest means no overrides: the layout then takes the index
    // alone.
    if (folder.isEmpty())
        return layout;
    // Brings the spellings of one folder together: "./overrides/" and "overrides" give the same
    // name, and backslashes count as separators.
    QString cleaned = QDir::cleanPath(QString(folder).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (cleaned.startsWith(QLatin1String("./")))
        cleaned.remove(0, 2);
    // Cleaning folds inner steps up, so a climb out of the pack shows at the front: "mods/../.."
    // becomes "..". A lone "." would stand for the whole archive and is refused as well. The last
    // two checks get the name as the manifest wrote it, before cleaning could hide a part of it.
    if (QDir::isAbsolutePath(cleaned) || cleaned == QLatin1String(".") || cleaned == QLatin1String("..") ||
        cleaned.startsWith(QLatin1String("../")) || PackPaths::namesADrive(folder) || PackPaths::hasMisleadingPart(folder)) {
        error = InstanceImportTask::tr("The overrides has a path that leads to an arbitrary location (%1). This is a security risk "
                                       "and isn't allowed.")
                    .arg(folder);
        return std::nullopt;
    }
    layout.folders << cleaned;
    return layout;
}

// Judges every override entry as the archive stores it, before anything is written, naming
// the whole entry: it must stay below its folder, be made alike on every system, fit this one,
// and name a file no other entry of its folder names, nor one another entry needs as a folder.
QString judgeOverrides(const PackLayout &layout, const QList<ArchiveEntry> &entries, const QString &gameFolder)
{
    // Grouped by folder because a file may lie in both override folders of a Modrinth pack; it is
    // a duplicate just when one folder holds it twice.
    QHash<QString, QStringList> byFolder;
    QStringList indexEntries;
    QStringList places;
    // Leads from the place below the game folder back to the stored name, for the message at the
    // end.
    QHash<QString, QString> entryOfPlace;
    for (const ArchiveEntry &entry : entries) {
        if (entry.name == layout.index) {
            // Collected rather than skipped, so that a second index in the archive is found below.
            indexEntries << entry.name;
            continue;
        }
        const QString folder = layout.folderOf(entry.name);
        if (folder.isEmpty())
            continue;
        // The extra 1 drops the slash: "overrides/config/a.txt" with its folder of 9 characters
        // leaves "config/a.txt". The entry "overrides/" leaves nothing and is passed over further
        // down.
        const QString rest = QString(entry.name.mid(folder.size() + 1)).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Where the entry lands: judged once, since the judgement looks at the disk for links.
        const QString place = rest.isEmpty() ? QString() : PackPaths::placeInside(gameFolder, rest);
        // A doubled slash, as in "overrides//etc/a", leaves "/etc/a" and is caught by the first
        // test. An empty place for a rest that is not empty means the path does not stay in the
        // game folder. Folder entries go through this as well as files.
        if (rest.startsWith(QLatin1Char('/')) || PackPaths::namesADrive(rest) || PackPaths::hasMisleadingPart(rest) ||
            (!rest.isEmpty() && place.isEmpty()))
            return arbitraryOverride(entry.name);
        // Folders have had their path judged by now; length and duplicates matter for files alone,
        // as an archive may well list a folder and the files in it.
        if (rest.isEmpty() || !entry.file)
            continue;
        const QString fault = PackPaths::lengthFault(place);
        if (!fault.isEmpty())
            return InstanceImportTask::tr("The pack's override %1 cannot be made on this system: %2.").arg(entry.name, fault);
        byFolder[folder] << entry.name;
        // The folders all land in the game folder.
        places << rest;
        entryOfPlace.insert(rest, entry.name);
    }
    const auto twice = [](const std::pair<QString, QString> &pair) {
        return InstanceImportTask::tr("The pack's archive holds %1 and %2, which name one file.").arg(pair.first, pair.second);
    };
    if (const auto duplicate = PackPaths::firstDuplicate(indexEntries))
        return twice(*duplicate);
    for (const QString &folder : layout.folders) {
        if (const auto duplicate = PackPaths::firstDuplicate(byFolder.value(folder)))
            return twice(*duplicate);
    }
    // Looks across the folders, as they share one target: "overrides/config" as a file clashes
    // with "client-overrides/config/a.txt", which needs config to be a folder.
    if (const auto below = PackPaths::firstBelowAnother(places))
        return InstanceImportTask::tr("The pack's archive holds the file %1 and %2 below it, as if it were a folder.")
            .arg(entryOfPlace.value(below->first), entryOfPlace.value(below->second));
    return {};
}

// Ids of an instance.cfg that make the launcher run something or load code from a place of
// the pack's choosing. A downloaded zip must not bring them along.
const QStringList &launchCodeKeys()
{
    namespace Key = InstanceSettingKeys;
    namespace Global = GlobalSettingKeys;
    static const QStringList keys = Key::OverrideCommands.ids() + QStringList{
        Global::PreLaunchCommand.id(), Global::WrapperCommand.id(), Global::PostExitCommand.id(),
        Key::OverrideJavaArgs.id(), Global::JvmArgs.id(), Key::OverrideEnv.id(), Global::Env.id(),
        Key::OverrideJavaLocation.id(), Key::OverrideJava.id(), Global::JavaPath.id(),
        Key::OverrideNativeWorkarounds.id(), Global::UseNativeGLFW.id(), Global::CustomGLFWPath.id(),
        Global::UseNativeOpenAL.id(), Global::CustomOpenALPath.id(), Key::Profiler.id(),
        // These name files outside the instance that trash and delete would act on.
        Key::shortcuts.id(), Key::linkedInstances.id(),
    };
    return keys;
}

// Commands, arguments, environment and Java or library paths that an archive's instance.cfg
// brought would run the pack's code on the first launch; the user sets them up again if wanted.
void resetLaunchCode(SettingsObject &settings)
{
    settings.suspendSave();
    for (const QString &key : launchCodeKeys()) {
        // A settings object opened straight from a file, as in processTechnic(), need not know the
        // key yet, so it is registered before it is reset.
        settings.getOrRegisterSetting(key);
        settings.reset(key);
    }
    settings.resumeSave();
}

// Makes the extracted files usable by their owner; links are left alone, as changing them
// would change whatever they point at.
void fixPermissions(const QString &folder, Task *task)
{
    const QDir dir(folder);
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &info : entries) {
        if (info.isSymLink())
            continue;
        auto permissions = info.permissions();
        // Rights are added and not taken away: a file with r--r--r-- becomes rw-r--r--. A folder
        // also needs the execute right, without which its contents cannot be reached.
        auto wanted = permissions | QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (info.isDir())
            wanted |= QFileDevice::ExeOwner;
        if (wanted != permissions) {
            if (QFile::setPermissions(info.absoluteFilePath(), wanted))
                qDebug() << "Fixed" << info.absoluteFilePath();
            else
                task->logWarning(QObject::tr("Could not fix permissions for %1").arg(info.absoluteFilePath()));
        }
        // Comes after the folder's own rights were mended, since a folder that cannot be read
        // would list nothing to go into.
        if (info.isDir())
            fixPermissions(info.absoluteFilePath(), task);
    }
}

// A packwiz pack's own file (pack.toml) names its format, or at least its index.
bool isPackwizPackFile(const QString &path)
{
    // Asked about a source that did not open as an archive, which may be a bare pack.toml. A file
    // that cannot be opened counts as no packwiz pack.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    static const QRegularExpression format(QStringLiteral("^\\s*pack-format\\s*=\\s*[\"']packwiz:"),
                                           QRegularExpression::MultilineOption);
    // Multiline mode lets ^ match at the start of each line. An [index] table could stand in other
    // TOML files too, so it counts just for a file named pack.toml.
    static const QRegularExpression index(QStringLiteral("^\\s*\\[index\\]"), QRegularExpression::MultilineOption);
    return format.match(text).hasMatch() ||
           (QFileInfo(path).fileName() == QLatin1String("pack.toml") && index.match(text).hasMatch());
}

}  // namespace

// Turns the folder part of an entry name into a root inside the archive: an instance.cfg at the
// top has the path ".", which becomes empty, "./pack" becomes "pack", and "pack" stays. Steps up
// are not folded here, unlike in QDir::cleanPath().
QString cleanPath(const QString &path)
{
    if (path == QLatin1String("."))
        return {};
    QString result = path;
    if (result.startsWith(QLatin1String("./")))
        result = result.mid(2);
    return result;
}

// Replaces each character outside letters, digits, "_" and "-" one for one: "My Pack: 1.2" becomes
// "My_Pack__1_2". With slashes and dots gone, the key can serve as a file name and cannot lead to
// another folder.
QString sanitizeIconKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text)
        key.append(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ? c : QLatin1Char('_'));
    return key.isEmpty() ? QStringLiteral("default") : key;
}

// Looks for an image named after the key in the top folder, then for icon.png there, then for
// overrides/icon.png, and hands the first usable one to the icon store. False when there is none,
// or when the store offers no way to install.
bool installIcon(const QString &root, const QString &iconKey)
{
    const auto &store = PackImporters::iconStore();
    if (!store.installIcon)
        return false;
    const QString key = sanitizeIconKey(iconKey);
    // Only files of the extracted folder itself, never through a link out of it.
    auto usable = [](const QString &path) {
        // isFile() follows a link to its target, so a link has to be ruled out by a test of its
        // own.
        const QFileInfo info(path);
        return !path.isEmpty() && info.exists() && info.isFile() && !info.isSymLink();
    };
    QString iconPath;
    const QDir dir(root);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files)) {
        static const QStringList suffixes{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm"),
                                          QStringLiteral("ico"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("gif"), QStringLiteral("icns")};
        if ((info.completeBaseName() == key || info.fileName() == key)
            && suffixes.contains(info.suffix(), Qt::CaseInsensitive)) {
            iconPath = info.absoluteFilePath();
            break;
        }
    }
    // The path is still empty when no image bore the key's name; usable() refuses that, and the
    // next place is tried.
    if (!usable(iconPath))
        iconPath = FS::PathCombine(root, QStringLiteral("icon.png"));
    if (!usable(iconPath))
        iconPath = FS::PathCombine(root, QStringLiteral("overrides"), QStringLiteral("icon.png"));
    if (!usable(iconPath))
        return false;
    // An icon the store holds under this key makes way for the pack's. These hooks are optional,
    // so each is tested before it is called.
    if (store.iconFileExists && store.iconFileExists(key) && store.deleteIcon)
        store.deleteIcon(key);
    // The key names the file and the found image gives the ending: key "pack" with icon.png is
    // installed as "pack.png".
    return store.installIcon(iconPath, key + QLatin1Char('.') + QFileInfo(iconPath).suffix());
}

InstanceImportTask::InstanceImportTask(const QUrl &sourceUrl, bool trustedSource, QObject *parent,
                                       QMap<QString, QString> &&extraInfo)
    : m_sourceUrl(sourceUrl), m_trustedSource(trustedSource), m_extra_info(std::move(extraInfo)), m_parent(parent)
{}

InstanceImportTask::~InstanceImportTask() = default;

bool InstanceImportTask::abort()
{
    // Before the first sub-task exists there is nothing to abort, and the answer is false.
    // Otherwise the sub-task is aborted, and its aborted signal ends this task through
    // emitAborted().
    if (!canAbort() || !m_task)
        return false;
    return m_task->abort();
}

void InstanceImportTask::executeTask()
{
    setAbortable(true);
    // A local archive is read where it lies; there is no copy and no download step.
    if (m_sourceUrl.isLocalFile()) {
        m_archivePath = m_sourceUrl.toLocalFile();
        processZipPack();
        return;
    }
    setStatus(tr("Downloading modpack:\n%1").arg(m_sourceUrl.toString()));
    downloadFromUrl();
}

void InstanceImportTask::downloadFromUrl()
{
    auto *services = ApplicationServices::instance();
    HttpMetaCache *cache = services ? services->metacache() : nullptr;
    if (!cache) {
        emitFailed(tr("Modpacks cannot be downloaded without the launcher's download cache."));
        return;
    }
    // The cache file is named by a hash of the address, so nothing in the address can lead
    // the download out of the cache folder.
    const QString host = FS::RemoveInvalidFilenameChars(m_sourceUrl.host(), QLatin1Char('_'));
    const QString fileName = FS::RemoveInvalidFilenameChars(m_sourceUrl.fileName(), QLatin1Char('_'));
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(m_sourceUrl.toEncoded(), QCryptographicHash::Sha1).toHex());
    // A host that is empty or starts with a dot, ".." included, would not do as a folder name and
    // is replaced. The path reads host/hash-pack.zip; as the hash covers the whole address, two
    // packs that are both called pack.zip keep separate entries.
    QString cachePath = (host.isEmpty() || host.startsWith(QLatin1Char('.')) ? QStringLiteral("unknown-host") : host)
                        + QLatin1Char('/') + hash;
    if (!fileName.isEmpty() && fileName != QLatin1String("..") && fileName != QLatin1String("."))
        cachePath += QLatin1Char('-') + fileName;
    auto entry = cache->resolveEntry(QStringLiteral("general"), cachePath);
    // Marks the entry as out of date, so that a copy from an earlier import is not simply taken as
    // current.
    entry->stale = true;
    // Known before the download ends; processZipPack() reads the archive from here once the job
    // has succeeded.
    m_archivePath = entry->getFullPath();

    auto job = makeShared<NetJob>(tr("Modpack download"), services->network());
    job->addNetAction(Net::ApiDownload::makeCached(m_sourceUrl, entry));
    connect(job.get(), &Task::succeeded, this, &InstanceImportTask::processZipPack);
    connect(job.get(), &Task::progress, this, &InstanceImportTask::setProgress);
    connect(job.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(job.get(), &Task::failed, this, &InstanceImportTask::emitFailed);
    connect(job.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    // Keeps the job alive after this method returns, and gives abort() its target. It starts last,
    // when the signals are connected.
    m_task = job;
    m_task->start();
}

// To be called before the task starts. Once called, the import depends on it: a missing algorithm
// or unusable hex text makes the import fail rather than go unchecked.
void InstanceImportTask::requireChecksum(std::optional<QCryptographicHash::Algorithm> algorithm, const QString &hex)
{
    m_checksumRequired = true;
    m_checksumAlgorithm = algorithm;
    m_checksumHex = hex;
}

// Emits the failure itself, so the caller just returns on false. Without requireChecksum() there
// is nothing to compare and the archive passes.
bool InstanceImportTask::checkArchive()
{
    if (!m_checksumRequired)
        return true;
    // The algorithm is read just when there is one. The hash below may rely on it, since a missing
    // algorithm leaves `expected` empty and has returned by then.
    const QByteArray expected = m_checksumAlgorithm ? Digest::fromWholeHex(m_checksumHex, *m_checksumAlgorithm) : QByteArray();
    if (expected.isEmpty()) {
        emitFailed(tr("The platform published no usable checksum for this pack file, so it was not imported."));
        return false;
    }
    if (Digest::hashFile(m_archivePath, *m_checksumAlgorithm) != expected) {
        qWarning() << "The pack file" << m_archivePath << "does not have the digest" << m_checksumHex;
        emitFailed(tr("The downloaded pack file does not match the checksum its platform published, so it was not imported."));
        return false;
    }
    return true;
}

void InstanceImportTask::processZipPack()
{
    // Comes before the archive is opened, so a file with the wrong digest is not parsed at all.
    if (!checkArchive())
        return;
    setStatus(tr("Attempting to determine instance type"));
    QDir extractDir(stagingFolder());
    QString root;
    qDebug() << "Attempting to create instance from" << m_archivePath;

    KVLZip::ArchiveReader reader(m_archivePath, 10240);
    qDebug() << "Attempting to determine instance type";
    // Every entry is looked at: a platform's index at the top of the archive makes it that
    // platform's pack wherever it is stored, so that an instance.cfg stored before it cannot
    // turn the pack into an instance of the launcher's own with the pack's patches and settings.
    QList<ArchiveEntry> entries;
    bool holdsPackwizPack = false;
    QString ostrevoEntry;
    const bool ok = reader.parse([this, &entries, &holdsPackwizPack, &ostrevoEntry](KVLZip::ArchiveReader::File *file, bool &stop) {
        // Events handled between entries can end this task during the scan. Stopping is no read
        // error, hence true; the test after the scan then returns without emitting a second
        // result.
        if (!isRunning()) {
            stop = true;
            return true;
        }
        const QString fileName = file->filename();
        // A closing slash marks a folder entry, as in "overrides/mods/".
        entries.append({fileName, !fileName.endsWith(QLatin1Char('/'))});
        if (QFileInfo(fileName).fileName() == QLatin1String("pack.toml"))
            holdsPackwizPack = true;
        // The first platform mark found settles the type and later ones are ignored. An
        // instance.cfg is just remembered, the first one at whatever depth, and is used after the
        // scan if no platform claimed the archive.
        if (m_modpackType == ModpackType::Unknown) {
            if (fileName == QLatin1String("modrinth.index.json")) {
                m_modpackType = ModpackType::Modrinth;
                qDebug() << "Modrinth:" << true;
            } else if (fileName == QLatin1String("bin/modpack.jar") || fileName == QLatin1String("bin/version.json")) {
                m_modpackType = ModpackType::Technic;
                qDebug() << "Technic:" << true;
            } else if (fileName == QLatin1String("manifest.json")) {
                m_modpackType = ModpackType::Flame;
                qDebug() << "Flame:" << true;
            } else if (ostrevoEntry.isEmpty() && QFileInfo(fileName).fileName() == QLatin1String("instance.cfg")) {
                ostrevoEntry = fileName;
            }
        }
        // Keeps the window responsive during a long scan, and is the reason for the isRunning()
        // tests here and below.
        QCoreApplication::processEvents();
        return true;
    });
    if (!isRunning())
        return;
    const QString packwiz = tr("%1 is a packwiz pack: packwiz packs are not a supported pack format. Export it as a "
                               "Modrinth or CurseForge pack with packwiz, and import that instead.")
                                .arg(m_sourceUrl.fileName());
    if (!ok) {
        // What does not open as an archive may be a pack.toml given by itself, which deserves the
        // more helpful message.
        emitFailed(isPackwizPackFile(m_archivePath) ? packwiz : tr("Unable to open supplied modpack zip file."));
        return;
    }
    if (m_modpackType == ModpackType::Unknown && !ostrevoEntry.isEmpty()) {
        m_modpackType = ModpackType::Ostrevo;
        // For "Pack/instance.cfg" the root is "Pack", for an instance.cfg at the top it is empty.
        // The extraction gets it as the folder to take.
        root = cleanPath(QFileInfo(ostrevoEntry).path());
        qDebug() << "Ostrevo:" << true;
    }
    if (m_modpackType == ModpackType::Unknown) {
        const bool namedModrinth = QFileInfo(m_archivePath).suffix().compare(QLatin1String("mrpack"), Qt::CaseInsensitive) == 0 ||
                                   m_sourceUrl.fileName().endsWith(QLatin1String(".mrpack"), Qt::CaseInsensitive);
        // An index at the top would have settled the type during the scan, so one found here lies
        // in a folder, as in "pack/modrinth.index.json". The messages below go from the most
        // specific reason to the general one.
        const bool nestedIndex = std::any_of(entries.cbegin(), entries.cend(), [](const ArchiveEntry &entry) {
            return QFileInfo(entry.name).fileName() == QLatin1String("modrinth.index.json");
        });
        if (holdsPackwizPack)
            emitFailed(packwiz);
        else if (namedModrinth || nestedIndex)
            emitFailed(tr("%1 holds no modrinth.index.json at the top of its archive: a Modrinth pack describes itself there.")
                           .arg(m_sourceUrl.fileName()));
        else
            emitFailed(tr("Archive does not contain a recognized modpack type."));
        return;
    }
    if (m_modpackType == ModpackType::Technic) {
        // This type is unpacked one level down, into the game folder. The folder has to be made
        // first, as cd() fails on one that does not exist and would leave extractDir at the top.
        extractDir.mkpath(QStringLiteral("minecraft"));
        extractDir.cd(QStringLiteral("minecraft"));
    }

    // Stays empty for the other two types, which are extracted without a filter.
    KVLZip::FilterFunction takes;
    if (m_modpackType == ModpackType::Modrinth || m_modpackType == ModpackType::Flame) {
        QString error;
        const std::optional<PackLayout> layout = layoutOf(m_modpackType == ModpackType::Flame, reader, error);
        // Judged against the game folder in staging, where the overrides are to end up, and not
        // against the folder they are first extracted to.
        if (layout)
            error = judgeOverrides(*layout, entries, FS::PathCombine(stagingFolder(), QStringLiteral("minecraft")));
        // layoutOf() sets the error whenever it returns no layout, so past this return the layout
        // can be used without a further test.
        if (!error.isEmpty()) {
            emitFailed(error);
            return;
        }
        const QStringList leftOut = layout->leftOut(entries);
        // Entries outside the format are no reason to fail; they are named in the log and not
        // extracted.
        if (!leftOut.isEmpty())
            qCInfo(importLogC).noquote() << "Left out of the pack, as its format names only its index and its override folders:"
                                         << leftOut.join(QStringLiteral(", "));
        // The filter outlives this method, so it carries its own copy of the layout.
        takes = [layout = *layout](const QString &entry) { return layout.takes(entry); };
    }

    setStatus(tr("Extracting modpack"));
    auto zipTask = makeShared<KVLZip::ExtractZipTask>(m_archivePath, extractDir, root, std::move(takes));
    m_extractProgress = TaskStepProgress(zipTask->getUid());
    // Leaves a failure that the failed handler recorded as it is, so that a failed step does not
    // end up shown as a success.
    connect(zipTask.get(), &Task::finished, this, [this] {
        if (m_extractProgress.state != TaskStepState::Failed)
            m_extractProgress.state = TaskStepState::Succeeded;
        propagateStepProgress(m_extractProgress);
    });
    // Queued, so that extractFinished() runs from the event loop: it may replace m_task, which
    // would otherwise drop the extraction task while that is still emitting its signal.
    connect(zipTask.get(), &Task::succeeded, this, &InstanceImportTask::extractFinished, Qt::QueuedConnection);
    connect(zipTask.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    // The step is shown as failed before emitFailed() ends the whole task.
    connect(zipTask.get(), &Task::failed, this, [this](QString reason) {
        m_extractProgress.state = TaskStepState::Failed;
        propagateStepProgress(m_extractProgress);
        emitFailed(reason);
    });
    connect(zipTask.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(zipTask.get(), &Task::progress, this, [this](qint64 current, qint64 total) {
        m_extractProgress.update(current, total);
        propagateStepProgress(m_extractProgress);
    });
    connect(zipTask.get(), &Task::status, this, [this](QString status) {
        m_extractProgress.status = status;
        propagateStepProgress(m_extractProgress);
    });
    connect(zipTask.get(), &Task::warningLogged, this, [this](const QString &line) { logWarning(line); });
    m_task = zipTask;
    m_task->start();
}

void InstanceImportTask::extractFinished()
{
    // No sub-task is at work from here on. processPlatformPack() turns aborting on again when it
    // starts one.
    setAbortable(false);
    qDebug() << "Fixing permissions for extracted pack files...";
    // Has to come first, as the steps below read and rewrite extracted files, which an archive may
    // have stored read-only.
    fixPermissions(stagingFolder(), this);

    switch (m_modpackType) {
        case ModpackType::Ostrevo:
            processOstrevo();
            return;
        case ModpackType::Technic:
            processTechnic();
            return;
        case ModpackType::Flame:
            processFlame();
            return;
        case ModpackType::Modrinth:
            processModrinth();
            return;
        // processZipPack() has already failed on an unknown type; this case keeps the switch
        // complete and ends in a failure as well.
        case ModpackType::Unknown:
            break;
    }
    emitFailed(tr("Archive does not contain a recognized modpack type."));
}

void InstanceImportTask::processOstrevo()
{
    // Relies on the extraction having put the contents of the root at the top of the staging
    // folder, wherever the archive held them.
    const QString configPath = FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg"));
    auto instanceSettings = std::make_unique<INISettingsObject>(configPath);
    NullInstance instance(globalSettings(), std::move(instanceSettings), stagingFolder());

    // Time played and identity belong to the instance that was exported. With a new id, importing
    // one archive twice gives two distinct instances.
    instance.resetTimePlayed();
    instance.regenerateUuid();
    instance.setName(name());

    resetLaunchCode(*instance.settings());

    // A key other than "default" was chosen for this import and wins over the pack's own icon.
    if (iconKey() != QLatin1String("default")) {
        instance.setIconKey(iconKey());
    } else {
        const QString packIcon = instance.iconKey();
        const QString safeKey = sanitizeIconKey(packIcon);
        // Written back when cleaning changed it: "my icon" becomes "my_icon". The task takes the
        // same key, so that both agree. The result of installIcon() is not looked at, since a pack
        // without an image is still a good import.
        if (safeKey != packIcon)
            instance.setIconKey(safeKey);
        setIconKey(safeKey);
        installIcon(instance.instanceRoot(), safeKey);
    }
    emitSucceeded();
}

void InstanceImportTask::processTechnic()
{
    const auto &processor = PackImporters::technicProcessor();
    if (!processor) {
        emitFailed(tr("Technic packs cannot be imported by this launcher yet."));
        return;
    }
    processor({globalSettings(), name(), iconKey(), stagingFolder()},
              [this] {
                  // The processor writes instance.cfg from the pack's description; whatever it
                  // took from there, no pack decides what the instance runs.
                  {
                      // The block ends the life of this object before success is emitted, so it no
                      // longer holds instance.cfg when others go on with the instance.
                      INISettingsObject settings(FS::PathCombine(stagingFolder(), QStringLiteral("instance.cfg")));
                      resetLaunchCode(settings);
                  }
                  emitSucceeded();
              },
              [this](const QString &reason) { emitFailed(reason); });
}

void InstanceImportTask::processFlame()
{
    processPlatformPack(true);
}

void InstanceImportTask::processModrinth()
{
    processPlatformPack(false);
}

// The shared way of both platforms: fills in the request, lets the platform's factory make a
// creation task, and forwards that task's signals as this task's own. `flame` picks the factory,
// the texts and the icon name, and makes the version id compulsory when extra info is given.
void InstanceImportTask::processPlatformPack(bool flame)
{
    const auto &factory = flame ? PackImporters::flameFactory() : PackImporters::modrinthFactory();
    if (!factory) {
        emitFailed(flame ? tr("CurseForge packs cannot be imported by this launcher yet.")
                         : tr("Modrinth packs cannot be imported by this launcher yet."));
        return;
    }

    PackImportRequest request;
    request.stagingFolder = stagingFolder();
    request.trustedSource = m_trustedSource;
    request.globalSettings = globalSettings();
    request.parent = m_parent;
    // Ids handed over by the caller win; the address is looked at just when there are none. A
    // missing key gives an empty text, which is accepted for a Modrinth pack, while a CurseForge
    // pack without a version fails.
    if (!m_extra_info.isEmpty()) {
        request.projectId = m_extra_info.value(QStringLiteral("pack_id"));
        if (flame && !m_extra_info.contains(QStringLiteral("pack_version_id"))) {
            emitFailed(tr("The pack's version is not known."));
            return;
        }
        request.versionId = m_extra_info.value(QStringLiteral("pack_version_id"));
        request.originalInstanceId = m_extra_info.value(QStringLiteral("original_instance_id"));
    } else if (!flame && !m_sourceUrl.isEmpty()) {
        // Takes the project id out of the download path: data/AbC123/versions/ gives "AbC123". The
        // version id stays empty on this way.
        static const QRegularExpression projectIdPattern(QStringLiteral("data\\/([^\\/]*)\\/versions"));
        const auto match = projectIdPattern.match(m_sourceUrl.toString());
        if (match.hasMatch())
            request.projectId = match.captured(1);
    }

    // The factory hands over ownership and may return null, which is reported as a pack that could
    // not be read.
    std::unique_ptr<InstanceCreationTask> task(factory(request));
    if (!task) {
        emitFailed(tr("The pack could not be read."));
        return;
    }
    task->setName(*this);
    task->setSourceArchive(m_archivePath);
    if (iconKey() == QLatin1String("default")) {
        // A pack named "My Pack" gets the key "Modrinth_My_Pack_Icon". It is taken over just when
        // an image was installed under it; otherwise "default" stays. This comes before
        // setIconKey() on the creation task, which passes the result on.
        const QString key = sanitizeIconKey((flame ? QStringLiteral("Flame_%1_Icon") : QStringLiteral("Modrinth_%1_Icon")).arg(name()));
        if (installIcon(stagingFolder(), key))
            setIconKey(key);
    }
    task->setIconKey(iconKey());
    task->setGroupName(groupName());
    task->setAskBeforeUpdate(asksBeforeUpdate());

    // The handler must not own the task it is connected to, or the two would keep each other
    // alive. The pointer turns null if the task is deleted first.
    QPointer<InstanceCreationTask> weak(task.get());
    connect(task.get(), &Task::succeeded, this, [this, weak] {
        // What the creation task found out about replacing an instance is copied here before
        // emitSucceeded(), so that it can be read from this task when success is reported.
        if (weak)
            setReplaceExisting(weak->replacesExisting(), weak->existingInstanceId());
        if (weak)
            setFilesToRemoveOnCommit(weak->filesToRemoveOnCommit());
        emitSucceeded();
    });
    connect(task.get(), &Task::failed, this, &InstanceImportTask::emitFailed);
    connect(task.get(), &Task::progress, this, &InstanceImportTask::setProgress);
    connect(task.get(), &Task::stepProgress, this, &InstanceImportTask::propagateStepProgress);
    connect(task.get(), &Task::status, this, &InstanceImportTask::setStatus);
    connect(task.get(), &Task::details, this, &InstanceImportTask::setDetails);
    connect(task.get(), &Task::aborted, this, &InstanceImportTask::emitAborted);
    // From here on the creation task decides when aborting is possible.
    connect(task.get(), &Task::abortStatusChanged, this, &InstanceImportTask::setAbortable);
    connect(task.get(), &Task::abortButtonTextChanged, this, &InstanceImportTask::setAbortButtonText);
    connect(task.get(), &Task::warningLogged, this, [this](const QString &line) { logWarning(line); });
    // Ownership moves to m_task, which lets go of the finished extraction task. `task` is empty
    // afterwards, so the connections above had to be made first.
    m_task.reset(task.release());
    // Lifts the block set in extractFinished(), now that abort() reaches the creation task.
    setAbortable(true);
    m_task->start();
}
