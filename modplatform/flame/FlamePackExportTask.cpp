/*
 * Exports an instance as a chain of asynchronous steps, in which each handler starts the next:
 * file search, mod rescan, hashing, fingerprint lookup, project lookup and zipping. The files list
 * holds everything found, pendingFingerprints the candidates CurseForge still has to identify, and
 * matchedFiles those that become manifest entries; a file that never reaches matchedFiles is
 * packed as an override. Lookups with nothing to ask are skipped. The task member holds the step
 * under way, so that abort can reach it. A failed fingerprint request merely leaves its files as
 * overrides, whereas a failed project request ends the export.
 */
#include "FlamePackExportTask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/ConcurrentTask.h"
#include "core/Json.h"
#include "core/archive/ExportToZipTask.h"
#include "game/MinecraftInstance.h"
#include "modindex/Hashing.h"
#include "modplatform/PlatformTasks.h"
#include "modplatform/flame/FlameMod.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "modplatform/modpack/PackExport.h"
#include "modindex/Packwiz.h"

const QString FlamePackExportTask::TEMPLATE = QStringLiteral("<li><a href=\"{url}\">{name}{authors}</a></li>\n");
const QStringList FlamePackExportTask::FILE_EXTENSIONS = {QStringLiteral("jar"), QStringLiteral("zip")};

namespace {

bool hasPackFileExtension(const QString &relative)
{
    // Disabled files count too: "mods/a.jar" and "mods/a.jar.disabled" pass, "mods/a.jar.bak" does
    // not.
    return std::any_of(FlamePackExportTask::FILE_EXTENSIONS.cbegin(), FlamePackExportTask::FILE_EXTENSIONS.cend(),
                       [&relative](const QString &extension) {
                           return relative.endsWith('.' + extension) || relative.endsWith('.' + extension + ".disabled");
                       });
}

}  // namespace

// gameRoot is computed from the member instance, and members are initialised in the order they are
// declared, so instance must stay declared before gameRoot. A null instance is accepted here and
// makes collectFiles fail the task later.
FlamePackExportTask::FlamePackExportTask(FlamePackExportOptions &&options)
    : Task(true)
    , name(std::move(options.name))
    , version(std::move(options.version))
    , author(std::move(options.author))
    , optionalFiles(options.optionalFiles)
    , instance(options.instance)
    , outputPath(std::move(options.outputPath))
    , fileFilter(std::move(options.fileFilter))
    , recommendedMemory(options.recommendedMemory)
    , gameRoot(instance ? instance->gameRoot() : QString())
{}

void FlamePackExportTask::executeTask()
{
    if (instance) {
        // The returned text doubles as the failure reason; an empty one means the export can go
        // on.
        if (const QString missing = PackExport::missingGameVersion(*instance); !missing.isEmpty()) {
            emitFailed(missing);
            return;
        }
    }
    setStatus(tr("Searching for files..."));
    setProgress(0, 5);
    collectFiles();
}

bool FlamePackExportTask::abort()
{
    // Passes the request to the current step and does not end this task itself: the step's own
    // aborted signal leads to emitAborted.
    if (!task)
        return false;
    task->abort();
    return true;
}

void FlamePackExportTask::collectFiles()
{
    // There is no step to abort yet; collectHashes turns this back on.
    setAbortable(false);
    // The walk blocks: let the progress display draw first.
    QCoreApplication::processEvents();

    // All three collections are emptied before use, so nothing from an earlier run reaches the new
    // pack.
    files.clear();
    if (!instance || !PackExport::collectFiles(gameRoot, fileFilter, &files)) {
        emitFailed(tr("Could not search for files"));
        return;
    }
    pendingFingerprints.clear();
    matchedFiles.clear();

    // The mods and their metadata must be current; only the first rescan that ends counts.
    ModFolderModel *mods = instance->loaderModList();
    // Connected before update() so that a rescan ending during that call is still heard. The
    // export continues in collectHashes.
    connect(mods, &ResourceFolderModel::updateFinished, this, &FlamePackExportTask::collectHashes, Qt::SingleShotConnection);
    mods->update();
}

