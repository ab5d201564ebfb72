/*
 * Exports an instance as a chain of steps: find the files, hash the candidates on the thread pool
 * while the mods folder rescans, ask Modrinth which hashes it knows, then write the zip. The
 * hashing and the rescan may end in either order, and the flags hashesRead and metadataRead let
 * whichever comes second go on to the lookup. Candidates pass through two maps keyed by their path
 * in the game folder: pendingHashes for files still to be asked about, resolvedFiles for index
 * entries. What reaches resolvedFiles is left out of the overrides.
 */
#include "ModrinthPackExportTask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrentMap>

#include <algorithm>

#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/Config.h"
#include "core/Digest.h"
#include "core/Json.h"
#include "core/archive/ExportToZipTask.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/modpack/PackExport.h"
#include "modindex/Packwiz.h"

// The closing slash is part of the match: without it a folder such as "mods2/" would pass as
// "mods". Subfolders pass too, as in "mods/sub/a.jar".
const QStringList ModrinthPackExportTask::PREFIXES = {QStringLiteral("mods/"), QStringLiteral("coremods/"), QStringLiteral("resourcepacks/"),
                                                      QStringLiteral("texturepacks/"), QStringLiteral("shaderpacks/")};
// Stored without the dot, which isIndexCandidate() puts in front when it compares.
const QStringList ModrinthPackExportTask::FILE_EXTENSIONS = {QStringLiteral("jar"), QStringLiteral("litemod"), QStringLiteral("zip")};

namespace {

// Takes a path relative to the game folder and wants both a known folder and a known extension,
// compared with case. "mods/a.jar" and "mods/a.jar.disabled" pass; "config/a.zip" fails on the
// folder and "mods/a.txt" on the extension. A file refused here is not hashed and stays an
// override.
bool isIndexCandidate(const QString &relative)
{
    const auto startsWith = [&relative](const QString &prefix) { return relative.startsWith(prefix); };
    const auto endsWith = [&relative](const QString &extension) {
        return relative.endsWith('.' + extension) || relative.endsWith('.' + extension + ".disabled");
    };
    return std::any_of(ModrinthPackExportTask::PREFIXES.cbegin(), ModrinthPackExportTask::PREFIXES.cend(), startsWith) &&
           std::any_of(ModrinthPackExportTask::FILE_EXTENSIONS.cbegin(), ModrinthPackExportTask::FILE_EXTENSIONS.cend(), endsWith);
}

}  // namespace

// Inside the initialisers the names mean the parameters, not the members. The cast leaves
// mcInstance null for an instance of another kind, which then gets no rescan and no
// "dependencies". The game root is copied here, so later steps can use it without asking the
// instance again.
ModrinthPackExportTask::ModrinthPackExportTask(QString name, QString version, QString summary, bool optionalFiles,
                                               BaseInstance *instance, QString output, KVLZip::FilterFileFunction filter)
    : Task(true)
    , name(std::move(name))
    , version(std::move(version))
    , summary(std::move(summary))
    , optionalFiles(optionalFiles)
    , instance(instance)
    , mcInstance(qobject_cast<MinecraftInstance *>(instance))
    , gameRoot(instance ? instance->gameRoot() : QString())
    , output(std::move(output))
    , filter(std::move(filter))
{}

void ModrinthPackExportTask::executeTask()
{
    // An instance whose game version is missing ends the task here, before any file is searched or
    // hashed.
    if (mcInstance) {
        if (const QString missing = PackExport::missingGameVersion(*mcInstance); !missing.isEmpty()) {
            emitFailed(missing);
            return;
        }
    }
    setStatus(tr("Searching for files..."));
    setProgress(0, 0);
    collectFiles();
}

bool ModrinthPackExportTask::abort()
{
    // `task` is set for the request and again for the zip step. The abort of this task is reported
    // by the aborted handlers connected there, so nothing is emitted here.
    if (!task)
        return false;
    task->abort();
    return true;
}

