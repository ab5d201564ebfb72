#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "game/InstanceTestSupport.h"
#include "game/ProfileTestSupport.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PlatformFakes.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "worlds/LevelDatFixture.h"

#include "core/Config.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "modplatform/flame/FlameCreationTask.h"
#include "modplatform/modpack/PackFilePrompts.h"

using ZipFixture::Entries;

namespace {

const QString filesPath = QStringLiteral("/v1/mods/files");
const QString projectsPath = QStringLiteral("/v1/mods");
const QString modrinthPath = QStringLiteral("/v2/version_files");

QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

QString sha512(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex());
}

// The ids of a CurseForge POST body, which sends them as texts.
QStringList idsOf(const RecordedRequest &request, const QString &key)
{
    QStringList ids;
    for (const QJsonValue &value : QJsonDocument::fromJson(request.body).object().value(key).toArray())
        ids.append(value.isString() ? value.toString() : QString::number(value.toInt()));
    return ids;
}

QByteArray worldZip(const std::string &levelName)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("world.zip");
    const QByteArray level = fixture::gzipped(fixture::nbtBytes(nbt::tag_compound{{"Data", fixture::levelData(levelName)}}));
    if (!ZipFixture::write(zip, {{QString::fromStdString(levelName) + "/level.dat", level}}))
        return {};
    return TestFiles::read(zip);
}

QByteArray resourcePackZip()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath("pack.zip");
    if (!ZipFixture::write(zip, {{"pack.mcmeta", R"({"pack":{"pack_format":15,"description":"Looks"}})"}}))
        return {};
    return TestFiles::read(zip);
}

// One file of a pack as CurseForge knows it.
struct PackFile {
    int projectId = 0;
    int fileId = 0;
    QString name;
    QByteArray bytes;
    int classId = 6;
    bool required = true;
    bool blocked = false;     // CurseForge gives no address
    bool onModrinth = false;  // a blocked file Modrinth hosts
    QByteArray served;        // what the host sends instead of `bytes`, when set
    QString website;          // the project's page; a CurseForge one when empty
};

struct Outcome {
    Task::State state = Task::State::Inactive;
    QString reason;
    QStringList warnings;
};

}  // namespace

class FlameCreationTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> curseForge;
    std::unique_ptr<FakeWebService> modrinth;
    std::unique_ptr<FakeWebService> files;
    std::unique_ptr<FakeWebService> metaHost;
    std::unique_ptr<FakeMetaServer> meta;
    std::unique_ptr<InstanceStagingFixture> staging;

    QMap<int, QJsonObject> cfFiles;
    QMap<int, QJsonObject> cfProjects;
    QMap<QString, QJsonObject> mrVersions;

    // What the prompts were shown, and how they answer.
    QList<QStringList> untrustedShown;
    bool acceptUntrusted = true;
    QList<QStringList> optionalShown;
    std::optional<QStringList> optionalAnswer;
    bool useOptionalAnswer = false;
    QList<QStringList> blockedShown;
    std::function<bool(QList<BlockedMod> &)> supplyBlocked;

    QString instancesDir() const { return env->path("instances"); }

    QStringList instanceFolders() const { return QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    QString onlyInstance() const
    {
        const auto folders = instanceFolders();
        return folders.size() == 1 ? FS::PathCombine(instancesDir(), folders.first()) : QString();
    }

    void verifyNothingLeft()
    {
        QCOMPARE(instanceFolders(), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }

    // The file, its project and, for a blocked file that Modrinth hosts, Modrinth's version.
    void publish(const PackFile &file)
    {
        const QString path = "/files/" + QString::number(file.fileId) + "/" + file.name;
        files->route("GET", path, FakeReply::text(file.served.isNull() ? file.bytes : file.served, 200, "application/octet-stream"));
        const QString url = files->baseUrl() + path;
        QJsonObject record = PlatformFakes::flameFile(file.projectId, file.fileId, file.name, "2024-01-01T00:00:00Z", {"1.20.1"},
                                                      sha1(file.bytes), file.blocked ? QString() : url);
        cfFiles.insert(file.fileId, record);
        QJsonObject project = PlatformFakes::flameProject(file.projectId, "Project " + QString::number(file.projectId),
                                                          "project-" + QString::number(file.projectId),
                                                          file.website.isEmpty()
                                                              ? "https://www.curseforge.com/minecraft/mc-mods/p" + QString::number(file.projectId)
                                                              : file.website);
        project.insert("classId", file.classId);
        cfProjects.insert(file.projectId, project);
        if (file.blocked && file.onModrinth)
            mrVersions.insert(sha1(file.bytes),
                              PlatformFakes::modrinthVersion("mr" + QString::number(file.projectId), "v" + QString::number(file.fileId), "1",
                                                             {{file.name, url, sha512(file.bytes)}}, {"forge"}, {"1.20.1"}));
    }

    static QJsonObject manifest(const QList<PackFile> &packFiles, const QStringList &loaders = {"forge-recommended"},
                                const QString &name = QStringLiteral("Pack"), const QString &version = QStringLiteral("1.0"),
                                int recommendedRam = 0, const QString &game = QStringLiteral("1.20.1"))
    {
        QJsonArray modLoaders;
        for (const QString &id : loaders)
            modLoaders.append(QJsonObject{{"id", id}, {"primary", true}});
        QJsonObject minecraft{{"version", game}, {"modLoaders", modLoaders}};
        if (recommendedRam > 0)
            minecraft.insert("recommendedRam", recommendedRam);
        QJsonArray fileArray;
        for (const PackFile &file : packFiles)
            fileArray.append(QJsonObject{{"projectID", file.projectId}, {"fileID", file.fileId}, {"required", file.required}});
        return QJsonObject{{"manifestType", "minecraftModpack"},
                           {"manifestVersion", 1},
                           {"minecraft", minecraft},
                           {"name", name},
                           {"version", version},
                           {"author", "Someone"},
                           {"files", fileArray},
                           {"overrides", "overrides"}};
    }

    QString writePack(const QJsonObject &manifestObject, const Entries &overrides = {}, const QString &fileName = QStringLiteral("pack.zip"))
    {
        Entries entries{{"manifest.json", QJsonDocument(manifestObject).toJson()}};
        for (const auto &[path, data] : overrides)
            entries.append({"overrides/" + path, data});
        const QString zip = env->path("packs/" + fileName);
        if (!ZipFixture::write(zip, entries))
            return {};
        return zip;
    }

    QString writePack(const QByteArray &manifestText)
    {
        const QString zip = env->path("packs/raw.zip");
        return ZipFixture::write(zip, {{"manifest.json", manifestText}}) ? zip : QString();
    }

    // Imports the archive through the instance import inside the registry's staging wrapper.
    Outcome import(const QString &zip, QMap<QString, QString> extra = {}, const QString &name = QStringLiteral("Pack"),
                   const QString &version = QStringLiteral("1.0"), const QString &iconKey = QStringLiteral("default"),
                   const std::function<void(Task &)> &whileRunning = {})
    {
        auto *task = new InstanceImportTask(QUrl::fromLocalFile(zip), false, nullptr, std::move(extra));
        task->setName(InstanceName(name, version));
        task->setIconKey(iconKey);
        task->setAskBeforeUpdate(false);
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        if (!InstanceStagingFixture::run(*wrapper, 60000, whileRunning))
            return {};
        return {wrapper->getState(), wrapper->failReason(), wrapper->warnings()};
    }

    Outcome importPack(const QList<PackFile> &packFiles, const Entries &overrides = {}, QMap<QString, QString> extra = {})
    {
        for (const PackFile &file : packFiles)
            publish(file);
        return import(writePack(manifest(packFiles), overrides), std::move(extra));
    }

    // uid=version of each component; a leading "*" marks an important one.
    static QStringList components(const QString &root)
    {
        return TestInstances::storedComponents(root);
    }

    // Every file below `root`, relative to it, sorted.
    static QStringList filesBelow(const QString &root)
    {
        QStringList out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(root).relativeFilePath(it.next());
        out.sort();
        return out;
    }

    int fileRequests(const QString &name) const
    {
        int count = 0;
        for (const auto &request : files->requests())
            count += request.path.endsWith("/" + name) ? 1 : 0;
        return count;
    }

    QString cfg(const QString &root, const char *key) const
    {
        return TestInstances::storedValue(FS::PathCombine(root, "instance.cfg"), QString::fromLatin1(key)).toString();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        MinecraftInstance::registerWithInstanceList();
    }

    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*env->settings());
        env->settings()->registerSetting("NumberOfConcurrentTasks", 4);
        env->settings()->registerSetting("FallbackMRBlockedMods", true);
        env->set("ModMetadataDisabled", false);
        TestInstances::answerQuestionsFromTheQueue();

        curseForge = std::make_unique<FakeWebService>();
        modrinth = std::make_unique<FakeWebService>();
        files = std::make_unique<FakeWebService>();
        metaHost = std::make_unique<FakeWebService>();
        QVERIFY(curseForge->start() && modrinth->start() && files->start() && metaHost->start());
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (curseForge->baseUrl() + "/v1").toUtf8());
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (modrinth->baseUrl() + "/v2").toUtf8());
        Config::reloadOverrides();
        env->set("MetaURLOverride", metaHost->baseUrl() + "/v1/");

        cfFiles.clear();
        cfProjects.clear();
        mrVersions.clear();
        curseForge->route("POST", filesPath, [this](const RecordedRequest &request) {
            QJsonArray data;
            for (const QString &id : idsOf(request, "fileIds")) {
                if (cfFiles.contains(id.toInt()))
                    data.append(cfFiles.value(id.toInt()));
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", data}}));
        });
        curseForge->route("POST", projectsPath, [this](const RecordedRequest &request) {
            QJsonArray data;
            QSet<int> seen;
            for (const QString &id : idsOf(request, "modIds")) {
                if (cfProjects.contains(id.toInt()) && !seen.contains(id.toInt())) {
                    seen.insert(id.toInt());
                    data.append(cfProjects.value(id.toInt()));
                }
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", data}}));
        });
        modrinth->route("POST", modrinthPath, [this](const RecordedRequest &request) {
            QJsonObject out;
            for (const QJsonValue &hash : QJsonDocument::fromJson(request.body).object().value("hashes").toArray()) {
                if (mrVersions.contains(hash.toString()))
                    out.insert(hash.toString(), mrVersions.value(hash.toString()));
            }
            return FakeReply::json(QJsonDocument(out));
        });

        serveGameData();

        untrustedShown.clear();
        acceptUntrusted = true;
        optionalShown.clear();
        optionalAnswer.reset();
        useOptionalAnswer = false;
        blockedShown.clear();
        supplyBlocked = {};
        PackFilePrompts::Handlers handlers;
        handlers.confirmUntrustedFiles = [this](QObject *, const QStringList &list) {
            untrustedShown.append(list);
            return acceptUntrusted;
        };
        handlers.chooseOptionalFiles = [this](QObject *, const QStringList &entries) -> std::optional<QStringList> {
            optionalShown.append(entries);
            return useOptionalAnswer ? optionalAnswer : std::optional<QStringList>(entries);
        };
        handlers.supplyBlockedFiles = [this](QObject *, const QString &, const QString &, QList<BlockedMod> &list, const QString &) {
            QStringList names;
            for (const BlockedMod &blocked : list)
                names << blocked.name + "|" + blocked.websiteUrl + "|" + blocked.targetFolder + (blocked.disabled ? "|disabled" : "");
            blockedShown.append(names);
            return supplyBlocked ? supplyBlocked(list) : false;
        };
        PackFilePrompts::setHandlers(handlers);

        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), env->settings());
        PackImporters::setFlameFactory([this](const PackImportRequest &request) -> InstanceCreationTask * {
            auto *task = new FlameCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings, request.parent,
                                               request.projectId, request.versionId, request.originalInstanceId, &staging->list());
            task->setSystemRamMiB(16384);
            return task;
        });
    }

    void cleanup()
    {
        PackImporters::setFlameFactory({});
        PackFilePrompts::setHandlers({});
        UserQuestion::setAsker({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        meta.reset();
        env.reset();
        curseForge.reset();
        modrinth.reset();
        files.reset();
        metaHost.reset();
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        Config::reloadOverrides();
    }

    void importsACompletePack();
    void manifestDecisions_data();
    void manifestDecisions();
    void refusalsLeaveNothing_data();
    void refusalsLeaveNothing();
    void hostilePacks_data();
    void hostilePacks();
    void blockedFilesSuppliedByHand();
    void optionalFilesUseTheSavedName_data();
    void optionalFilesUseTheSavedName();
    void abortDuringDownloadsLeavesNothing();
    void updateReplacesOnlyWhatChanged();
    void cancelledUpdateChangesNothing();
    void updateWithoutReadableIndex_data();
    void updateWithoutReadableIndex();

private:
    // Version 1 of the pack whose updates the tests make: two mods and two override files.
    const PackFile kept{10, 100, "kept.jar", "kept mod"};
    const PackFile dropped{20, 200, "dropped.jar", "dropped mod"};
    const PackFile added{30, 300, "added.jar", "added mod"};

    // The instance folder, empty when the import failed.
    QString installVersionOne()
    {
        publish(kept);
        publish(dropped);
        publish(added);
        const Outcome outcome = import(writePack(manifest({kept, dropped}, {"forge-47.2.0"}, "Pack", "1.0"),
                                                 {{"config/old.cfg", "old"}, {"config/both.cfg", "first"}}, "v1.zip"),
                                       {{"pack_id", "77"}, {"pack_version_id", "1001"}});
        return outcome.state == Task::State::Succeeded ? onlyInstance() : QString();
    }

    // The game and the loaders the packs name, on the meta-data server.
    void serveGameData()
    {
        const QByteArray assets = R"({"objects":{}})";
        const QByteArray clientJar = "not really a jar";
        metaHost->route("GET", "/client.jar", FakeReply::text(clientJar));
        metaHost->route("GET", "/assets/5.json", FakeReply::json(assets));
        meta = std::make_unique<FakeMetaServer>(*metaHost);
        meta->addVersion("net.minecraft",
                         {{"version", "1.20.1"},
                          {"name", "Minecraft"},
                          {"mainClass", "net.minecraft.client.main.Main"},
                          {"mainJar", QJsonObject{{"name", "com.mojang:minecraft:1.20.1:client"},
                                                  {"downloads", QJsonObject{{"artifact", QJsonObject{{"url", metaHost->baseUrl() + "/client.jar"},
                                                                                                     {"sha1", sha1(clientJar)},
                                                                                                     {"size", clientJar.size()}}}}}}},
                          {"assetIndex", QJsonObject{{"id", "5"},
                                                     {"sha1", sha1(assets)},
                                                     {"size", assets.size()},
                                                     {"totalSize", 0},
                                                     {"url", metaHost->baseUrl() + "/assets/5.json"}}}},
                         true);
        // The newest recommended Forge is for another game version: "recommended" must skip it.
        meta->addVersion("net.minecraftforge", {{"version", "48.0.1"}, {"requires", FakeMetaServer::reqs({{"net.minecraft", "1.20.2", ""}})}}, true);
        meta->addVersion("net.minecraftforge", {{"version", "47.2.0"}, {"requires", FakeMetaServer::reqs({{"net.minecraft", "1.20.1", ""}})}}, true);
        meta->addVersion("net.minecraftforge", {{"version", "47.1.0"}, {"requires", FakeMetaServer::reqs({{"net.minecraft", "1.20.1", ""}})}});
        meta->addVersion("net.neoforged", {{"version", "47.1.100"}});
        meta->addVersion("net.neoforged", {{"version", "20.4.80"}});
        meta->addVersion("net.fabricmc.fabric-loader", {{"version", "0.15.0"}}, true);
        meta->addVersion("net.fabricmc.fabric-loader", {{"version", "0.14.0"}});
        meta->addVersion("org.quiltmc.quilt-loader", {{"version", "0.20.0"}});
        meta->publish();
    }
};

// A local pack with every kind of file: each lands where its kind belongs, each download is
// checked, and the instance carries the pack's components, settings and records.
void FlameCreationTaskTest::importsACompletePack()
{
    const PackFile mod{10, 100, "alpha.jar", "alpha mod"};
    const PackFile optional{20, 200, "beta.jar", "beta mod", 6, false};
    const PackFile looks{30, 300, "looks.zip", resourcePackZip(), 12};
    const PackFile world{40, 400, "isle.zip", worldZip("Isle"), 17};
    const PackFile blocked{50, 500, "gamma.jar", "gamma mod", 6, true, true, true};
    const QList<PackFile> packFiles{mod, optional, looks, world, blocked};
    for (const PackFile &file : packFiles)
        publish(file);
    useOptionalAnswer = true;
    optionalAnswer = QStringList();

    const Entries overrides{{"config/alpha.toml", "a = 1\n"}, {"options.txt", "lang:en_us\n"}, {"jarmods/old.jar", "jar mod"}};
    const QString zip = writePack(manifest(packFiles, {"forge-recommended"}, "Pack", "1.0", 16000), overrides);
    const Outcome outcome = import(zip, {{"pack_id", "77"}, {"pack_version_id", "1001"}});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    QCOMPARE(staging->staged(), QStringList());

    const QString root = onlyInstance();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");

    QStringList expectedComponents{"*net.minecraft=1.20.1", "net.minecraftforge=47.2.0"};
    const QStringList actualComponents = components(root);
    QCOMPARE(actualComponents.mid(0, 2), expectedComponents);
    QCOMPARE(actualComponents.size(), 3);  // the jar mod
    QVERIFY(actualComponents.at(2).startsWith("custom.jarmod."));
    QVERIFY(!QFileInfo::exists(FS::PathCombine(game, "jarmods")));
    QCOMPARE(filesBelow(FS::PathCombine(root, "jarmods")).size(), 1);

    // The jar mod came with the pack itself: it was put to the player before anything was built.
    QCOMPARE(untrustedShown, QList<QStringList>({{"jarmods/old.jar"}}));
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta.jar"}}));
    QCOMPARE(blockedShown, QList<QStringList>());

    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/alpha.jar")), mod.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/beta.jar.disabled")), optional.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/gamma.jar")), blocked.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "resourcepacks/looks.zip")), looks.bytes);
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "saves/isle.zip")), world.bytes);
    QVERIFY(QFileInfo::exists(FS::PathCombine(game, "saves/Isle/level.dat")));
    QCOMPARE(TestFiles::read(FS::PathCombine(game, "config/alpha.toml")), QByteArray("a = 1\n"));
    QVERIFY(!QFileInfo::exists(FS::PathCombine(game, "mods/looks.zip")));

    // Metadata for every mod, none for the resource pack that came as a "mods" file.
    QCOMPARE(filesBelow(FS::PathCombine(game, "mods/.index")),
             QStringList({"project-10.pw.toml", "project-20.pw.toml", "project-50.pw.toml"}));

    QStringList listed = QString::fromUtf8(TestFiles::read(FS::PathCombine(root, "flame/overrides.txt"))).split('\n', Qt::SkipEmptyParts);
    listed.sort();
    QCOMPARE(listed, QStringList({"config/alpha.toml", "jarmods/old.jar", "options.txt"}));
    QVERIFY(TestFiles::read(FS::PathCombine(root, "flame/overrides.txt")).endsWith('\n'));
    QVERIFY(QFileInfo::exists(FS::PathCombine(root, "flame/manifest.json")));

    QCOMPARE(cfg(root, "iconKey"), QString("flame"));
    QCOMPARE(cfg(root, "OverrideMemory"), QString("true"));
    QCOMPARE(cfg(root, "MaxMemAlloc"), QString("14745"));
    QVERIFY(outcome.warnings.join('\n').contains("reducing it from 16000 MiB to 14745 MiB"));
    QCOMPARE(cfg(root, "ManagedPack"), QString("true"));
    QCOMPARE(cfg(root, "ManagedPackType"), QString("flame"));
    QCOMPARE(cfg(root, "ManagedPackID"), QString("77"));
    QCOMPARE(cfg(root, "ManagedPackName"), QString("Pack"));
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    QCOMPARE(cfg(root, "ManagedPackVersionName"), QString("1.0"));

    // One request for the files, one for the projects, Modrinth asked for the blocked one only.
    QCOMPARE(curseForge->requests("POST", filesPath).size(), 1);
    QCOMPARE(curseForge->requests("POST", projectsPath).size(), 1);
    QCOMPARE(modrinth->requests("POST", modrinthPath).size(), 1);
    QCOMPARE(QJsonDocument::fromJson(modrinth->requests("POST", modrinthPath).first().body).object().value("hashes").toArray(),
             QJsonArray({sha1(blocked.bytes)}));
    for (const PackFile &file : packFiles)
        QCOMPARE(fileRequests(file.name), 1);
}