void FlamePackExportTask::collectHashes()
{
    // This runs from a signal of the model, by which time the task may already have ended.
    if (!isRunning() || !instance)
        return;
    setAbortable(true);
    setStatus(tr("Finding file hashes..."));
    setProgress(1, 5);

    const QList<Mod *> allMods = instance->loaderModList()->allMods();
    auto hashingTask = makeShared<ConcurrentTask>(QStringLiteral("MakeHashesTask"), PlatformTasks::concurrentTasks());

    // Queues one file for hashing. The handler captures waiting by value because the caller's
    // object is a temporary that is gone when the fingerprint arrives.
    const auto addHasher = [this, &hashingTask](const QString &path, const HashedFile &waiting) {
        Hashing::Hasher::Ptr hasher = Hashing::createHasher(path, ModPlatform::ResourceProvider::FLAME);
        // Files with the same contents share a fingerprint, so the one inserted last takes the
        // entry and the other stays an override. The isRunning check drops results that arrive
        // after another hasher has failed the export.
        connect(hasher.get(), &Hashing::Hasher::resultsReady, this, [this, waiting](const QString &fingerprint) {
            if (isRunning())
                pendingFingerprints.insert(fingerprint, waiting);
        });
        // One unreadable file ends the export; the check keeps further failures from reporting a
        // second time.
        connect(hasher.get(), &Task::failed, this, [this](const QString &reason) {
            if (isRunning())
                emitFailed(reason);
        });
        hashingTask->addTask(hasher);
    };

    for (const QFileInfo &file : std::as_const(files)) {
        const QString path = file.absoluteFilePath();
        const QString relative = gameRoot.relativeFilePath(path);
        // Other kinds of file are not looked up and go into the overrides.
        if (!hasPackFileExtension(relative))
            continue;

        // Resource packs are not looked for among the mods, so they go straight to hashing. The
        // suffix gives their state: "resourcepacks/a.zip" is enabled,
        // "resourcepacks/a.zip.disabled" is not.
        if (relative.startsWith(QLatin1String("resourcepacks/")) &&
            (relative.endsWith(QLatin1String(".zip")) || relative.endsWith(QLatin1String(".zip.disabled")))) {
            addHasher(path, HashedFile{relative, path, relative.endsWith(QLatin1String(".zip")), false});
            continue;
        }

        // A jar or zip that the mod list does not know, such as one below "config/", stays an
        // override, and so does a mod that is a folder.
        const auto found = std::find_if(allMods.cbegin(), allMods.cend(), [&file](const Mod *mod) { return mod->fileInfo() == file; });
        if (found == allMods.cend() || (*found)->type() == ResourceType::FOLDER)
            continue;
        const Mod *mod = *found;

        const QSharedPointer<const Packwiz::V1::Mod> metadata = mod->metadata();
        // The metadata already holds both ids, so hashing and the fingerprint request are spared.
        // A mod with metadata from another provider is still hashed, since CurseForge may carry
        // the same file.
        if (metadata && metadata->provider == ModPlatform::ResourceProvider::FLAME) {
            matchedFiles.insert(path, MatchedFile{metadata->project_id.toInt(), metadata->file_id.toInt(), mod->enabled(), true,
                                                  metadata->name, metadata->slug, mod->authors().join(QStringLiteral(", "))});
            continue;
        }
        // The model may replace its mods while the hashers run: keep copies, not the mod.
        addHasher(path, HashedFile{mod->name(), path, mod->enabled(), true});
    }

    PackExport::reportAsStep(this, hashingTask.get(),
                             {[this] { makeApiRequest(); }, [this](const QString &reason) { emitFailed(reason); },
                              [this] { emitAborted(); }});
    // Set before start() so that abort can reach the step, and so that a reference to it remains
    // after this function returns.
    task = hashingTask;
    hashingTask->start();
}

void FlamePackExportTask::makeApiRequest()
{
    if (!isRunning())
        return;
    // No candidate needs identifying, so the export goes straight to the archive.
    if (pendingFingerprints.isEmpty()) {
        buildZip();
        return;
    }
    setStatus(tr("Finding versions for hashes..."));
    setProgress(2, 5);

    QList<uint> fingerprints;
    for (const QString &fingerprint : pendingFingerprints.keys())
        fingerprints.append(fingerprint.toUInt());

    auto [job, response] = api.matchFingerprints(fingerprints);
    if (!job) {
        // Without a network the files simply stay overrides, as after a failed request.
        getProjectsInfo();
        return;
    }
    connect(job.get(), &Task::succeeded, this, [this, response = response] { readFingerprintMatches(*response); });
    connect(job.get(), &Task::failed, this, [this](const QString &) { getProjectsInfo(); });
    connect(job.get(), &Task::aborted, this, [this] { emitAborted(); });
    task = job;
    job->start();
}