void ModrinthPackExportTask::collectFiles()
{
    // The search and the hashing have no sub-task that abort() could stop, so aborting is off
    // until collectHashes() turns it back on.
    setAbortable(false);
    // The search below holds this thread, so waiting events get their turn first. They may delete
    // the instance, which is why the pointer is tested after this call and not before.
    QCoreApplication::processEvents();

    files.clear();
    if (!instance || !PackExport::collectFiles(gameRoot, filter, &files)) {
        emitFailed(tr("Could not search for files"));
        return;
    }
    // Both flags must be down before the rescan and the hashing start, or a value left from an
    // earlier run would let collectHashes() go on too soon.
    pendingHashes.clear();
    resolvedFiles.clear();
    metadataRead = hashesRead = false;

    if (mcInstance) {
        // The metadata of the mods must be current; only the first rescan that ends counts.
        ModFolderModel *mods = mcInstance->loaderModList();
        // Connected before update() is called, so that the signal cannot be missed. A rescan that
        // ends while files are still being hashed just sets the flag, as collectHashes() returns
        // early.
        connect(mods, &ResourceFolderModel::updateFinished, this, [this] {
            metadataRead = true;
            collectHashes();
        }, Qt::SingleShotConnection);
        mods->update();
    } else {
        // Without a mods folder there is nothing to wait for, and the end of the hashing alone
        // leads on.
        metadataRead = true;
    }
    startHashing();
}

void ModrinthPackExportTask::startHashing()
{
    setStatus(tr("Finding file hashes..."));
    candidates.clear();
    for (const QFileInfo &file : std::as_const(files)) {
        if (isIndexCandidate(gameRoot.relativeFilePath(file.absoluteFilePath())))
            candidates.append(file);
    }
    // Both digests from one read of each file, on the pool while the mods folder is rescanned:
    // which of them the index needs is known only once the metadata is read.
    connect(&hashing, &QFutureWatcher<Digests>::finished, this, [this] {
        hashesRead = true;
        collectHashes();
    }, Qt::SingleShotConnection);
    // The results keep the order of `candidates`, and collectHashes() relies on that to pair them
    // by index. The function captures nothing, so the pool threads do not touch the task's
    // members.
    hashing.setFuture(QtConcurrent::mapped(QThreadPool::globalInstance(), candidates, [](const QFileInfo &file) {
        Digests digests;
        QFile input(file.absoluteFilePath());
        if (!input.open(QFile::ReadOnly | QFile::Unbuffered)) {
            qWarning() << "Could not open" << file << "for hashing:" << input.errorString();
            // The untouched Digests has size -1, the mark of a file that could not be read.
            return digests;
        }
        constexpr qint64 blockSize = 1024 * 1024;
        // The block is left uninitialised because only the `count` bytes just read are passed on.
        // One block per running call bounds the memory however large the file is.
        const auto buffer = std::make_unique_for_overwrite<char[]>(size_t(blockSize));
        Digest::Accumulator sha1(QCryptographicHash::Sha1);
        Digest::Accumulator sha512(QCryptographicHash::Sha512);
        qint64 size = 0;
        qint64 count = 0;
        while ((count = input.read(buffer.get(), blockSize)) > 0) {
            sha1.addData(QByteArrayView(buffer.get(), count));
            sha512.addData(QByteArrayView(buffer.get(), count));
            size += count;
        }
        // A count of 0 is the end of the file, a negative one an error. After an error the digests
        // of the part already read are dropped; an empty file is valid and gets size 0.
        if (count < 0) {
            qWarning() << "Could not read" << file << "error:" << input.errorString();
            return digests;
        }
        digests.sha1 = QString::fromLatin1(sha1.result().toHex());
        digests.sha512 = QString::fromLatin1(sha512.result().toHex());
        digests.size = size;
        return digests;
    }));
}