void FlameCreationTaskTest::manifestDecisions_data()
{
    QTest::addColumn<QStringList>("loaders");
    QTest::addColumn<QString>("game");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("iconKey");
    QTest::addColumn<int>("ram");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("memory");  // empty: no memory settings written
    QTest::addColumn<QString>("warning");

    const QString mc = QStringLiteral("*net.minecraft=1.20.1");
    QTest::newRow("neoforge of 1.20.1") << QStringList{"neoforge-1.20.1-47.1.100"} << "1.20.1" << "Pack" << "default" << 0
                                        << QStringList{mc, "net.neoforged=47.1.100"} << "flame" << "" << "";
    QTest::newRow("neoforge") << QStringList{"neoforge-20.4.80"} << "1.20.1" << "Pack" << "default" << 0
                              << QStringList{mc, "net.neoforged=20.4.80"} << "flame" << "" << "";
    QTest::newRow("forge") << QStringList{"forge-47.1.0"} << "1.20.1" << "Pack" << "default" << 0
                           << QStringList{mc, "net.minecraftforge=47.1.0"} << "flame" << "" << "";
    QTest::newRow("fabric recommended") << QStringList{"fabric-recommended"} << "1.20.1" << "Pack" << "default" << 0
                                        << QStringList{mc, "net.fabricmc.fabric-loader=0.15.0"} << "flame" << "" << "";
    QTest::newRow("last loader wins") << QStringList{"fabric-0.14.0", "quilt-0.20.0"} << "1.20.1" << "Pack" << "default" << 0
                                      << QStringList{mc, "org.quiltmc.quilt-loader=0.20.0"} << "flame" << "" << "";
    QTest::newRow("unknown loader") << QStringList{"rift-1.0"} << "1.20.1" << "Pack" << "default" << 0 << QStringList{mc}
                                    << "flame" << "" << "Unknown mod loader in manifest: rift-1.0";
    QTest::newRow("trailing dots") << QStringList{} << "1.20.1.." << "Pack" << "default" << 0 << QStringList{mc} << "flame" << ""
                                   << "Mysterious trailing dots removed from Minecraft version while importing pack.";
    QTest::newRow("our own stock") << QStringList{} << "1.20.1" << "FTB by " + FlameCreationTask::steveHandle << "default" << 0
                                   << QStringList{mc} << "steve" << "" << "";
    QTest::newRow("ftb") << QStringList{} << "1.20.1" << "FTB Skies" << "default" << 0 << QStringList{mc} << "ftb_logo" << "" << "";
    QTest::newRow("feed the beast") << QStringList{} << "1.20.1" << "Feed The Beast Skies" << "default" << 0 << QStringList{mc}
                                    << "ftb_logo" << "" << "";
    QTest::newRow("chosen icon wins") << QStringList{} << "1.20.1" << "FTB Skies" << "grass" << 0 << QStringList{mc} << "grass" << ""
                                      << "";
    QTest::newRow("memory below the ceiling") << QStringList{} << "1.20.1" << "Pack" << "default" << 8192 << QStringList{mc}
                                              << "flame" << "8192" << "";
    QTest::newRow("memory above the ceiling") << QStringList{} << "1.20.1" << "Pack" << "default" << 16000 << QStringList{mc}
                                              << "flame" << "14745"
                                              << "The recommended memory of the modpack exceeds 90% of your system RAM—reducing it "
                                                 "from 16000 MiB to 14745 MiB!";
}

