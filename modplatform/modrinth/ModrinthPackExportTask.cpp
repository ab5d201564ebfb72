#include "ModrinthPackExportTask.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/Config.h"
#include "core/Json.h"
#include "core/archive/ExportToZipTask.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modindex/Hashing.h"
#include "modplatform/modpack/PackExport.h"
#include "modindex/Packwiz.h"

const QStringList ModrinthPackExportTask::PREFIXES = {QStringLiteral("mods/"), QStringLiteral("coremods/"), QStringLiteral("resourcepacks/"),
                                                      QStringLiteral("texturepacks/"), QStringLiteral("shaderpacks/")};
const QStringList ModrinthPackExportTask::FILE_EXTENSIONS = {QStringLiteral("jar"), QStringLiteral("litemod"), QStringLiteral("zip")};

namespace {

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
    if (!task)
        return false;
    task->abort();
    return true;
}

void ModrinthPackExportTask::collectFiles()
{
    setAbortable(false);
    QCoreApplication::processEvents();

    files.clear();
    if (!instance || !PackExport::collectFiles(gameRoot, filter, &files)) {
        emitFailed(tr("Could not search for files"));
        return;
    }
    pendingHashes.clear();
    resolvedFiles.clear();

    if (mcInstance) {
        // The metadata of the mods must be current; only the first rescan that ends counts.
        ModFolderModel *mods = mcInstance->loaderModList();
        connect(mods, &ResourceFolderModel::updateFinished, this, &ModrinthPackExportTask::collectHashes, Qt::SingleShotConnection);
        mods->update();
    } else {
        collectHashes();
    }
}

void ModrinthPackExportTask::collectHashes()
{
    if (!isRunning())
        return;
    setStatus(tr("Finding file hashes..."));
    const QList<Mod *> allMods = mcInstance ? mcInstance->loaderModList()->allMods() : QList<Mod *>();

    for (const QFileInfo &file : std::as_const(files)) {
        // One file at a time on this thread: keep the interface answering between them.
        QCoreApplication::processEvents();
        if (!isRunning())
            return;

        const QString relative = gameRoot.relativeFilePath(file.absoluteFilePath());
        if (!isIndexCandidate(relative))
            continue;

        QFile openFile(file.absoluteFilePath());
        if (!openFile.open(QFile::ReadOnly)) {
            qWarning() << "Could not open" << file << "for hashing:" << openFile.errorString();
            continue;
        }
        const QByteArray data = openFile.readAll();
        if (openFile.error() != QFileDevice::NoError) {
            qWarning() << "Could not read" << file << "error:" << openFile.errorString();
            continue;
        }
        const QString sha512 = Hashing::hash(data, Hashing::Algorithm::Sha512);

        const auto mod = std::find_if(allMods.cbegin(), allMods.cend(), [&file](const Mod *candidate) { return candidate->fileInfo() == file; });
        if (mod != allMods.cend()) {
            const QSharedPointer<const Packwiz::V1::Mod> metadata = (*mod)->metadata();
            if (metadata && !metadata->url.isEmpty() &&
                BuildConfig.trustedModpackHosts.contains(metadata->url.host(QUrl::FullyDecoded))) {
                qDebug() << "Resolving" << relative << "from index";
                resolvedFiles.insert(relative, ResolvedFile{Hashing::hash(data, Hashing::Algorithm::Sha1), sha512,
                                                            metadata->url.toString(QUrl::FullyEncoded), qint64(data.size()), metadata->side});
                continue;
            }
        }
        qDebug() << "Enqueueing" << relative << "for Modrinth query";
        pendingHashes.insert(relative, sha512);
    }

    setAbortable(true);
    makeApiRequest();
}

void ModrinthPackExportTask::makeApiRequest()
{
    if (pendingHashes.isEmpty()) {
        buildZip();
        return;
    }
    setStatus(tr("Finding versions for hashes..."));
    auto [job, response] = api.currentVersions(pendingHashes.values(), QStringLiteral("sha512"));
    if (!job) {
        emitFailed(tr("Could not ask Modrinth for the files of the pack"));
        return;
    }
    connect(job.get(), &Task::succeeded, this, [this, response = response] { parseApiResponse(*response); });
    connect(job.get(), &Task::failed, this, [this](const QString &reason) { emitFailed(reason); });
    connect(job.get(), &Task::aborted, this, [this] { emitAborted(); });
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

    for (auto it = pendingHashes.cbegin(); it != pendingHashes.cend(); ++it) {
        const QJsonArray versionFiles = versions.value(it.value()).toObject().value(QStringLiteral("files")).toArray();
        const QJsonValue sha512(it.value());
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
    if (!instance) {
        emitFailed(tr("The instance was removed during the export"));
        return;
    }
    setStatus(tr("Adding files..."));
    auto zipTask = makeShared<KVLZip::ExportToZipTask>(output, gameRoot, files, QStringLiteral("overrides/"), true);
    zipTask->addMemoryFile(QStringLiteral("modrinth.index.json"), generateIndex());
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
        for (const auto &[uid, key] : dependencyKeys) {
            // The version asked for, not the one it resolved to.
            if (const ComponentPtr component = components->getComponent(QString::fromLatin1(uid)))
                dependencies.insert(QString::fromLatin1(key), component->m_version);
        }
        root.insert(QStringLiteral("dependencies"), dependencies);
    }

    QJsonArray fileEntries;
    for (auto it = resolvedFiles.cbegin(); it != resolvedFiles.cend(); ++it) {
        QString path = it.key();
        QJsonObject env{{QStringLiteral("client"), QStringLiteral("required")}, {QStringLiteral("server"), QStringLiteral("required")}};
        if (optionalFiles && path.endsWith(QLatin1String(".disabled"))) {
            path.chop(int(qstrlen(".disabled")));
            env = {{QStringLiteral("client"), QStringLiteral("optional")}, {QStringLiteral("server"), QStringLiteral("optional")}};
        }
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