void ModrinthPackExportTask::collectHashes()
{
    // Called at the end of both the rescan and the hashing; the first call finds the other flag
    // still down and returns. The isRunning() test stops a late signal from reviving a task that
    // has already ended.
    if (!isRunning() || !metadataRead || !hashesRead)
        return;
    const QList<Mod *> allMods = mcInstance ? mcInstance->loaderModList()->allMods() : QList<Mod *>();
    QHash<QString, const Mod *> modsByPath;
    for (const Mod *mod : allMods)
        modsByPath.insert(mod->fileInfo().absoluteFilePath(), mod);
    // A file reached another way than the mods folder has it (a linked folder) is found by where
    // it really is, as QFileInfo's equality would; only then are the mods' real paths needed.
    QHash<QString, const Mod *> modsByRealPath;
    bool realPathsKnown = false;
    const auto modOf = [&](const QFileInfo &file) -> const Mod * {
        if (const Mod *mod = modsByPath.value(file.absoluteFilePath()))
            return mod;
        // Resolving real paths goes to the disk for every mod, so it is done once, at the first
        // file the plain paths do not find. An empty canonical path means the file does not exist,
        // and is kept out so that it cannot match another missing one.
        if (!realPathsKnown) {
            realPathsKnown = true;
            for (const Mod *mod : allMods) {
                if (const QString real = mod->fileInfo().canonicalFilePath(); !real.isEmpty())
                    modsByRealPath.insert(real, mod);
            }
        }
        const QString real = file.canonicalFilePath();
        return real.isEmpty() ? nullptr : modsByRealPath.value(real);
    };

    const QList<Digests> digests = hashing.future().results();
    for (qsizetype i = 0; i < candidates.size() && i < digests.size(); ++i) {
        const QFileInfo &file = candidates.at(i);
        const Digests &digest = digests.at(i);
        // An unreadable file enters neither map. It remains in `files`, so it is handed to the zip
        // step like an override.
        if (digest.size < 0)
            continue;
        const QString relative = gameRoot.relativeFilePath(file.absoluteFilePath());
        if (const Mod *mod = modOf(file)) {
            const QSharedPointer<const Packwiz::V1::Mod> metadata = mod->metadata();
            // A metadata URL counts only when its host is on the configured list. The digests and
            // the size are those of the local file, the side comes from the metadata, and the file
            // needs no query.
            if (metadata && !metadata->url.isEmpty() &&
                BuildConfig.trustedModpackHosts.contains(metadata->url.host(QUrl::FullyDecoded))) {
                qDebug() << "Resolving" << relative << "from index";
                resolvedFiles.insert(relative, ResolvedFile{digest.sha1, digest.sha512, metadata->url.toString(QUrl::FullyEncoded),
                                                            digest.size, metadata->side});
                continue;
            }
        }
        qDebug() << "Enqueueing" << relative << "for Modrinth query";
        pendingHashes.insert(relative, digest.sha512);
    }

    setAbortable(true);
    makeApiRequest();
}

void ModrinthPackExportTask::makeApiRequest()
{
    // Also the way for a pack without candidates: the zip is built without a request.
    if (pendingHashes.isEmpty()) {
        buildZip();
        return;
    }
    setStatus(tr("Finding versions for hashes..."));
    // Asked by SHA-512, so the same digest is the key under which parseApiResponse() looks up the
    // answer.
    auto [job, response] = api.currentVersions(pendingHashes.values(), QStringLiteral("sha512"));
    if (!job) {
        emitFailed(tr("Could not ask Modrinth for the files of the pack"));
        return;
    }
    connect(job.get(), &Task::succeeded, this, [this, response = response] { parseApiResponse(*response); });
    connect(job.get(), &Task::failed, this, [this](const QString &reason) { emitFailed(reason); });
    connect(job.get(), &Task::aborted, this, [this] { emitAborted(); });
    // Stored before the start, so that abort() can reach the job from its first moment.
    task = job;
    job->start();
}

void ModrinthPackExportTask::parseApiResponse(const QByteArray &response)
{
    task.reset();
    QJsonObject versions;
    try {
        versions = Json::requireDocument(response, QStringLiteral("Document")).object();
    } catch (const Json::JsonException &e) {
        emitFailed(tr("Failed to parse versions response: %1").arg(e.cause()));
        return;
    }

    // Walks the paths rather than the answer, so two files with the same content each get an
    // entry.
    for (auto it = pendingHashes.cbegin(); it != pendingHashes.cend(); ++it) {
        // Absent or mistyped values turn into empty objects and arrays here, so a hash Modrinth
        // does not know ends as "no match" and the file stays an override.
        const QJsonArray versionFiles = versions.value(it.value()).toObject().value(QStringLiteral("files")).toArray();
        const QJsonValue sha512(it.value());
        // A version can hold several files; the one taken must have the very digest of the local
        // file, or the index would point to another download.
        const auto match = std::find_if(versionFiles.cbegin(), versionFiles.cend(), [&sha512](const QJsonValue &versionFile) {
            return versionFile.toObject().value(QStringLiteral("hashes")).toObject().value(QStringLiteral("sha512")) == sha512;
        });
        if (match == versionFiles.cend())
            continue;
        const QJsonObject versionFile = match->toObject();
        resolvedFiles.insert(it.key(), ResolvedFile{versionFile.value(QStringLiteral("hashes")).toObject().value(QStringLiteral("sha1")).toString(),
                                                    it.value(), versionFile.value(QStringLiteral("url")).toString(),
                                                    versionFile.value(QStringLiteral("size")).toInteger(0), ModPlatform::NoSide});
    }
    pendingHashes.clear();
    buildZip();
}