// What the manifest decides: components, icon and memory, with the warnings they give.
void FlameCreationTaskTest::manifestDecisions()
{
    QFETCH(QStringList, loaders);
    QFETCH(QString, game);
    QFETCH(QString, name);
    QFETCH(QString, iconKey);
    QFETCH(int, ram);
    QFETCH(QStringList, expected);
    QFETCH(QString, icon);
    QFETCH(QString, memory);
    QFETCH(QString, warning);

    const Outcome outcome = import(writePack(manifest({}, loaders, name, "1.0", ram, game), {{"options.txt", "x"}}), {}, name, "1.0", iconKey);
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    const QString root = onlyInstance();
    QCOMPARE(components(root), expected);
    QCOMPARE(cfg(root, "iconKey"), icon);
    QCOMPARE(cfg(root, "MaxMemAlloc"), memory);
    QCOMPARE(cfg(root, "OverrideMemory"), memory.isEmpty() ? QString() : QString("true"));
    if (warning.isEmpty())
        QCOMPARE(outcome.warnings, QStringList());
    else
        QCOMPARE(outcome.warnings, QStringList{warning});
    // A pack without files asks nothing of CurseForge.
    QCOMPARE(curseForge->requestCount(), 0);
}

void FlameCreationTaskTest::refusalsLeaveNothing_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("reason");

    const int failed = int(Task::State::Failed);
    const int aborted = int(Task::State::AbortedByUser);
    QTest::newRow("digest differs in the last byte") << "mismatch" << failed << "";
    QTest::newRow("file without a checksum") << "no checksum" << failed << "comes without a checksum to check its download against";
    QTest::newRow("local download address") << "local address" << failed << "has a download address that is not a web address";
    QTest::newRow("untrusted mods refused") << "untrusted" << aborted << "";
    QTest::newRow("untrusted without anyone to ask") << "untrusted unattended" << aborted << "";
    QTest::newRow("optional files cancelled") << "optional cancelled" << aborted << "";
    QTest::newRow("Modrinth's copy differs") << "modrinth mismatch" << failed << "";
    QTest::newRow("blocked files cancelled") << "blocked cancelled" << failed << "Error while creating new instance:\nCanceled";
    QTest::newRow("resolution fails") << "resolution" << failed << "Error while creating new instance:\nUnable to resolve mod IDs:\n";
    QTest::newRow("manifest not JSON") << "bad manifest" << failed
                                       << "Error while creating new instance:\nCould not understand pack manifest:\n";
    QTest::newRow("loader without a version") << "no loader version" << failed << "No loader version set for modpack!";
    QTest::newRow("no recommended loader") << "no recommended" << failed << "Failed to find version for neoforge loader";
}