void FlamePackExportTask::readFingerprintMatches(const QByteArray &reply)
{
    QString error;
    const auto document =
        PlatformTasks::parseReply(reply, "Error while parsing JSON response from CurseForge::CurrentVersions at", &error);
    // Unlike a failed request, a reply that is not valid JSON ends the export.
    if (!document) {
        emitFailed(error);
        return;
    }
    // A missing or mistyped key stops the reading but keeps the matches made before it; the
    // remaining files stay overrides and the export goes on.
    try {
        const QJsonObject data = Json::requireIsType<QJsonObject>(Json::requireObject(*document), QStringLiteral("data"));
        const QJsonArray matches = Json::requireIsType<QJsonArray>(data, QStringLiteral("exactMatches"));
        if (matches.isEmpty())
            qWarning() << "No matches found for fingerprint search!";
        for (const QJsonValue &match : matches) {
            const QJsonObject matchObject = match.toObject();
            const QJsonObject file = matchObject.value(QStringLiteral("file")).toObject();
            if (matchObject.isEmpty() || file.isEmpty()) {
                // Go on with what was matched so far: the rest stays in the overrides.
                qWarning() << "Fingerprint match is empty!";
                break;
            }
            // Must give the same decimal text the hasher's result was stored under. Fingerprints
            // are unsigned 32-bit numbers, so one such as 3000000000 does not fit an int;
            // toInteger reads it in 64 bits.
            const QString fingerprint = QString::number(file.value(QStringLiteral("fileFingerprint")).toInteger());
            const auto waiting = pendingFingerprints.constFind(fingerprint);
            if (waiting == pendingFingerprints.cend()) {
                qWarning() << "Invalid fingerprint from the API response.";
                continue;
            }
            setStatus(tr("Parsing API response from CurseForge for '%1'...").arg(waiting->name));
            // A file that CurseForge no longer hands out cannot be fetched by whoever imports the pack.
            if (!file.value(QStringLiteral("isAvailable")).toBool(false))
                continue;
            // The slug stays empty, which is how getProjectsInfo knows to ask for the project. The
            // entry is inserted after both ids are read, so a throw leaves no half-filled match
            // behind.
            MatchedFile matched;
            matched.projectId = Json::requireIsType<int>(file, QStringLiteral("modId"));
            matched.fileId = Json::requireIsType<int>(file, QStringLiteral("id"));
            matched.enabled = waiting->enabled;
            matched.isMod = waiting->isMod;
            matchedFiles.insert(waiting->path, matched);
        }
    } catch (const Json::JsonException &e) {
        qDebug() << e.cause();
        qDebug() << *document;
    }
    pendingFingerprints.clear();
    getProjectsInfo();
}

void FlamePackExportTask::getProjectsInfo()
{
    setStatus(tr("Finding project info from CurseForge..."));
    setProgress(3, 5);

    QStringList ids;
    // Files matched through metadata normally bring their slug along and need no request.
    for (const MatchedFile &file : std::as_const(matchedFiles)) {
        if (file.slug.isEmpty())
            ids.append(QString::number(file.projectId));
    }
    if (ids.isEmpty()) {
        buildZip();
        return;
    }

    auto [job, response] = PlatformTasks::requestProjects(api, ids);
    // There is no fallback in this step: a missing job ends the export just as a failed request
    // does.
    if (!job) {
        emitFailed(tr("Could not ask CurseForge for the projects of the pack"));
        return;
    }
    // The shape of the reply depends on the number of ids: for one id "data" is an object, for
    // several it is an array. readProjects needs the flag to tell which to expect.
    const bool single = ids.size() == 1;
    connect(job.get(), &Task::succeeded, this, [this, response = response, single] { readProjects(*response, single); });
    connect(job.get(), &Task::failed, this, [this](const QString &reason) { emitFailed(reason); });
    connect(job.get(), &Task::aborted, this, [this] { emitAborted(); });
    task = job;
    job->start();
}