void ModrinthPackExportTask::buildZip()
{
    // The instance may have gone while the request ran; the guarded pointer is then null.
    if (!instance) {
        emitFailed(tr("The instance was removed during the export"));
        return;
    }
    setStatus(tr("Adding files..."));
    auto zipTask = makeShared<KVLZip::ExportToZipTask>(output, gameRoot, files, QStringLiteral("overrides/"), true);
    zipTask->addMemoryFile(QStringLiteral("modrinth.index.json"), generateIndex());
    // Without this a file listed in the index would be packed under "overrides/" as well. The keys
    // are relative to the game root, like the paths the zip step forms.
    zipTask->setSkippedPaths(resolvedFiles.keys());

    PackExport::reportAsStep(this, zipTask.get(),
                             {[this] { emitSucceeded(); }, [this](const QString &reason) { emitFailed(reason); },
                              [this] { emitAborted(); }});
    task = zipTask;
    zipTask->start();
}

QByteArray ModrinthPackExportTask::generateIndex() const
{
    return writeIndex(name, version, summary, optionalFiles, mcInstance.data(), resolvedFiles);
}

QByteArray ModrinthPackExportTask::writeIndex(const QString &name, const QString &version, const QString &summary, bool optionalFiles,
                                              const MinecraftInstance *instance, const QMap<QString, ResolvedFile> &resolvedFiles)
{
    QJsonObject root{{QStringLiteral("formatVersion"), 1},
                     {QStringLiteral("game"), QStringLiteral("minecraft")},
                     {QStringLiteral("name"), name},
                     {QStringLiteral("versionId"), version}};
    if (!summary.isEmpty())
        root.insert(QStringLiteral("summary"), summary);

    if (instance) {
        static const std::pair<const char *, const char *> dependencyKeys[] = {{"net.minecraft", "minecraft"},
                                                                              {"org.quiltmc.quilt-loader", "quilt-loader"},
                                                                              {"net.fabricmc.fabric-loader", "fabric-loader"},
                                                                              {"net.minecraftforge", "forge"},
                                                                              {"net.neoforged", "neoforge"}};
        QJsonObject dependencies;
        const PackProfile *components = instance->getPackProfile();
        // A component the instance lacks adds no key. With "net.fabricmc.fabric-loader" at 0.15.0
        // the index gets "fabric-loader": "0.15.0".
        for (const auto &[uid, key] : dependencyKeys) {
            // The version asked for, not the one it resolved to.
            if (const ComponentPtr component = components->getComponent(QString::fromLatin1(uid)))
                dependencies.insert(QString::fromLatin1(key), component->m_version);
        }
        root.insert(QStringLiteral("dependencies"), dependencies);
    }

    QJsonArray fileEntries;
    // The map is sorted by path, so the same files give the same order of entries.
    for (auto it = resolvedFiles.cbegin(); it != resolvedFiles.cend(); ++it) {
        QString path = it.key();
        QJsonObject env{{QStringLiteral("client"), QStringLiteral("required")}, {QStringLiteral("server"), QStringLiteral("required")}};
        // With optionalFiles on, "mods/a.jar.disabled" is listed as "mods/a.jar", optional on both
        // sides. With it off the path keeps its suffix and the file is required.
        if (optionalFiles && path.endsWith(QLatin1String(".disabled"))) {
            path.chop(int(qstrlen(".disabled")));
            env = {{QStringLiteral("client"), QStringLiteral("optional")}, {QStringLiteral("server"), QStringLiteral("optional")}};
        }
        // Comes after the optional case because it replaces just the server value: a disabled
        // client mod ends as client "optional", server "unsupported".
        if (it->side == ModPlatform::ClientSide)
            env.insert(QStringLiteral("server"), QStringLiteral("unsupported"));
        fileEntries.append(QJsonObject{{QStringLiteral("path"), path},
                                       {QStringLiteral("downloads"), QJsonArray{it->url}},
                                       {QStringLiteral("hashes"), QJsonObject{{QStringLiteral("sha1"), it->sha1}, {QStringLiteral("sha512"), it->sha512}}},
                                       {QStringLiteral("env"), env},
                                       {QStringLiteral("fileSize"), it->size}});
    }
    root.insert(QStringLiteral("files"), fileEntries);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