// Whatever stops an import, neither an instance nor a staging folder is left.
void FlameCreationTaskTest::refusalsLeaveNothing()
{
    QFETCH(QString, scenario);
    QFETCH(int, state);
    QFETCH(QString, reason);

    PackFile mod{10, 100, "alpha.jar", "alpha mod"};
    QList<PackFile> packFiles{mod};
    Entries overrides;
    QStringList loaders{"forge-recommended"};
    const QString game = QStringLiteral("1.20.1");
    if (scenario == "mismatch") {
        packFiles[0].served = "alpha moe";
    } else if (scenario == "untrusted") {
        acceptUntrusted = false;
        overrides = {{"mods/own.jar", "own"}};
    } else if (scenario == "untrusted unattended") {
        PackFilePrompts::setHandlers({});
        overrides = {{"mods/deep/own.jar", "own"}};
    } else if (scenario == "optional cancelled") {
        packFiles[0].required = false;
        useOptionalAnswer = true;
    } else if (scenario == "modrinth mismatch") {
        packFiles[0].blocked = true;
        packFiles[0].onModrinth = true;
        packFiles[0].served = "alpha moe";
    } else if (scenario == "blocked cancelled") {
        packFiles[0].blocked = true;
    } else if (scenario == "resolution") {
        curseForge->route("POST", filesPath, FakeReply::statusOnly(500));
    } else if (scenario == "no loader version") {
        loaders = {"forge-"};
    } else if (scenario == "no recommended") {
        loaders = {"neoforge-recommended"};
    }
    for (const PackFile &file : packFiles)
        publish(file);
    if (scenario == "local address") {
        const QString local = env->path("secret.jar");
        QVERIFY(TestFiles::write(local, mod.bytes));
        QJsonObject record = cfFiles.value(100);
        record.insert("downloadUrl", QUrl::fromLocalFile(local).toString());
        cfFiles.insert(100, record);
    }
    if (scenario == "no checksum") {
        QJsonObject record = cfFiles.value(100);
        record.insert("hashes", QJsonArray());
        cfFiles.insert(100, record);
    }

    const QString zip = scenario == "bad manifest" ? writePack(QByteArray("{\"manifestType\": "))
                                                   : writePack(manifest(packFiles, loaders, "Pack", "1.0", 0, game), overrides);
    const Outcome outcome = import(zip);
    QCOMPARE(int(outcome.state), state);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    verifyNothingLeft();
    if (scenario.startsWith("untrusted")) {
        // Refused before anything was fetched.
        QCOMPARE(curseForge->requestCount(), 0);
    }
    if (scenario == "untrusted")
        QCOMPARE(untrustedShown, QList<QStringList>({{"mods/own.jar"}}));
}