void FlamePackExportTask::readProjects(const QByteArray &reply, bool single)
{
    QString error;
    const auto document = PlatformTasks::parseReply(reply, "Error while parsing JSON response from CurseForge projects task at", &error);
    if (!document) {
        emitFailed(error);
        return;
    }
    // Declared outside the try block so that a reply of the wrong shape leaves it empty: the loop
    // is then skipped and the archive is still built.
    QJsonArray entries;
    try {
        const QJsonObject root = Json::requireObject(*document);
        if (single)
            entries.append(Json::requireIsType<QJsonObject>(root, QStringLiteral("data")));
        else
            entries = Json::requireIsType<QJsonArray>(root, QStringLiteral("data"));
    } catch (const Json::JsonException &e) {
        qDebug() << e.cause();
        qDebug() << *document;
    }
    for (const QJsonValue &entry : std::as_const(entries)) {
        if (!entry.isObject()) {
            qDebug() << "A project entry is no object";
            qDebug() << *document;
            break;
        }
        // Caught per entry, so a project with a missing key is logged and the ones after it are
        // still read.
        try {
            const QJsonObject object = entry.toObject();
            setStatus(tr("Parsing API response from CurseForge for '%1'...")
                          .arg(Json::requireIsType<QString>(object, QStringLiteral("name"))));
            ModPlatform::IndexedPack pack;
            FlameMod::loadIndexedPack(pack, object);
            QStringList authorNames;
            for (const ModPlatform::PackAuthor &packAuthor : std::as_const(pack.authors))
                authorNames.append(packAuthor.name);
            // The search does not stop at the first hit, because several files can belong to one
            // project. The reference writes the names into the map itself.
            for (MatchedFile &file : matchedFiles) {
                if (file.projectId != pack.addonId.toInt())
                    continue;
                file.name = pack.name;
                file.slug = pack.slug;
                file.authors = authorNames.join(QStringLiteral(", "));
            }
        } catch (const Json::JsonException &e) {
            qDebug() << e.cause();
            qDebug() << entries;
        }
    }
    buildZip();
}

void FlamePackExportTask::buildZip()
{
    // The instance may have been deleted while a request was running, and generateIndex
    // dereferences it without a check of its own.
    if (!instance) {
        emitFailed(tr("The instance was removed during the export"));
        return;
    }
    setStatus(tr("Adding files..."));
    setProgress(4, 5);

    // Receives the full file list, matched files included; the skipped paths set below take those
    // out again. Without them a matched mod would be both in the manifest and in the overrides.
    auto zipTask = makeShared<KVLZip::ExportToZipTask>(outputPath, gameRoot, files, QStringLiteral("overrides/"), true);
    zipTask->addMemoryFile(QStringLiteral("manifest.json"), generateIndex());
    zipTask->addMemoryFile(QStringLiteral("modlist.html"), generateHTML());
    QStringList matchedPaths;
    // The map is keyed by absolute path, while the skipped paths are relative to the game root: a
    // mod in the "mods" folder is passed as "mods/a.jar".
    for (const QString &path : matchedFiles.keys())
        matchedPaths.append(gameRoot.relativeFilePath(path));
    zipTask->setSkippedPaths(matchedPaths);

    PackExport::reportAsStep(this, zipTask.get(),
                             {[this] { emitSucceeded(); }, [this](const QString &reason) { emitFailed(reason); },
                              [this] { emitAborted(); }});
    task = zipTask;
    zipTask->start();
}

// Lists mods and resource packs alike, in path order because matchedFiles is a sorted map.
// Requires a live instance, which buildZip checks beforehand.
QByteArray FlamePackExportTask::generateIndex() const
{
    Flame::ManifestExport pack;
    pack.name = name;
    pack.version = version;
    pack.author = author;
    pack.recommendedMemory = recommendedMemory;
    pack.optionalFiles = optionalFiles;
    for (const MatchedFile &file : matchedFiles)
        pack.files.append({file.projectId, file.fileId, file.enabled});
    return Flame::writeManifest(*instance->getPackProfile(), pack);
}

QByteArray FlamePackExportTask::generateHTML() const
{
    QString content;
    for (const MatchedFile &file : matchedFiles) {
        // Resource packs are in the manifest but not in this list.
        if (!file.isMod)
            continue;
        QString item = TEMPLATE;
        // Names and authors are plain text from metadata or CurseForge, so they are escaped before
        // they enter the page; otherwise a name containing an angle bracket would be read as a
        // tag.
        item.replace(QStringLiteral("{name}"), file.name.toHtmlEscaped());
        item.replace(QStringLiteral("{url}"), ModPlatform::getMetaURL(ModPlatform::ResourceProvider::FLAME, file.projectId).toHtmlEscaped());
        // With authors "A, B" the item gains " (by A, B)"; without authors the placeholder
        // vanishes, leaving no empty brackets.
        item.replace(QStringLiteral("{authors}"),
                     file.authors.isEmpty() ? QString() : QStringLiteral(" (by %1)").arg(file.authors).toHtmlEscaped());
        content += item;
    }
    return (QStringLiteral("<ul>") + content + QStringLiteral("</ul>")).toUtf8();
}