void FlameCreationTaskTest::hostilePacks_data()
{
    QTest::addColumn<QString>("overridesEntry");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");   // empty: the import succeeds
    QTest::addColumn<QString>("landsAt");  // for a success: where the file is, in the game folder

    const QString arbitrary = QStringLiteral("The overrides has a path that leads to an arbitrary location (%1). This is a security risk and isn't allowed.");
    QTest::newRow("overrides climb out") << "../elsewhere" << "a.jar" << arbitrary.arg("../elsewhere") << "";
    QTest::newRow("overrides are the parent") << ".." << "a.jar" << arbitrary.arg("..") << "";
    QTest::newRow("overrides are the staging folder") << "." << "a.jar" << arbitrary.arg(".") << "";
    QTest::newRow("overrides climb out after a step in") << "overrides/../../elsewhere" << "a.jar"
                                                          << arbitrary.arg("overrides/../../elsewhere") << "";
    QTest::newRow("overrides inside with dots") << "overrides/./" << "a.jar" << "" << "mods/a.jar";
    QTest::newRow("file name climbs out") << "overrides" << "../escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("file name with a folder") << "overrides" << "mods/../../escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("absolute file name") << "overrides" << "/tmp/escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("file name of dots") << "overrides" << ".." << "leads to an arbitrary location" << "";
    QTest::newRow("backslash in the name") << "overrides" << "..\\escaped.jar" << "leads to an arbitrary location" << "";
    QTest::newRow("characters invalid in paths") << "overrides" << "a:b.jar" << "" << "mods/a-b.jar";
}

// The paths a pack names never lead out of the game folder.
void FlameCreationTaskTest::hostilePacks()
{
    QFETCH(QString, overridesEntry);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QFETCH(QString, landsAt);

    const PackFile file{10, 100, fileName, "hostile bytes"};
    publish(file);
    QJsonObject object = manifest({file});
    object.insert("overrides", overridesEntry);
    const Outcome outcome = import(writePack(object, {{"config/x.toml", "x"}}));

    // Nothing written anywhere but in the instance.
    QDirIterator it(env->path(), {"escaped*", "elsewhere"}, QDir::AllEntries | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList escaped;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(instancesDir() + "/"))
            escaped << path;
    }
    QCOMPARE(escaped, QStringList());

    if (reason.isEmpty()) {
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        const QString game = FS::PathCombine(onlyInstance(), "minecraft");
        QCOMPARE(TestFiles::read(FS::PathCombine(game, landsAt)), file.bytes);
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "config/x.toml")), QByteArray("x"));
    } else {
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
        verifyNothingLeft();
    }
}

// Files CurseForge withholds and Modrinth does not have: the player supplies them, and they are
// copied or moved to the place their download would have had.
void FlameCreationTaskTest::blockedFilesSuppliedByHand()
{
    const PackFile copied{10, 100, "copied.jar", "copied mod", 6, true, true};
    const PackFile moved{20, 200, "moved.jar", "moved mod", 6, false, true};
    // A page that is no web address is not offered as a link.
    const PackFile missing{30, 300, "missing.jar", "missing mod", 6, true, true, false, {}, "javascript:alert(1)"};
    const QString supplied = env->path("downloads");
    QVERIFY(TestFiles::write(supplied + "/copied.jar", copied.bytes));
    QVERIFY(TestFiles::write(supplied + "/moved.jar", moved.bytes));
    useOptionalAnswer = true;
    optionalAnswer = QStringList();
    supplyBlocked = [&](QList<BlockedMod> &list) {
        for (BlockedMod &blocked : list) {
            if (blocked.name == "missing.jar")
                continue;
            blocked.matched = true;
            blocked.localPath = supplied + "/" + blocked.name;
            blocked.move = blocked.name == "moved.jar";
        }
        return true;
    };

    const Outcome outcome = importPack({copied, moved, missing});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    QCOMPARE(blockedShown, QList<QStringList>({{"copied.jar|https://www.curseforge.com/minecraft/mc-mods/p10/download/100|mods",
                                                "moved.jar|https://www.curseforge.com/minecraft/mc-mods/p20/download/200|mods|disabled",
                                                "missing.jar||mods"}}));
    const QString game = FS::PathCombine(onlyInstance(), "minecraft");
    QCOMPARE(TestFiles::read(game + "/mods/copied.jar"), copied.bytes);
    QCOMPARE(TestFiles::read(game + "/mods/moved.jar.disabled"), moved.bytes);
    QVERIFY(!QFileInfo::exists(game + "/mods/missing.jar"));
    QVERIFY(QFileInfo::exists(supplied + "/copied.jar"));
    QVERIFY(!QFileInfo::exists(supplied + "/moved.jar"));
    QCOMPARE(files->requestCount(), 0);
}

void FlameCreationTaskTest::optionalFilesUseTheSavedName_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("savedAs");
    QTest::newRow("chosen") << true << "mods/beta-1.jar";
    QTest::newRow("not chosen") << false << "mods/beta-1.jar.disabled";
}

// A name with characters invalid in paths is offered under the name it is saved as, so the
// player's choice still finds it.
void FlameCreationTaskTest::optionalFilesUseTheSavedName()
{
    QFETCH(bool, chosen);
    QFETCH(QString, savedAs);
    const PackFile optional{20, 200, "beta:1.jar", "beta mod", 6, false};
    useOptionalAnswer = true;
    optionalAnswer = chosen ? QStringList{"mods/beta-1.jar"} : QStringList{};
    const Outcome outcome = importPack({optional});
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(optionalShown, QList<QStringList>({{"mods/beta-1.jar"}}));
    const QString game = FS::PathCombine(onlyInstance(), "minecraft");
    QCOMPARE(filesBelow(game + "/mods"), QStringList({".index/project-20.pw.toml", savedAs.mid(5)}));
}

void FlameCreationTaskTest::abortDuringDownloadsLeavesNothing()
{
    PackFile slow{10, 100, "slow.jar", "slow mod"};
    publish(slow);
    FakeReply silent;
    silent.delivery = FakeReply::Delivery::Silent;
    files->route("GET", "/files/100/slow.jar", silent);

    const Outcome outcome = import(writePack(manifest({slow})), {}, "Pack", "1.0", "default", [this](Task &wrapper) {
        connect(files.get(), &FakeWebService::requestReceived, &wrapper, [&wrapper] {
            QMetaObject::invokeMethod(&wrapper, [&wrapper] { wrapper.abort(); }, Qt::QueuedConnection);
        });
    });
    QCOMPARE(outcome.state, Task::State::AbortedByUser);
    verifyNothingLeft();
}

// Version 2 of a pack over an instance of version 1: unchanged files stay untouched and are not
// fetched again, only what version 1 brought and version 2 dropped goes, at the commit.
void FlameCreationTaskTest::updateReplacesOnlyWhatChanged()
{
    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");
    // The player's own files and a disabled twin of a pack file.
    QVERIFY(TestFiles::write(game + "/mods/dropped.jar.disabled", "disabled by the player"));
    QVERIFY(TestFiles::write(game + "/mods/mine.jar", "the player's own"));
    staging->list().loadList();
    curseForge->clearRequests();
    files->clearRequests();

    const Outcome outcome = import(writePack(manifest({kept, added}, {"forge-47.2.0"}, "Pack", "2.0"),
                                             {{"config/both.cfg", "second"}, {"config/new.cfg", "new"}}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0");
    QCOMPARE(outcome.reason, QString());
    QCOMPARE(outcome.state, Task::State::Succeeded);
    QCOMPARE(instanceFolders(), QStringList({QFileInfo(root).fileName()}));
    QCOMPARE(staging->staged(), QStringList());

    QCOMPARE(filesBelow(game), QStringList({"config/both.cfg", "config/new.cfg", "mods/.index/project-10.pw.toml",
                                            "mods/.index/project-20.pw.toml", "mods/.index/project-30.pw.toml", "mods/added.jar", "mods/kept.jar", "mods/mine.jar"}));
    QCOMPARE(TestFiles::read(game + "/config/both.cfg"), QByteArray("second"));
    QCOMPARE(fileRequests("kept.jar"), 0);
    QCOMPARE(fileRequests("added.jar"), 1);
    // The older version's files are looked up once, by the ids the new one no longer has.
    const auto lookups = curseForge->requests("POST", filesPath);
    QCOMPARE(lookups.size(), 2);
    QCOMPARE(idsOf(lookups.first(), "fileIds"), QStringList({"200"}));
    QCOMPARE(idsOf(lookups.last(), "fileIds"), QStringList({"300"}));
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1002"));
    QCOMPARE(cfg(root, "ManagedPackVersionName"), QString("2.0"));
}

// An update that does not finish leaves the installed version as it was.
void FlameCreationTaskTest::cancelledUpdateChangesNothing()
{
    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString game = FS::PathCombine(root, "minecraft");
    const QStringList before = filesBelow(root);
    staging->list().loadList();

    FakeReply silent;
    silent.delivery = FakeReply::Delivery::Silent;
    files->route("GET", "/files/300/added.jar", silent);
    const Outcome outcome = import(writePack(manifest({kept, added}, {"forge-47.2.0"}, "Pack", "2.0"), {{"config/new.cfg", "new"}}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0", "default", [this](Task &wrapper) {
                         connect(files.get(), &FakeWebService::requestReceived, &wrapper, [&wrapper] {
                             QMetaObject::invokeMethod(&wrapper, [&wrapper] { wrapper.abort(); }, Qt::QueuedConnection);
                         });
                     });
    QCOMPARE(outcome.state, Task::State::AbortedByUser);
    QCOMPARE(filesBelow(root), before);
    QCOMPARE(TestFiles::read(game + "/mods/dropped.jar"), dropped.bytes);
    QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    QCOMPARE(staging->staged(), QStringList());
}

void FlameCreationTaskTest::updateWithoutReadableIndex_data()
{
    QTest::addColumn<QByteArray>("oldIndex");  // null: removed
    QTest::addColumn<int>("answer");

    QTest::newRow("missing, continue") << QByteArray() << int(UserQuestion::Ok);
    QTest::newRow("missing, cancel") << QByteArray() << int(UserQuestion::Cancel);
    QTest::newRow("unparsable, continue") << QByteArray("{\"files\": [") << int(UserQuestion::Ok);
    QTest::newRow("unparsable, cancel") << QByteArray("{\"files\": [") << int(UserQuestion::Cancel);
}

// Without the older version's index nothing of it is known: the player decides whether the
// update goes on, and it then removes nothing.
void FlameCreationTaskTest::updateWithoutReadableIndex()
{
    QFETCH(QByteArray, oldIndex);
    QFETCH(int, answer);

    const QString root = installVersionOne();
    QVERIFY(!root.isEmpty());
    const QString index = FS::PathCombine(root, "flame/manifest.json");
    if (oldIndex.isNull())
        QVERIFY(QFile::remove(index));
    else
        QVERIFY(TestFiles::write(index, oldIndex));
    staging->list().loadList();

    QStringList titles;
    TestInstances::answerNextQuestion(answer, false, &titles);
    const Outcome outcome = import(writePack(manifest({added}, {"forge-47.2.0"}, "Pack", "2.0"), {}, "v2.zip"),
                     {{"pack_id", "77"}, {"pack_version_id", "1002"}}, "Pack", "2.0");
    QCOMPARE(titles, QStringList({"No index file."}));
    QCOMPARE(instanceFolders().size(), 1);
    QCOMPARE(staging->staged(), QStringList());
    const QString game = FS::PathCombine(root, "minecraft");
    // Nothing of the older version is known, so nothing of it goes.
    QVERIFY(QFileInfo::exists(game + "/mods/dropped.jar"));
    QVERIFY(QFileInfo::exists(game + "/mods/kept.jar"));
    QVERIFY(QFileInfo::exists(game + "/config/old.cfg"));
    if (answer == UserQuestion::Ok) {
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QVERIFY(QFileInfo::exists(game + "/mods/added.jar"));
        QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1002"));
    } else {
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        QVERIFY(!QFileInfo::exists(game + "/mods/added.jar"));
        QCOMPARE(cfg(root, "ManagedPackVersionID"), QString("1001"));
    }
}

QTEST_GUILESS_MAIN(FlameCreationTaskTest)
#include "tst_FlameCreationTask.moc"
