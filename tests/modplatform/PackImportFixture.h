/*
 * Runs pack archives through the import task against local HTTP fakes, so a test can publish mod
 * files, zip a manifest that names them and look at the instance that comes out. setUp() starts
 * the fakes, points the launcher at them and installs prompt handlers and task factories that
 * capture this object; tearDown() takes these away and resets what was recorded. publish() fills
 * maps that the routes read when a request arrives, so files may be added after setUp(). A test
 * then calls writePack() and import(), and compares the outcome, the folders on disk and what the
 * prompts and fakes noted.
 */
#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

#include "game/InstanceTestSupport.h"
#include "game/ProfileTestSupport.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PlatformFakes.h"
#include "support/FakeMetaServer.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"
#include "worlds/LevelDatFixture.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "game/MinecraftInstance.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "modplatform/flame/FlameCreationTask.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"

// The world the pack imports run in: an instance list over a folder of its own, fakes of both
// platform APIs, of the file host and of the meta-data server on 127.0.0.1, scripted answers to
// the pack-file questions, and both importers installed as the application installs them.
class PackImportFixture {
public:
    // Lower-case hex. mrVersions is keyed by this text and QMap compares it case-sensitively, so a
    // hash asked in upper case would find nothing.
    static QString sha1(const QByteArray &data)
    {
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    }
    static QString sha512(const QByteArray &data)
    {
        return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex());
    }

    // The ids of a CurseForge POST body, which sends them as texts.
    static QStringList idsOf(const RecordedRequest &request, const QString &key)
    {
        // A body that is not JSON, or one without `key`, gives an empty list, since the Qt
        // accessors fall back to empty values. Numbers are accepted beside texts: ["12", 34] gives
        // "12" and "34".
        QStringList ids;
        for (const QJsonValue &value : QJsonDocument::fromJson(request.body).object().value(key).toArray())
            ids.append(value.isString() ? value.toString() : QString::number(value.toInteger()));
        return ids;
    }

    // A gzipped level.dat in a folder named after the level, so "Foo" gives "Foo/level.dat". The
    // zip lies in a temporary folder that is deleted on return, hence its bytes are handed back,
    // not its path; a failed write gives an empty array.
    static QByteArray worldZip(const std::string &levelName)
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("world.zip");
        const QByteArray level = fixture::gzipped(fixture::nbtBytes(nbt::tag_compound{{"Data", fixture::levelData(levelName)}}));
        if (!ZipFixture::write(zip, {{QString::fromStdString(levelName) + "/level.dat", level}}))
            return {};
        return TestFiles::read(zip);
    }

    // Unlike the world archive, this one has its marker file, pack.mcmeta, at the root with no
    // folder around it. A failed write gives an empty array.
    static QByteArray resourcePackZip()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("pack.zip");
        if (!ZipFixture::write(zip, {{"pack.mcmeta", R"({"pack":{"pack_format":15,"description":"Looks"}})"}}))
            return {};
        return TestFiles::read(zip);
    }

    // One file of a pack as CurseForge knows it.
    struct PackFile {
        // Files with the same project id share one project record; the one published last decides
        // its class and website.
        int projectId = 0;
        // Key of the file record and part of the download address, so files of the same name stay
        // apart as long as their ids differ.
        int fileId = 0;
        QString name;
        QByteArray bytes;
        int classId = 6;
        // Goes into the manifest entry; publish() takes no notice of it.
        bool required = true;
        bool blocked = false;     // CurseForge gives no address
        bool onModrinth = false;  // a blocked file Modrinth hosts
        QByteArray served;        // what the host sends instead of `bytes`, when set
        QString website;          // the project's page; a CurseForge one when empty
    };

    // A default one, still Inactive, is what import() returns when the run helper reports false,
    // which sets that case apart from a task that ended as failed.
    struct Outcome {
        Task::State state = Task::State::Inactive;
        QString reason;
        QStringList warnings;
    };

    // Declared before staging, which is built with its settings: members are destroyed in reverse
    // order, so staging goes first even when tearDown() was not called.
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> curseForge;
    std::unique_ptr<FakeWebService> modrinth;
    std::unique_ptr<FakeWebService> files;
    std::unique_ptr<FakeWebService> metaHost;
    std::unique_ptr<FakeMetaServer> meta;
    std::unique_ptr<InstanceStagingFixture> staging;

    // Records by file id. The route looks them up on each request, so a test can change or remove
    // one between publish() and import() to alter what the platform answers.
    QMap<int, QJsonObject> cfFiles;
    QMap<int, QJsonObject> cfProjects;
    // Modrinth versions by the SHA-1 and by the SHA-512 of their file.
    QMap<QString, QJsonObject> mrVersions;

    // What the prompts were shown, and how they answer.
    QList<QStringList> untrustedShown;
    bool acceptUntrusted = true;
    QList<QStringList> optionalShown;
    std::optional<QStringList> optionalAnswer;
    // Tells "nothing scripted" from a scripted answer without a list. While false, the handler
    // picks every entry offered; while true, it returns optionalAnswer even if that is nullopt.
    bool useOptionalAnswer = false;
    QList<QStringList> blockedShown;
    // Gets the import's own list by reference, so a script can fill in its entries; its result
    // becomes the prompt's answer. When unset, the prompt answers false.
    std::function<bool(QList<BlockedMod> &)> supplyBlocked;

    // False when a fake could not listen.
    bool setUp()
    {
        env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*env->settings());
        env->settings()->set(GlobalSettingKeys::NumberOfConcurrentTasks, 4);
        env->settings()->registerSetting(GlobalSettingKeys::FallbackMRBlockedMods);
        env->set("ModMetadataDisabled", false);
        TestInstances::answerQuestionsFromTheQueue();

        curseForge = std::make_unique<FakeWebService>();
        modrinth = std::make_unique<FakeWebService>();
        files = std::make_unique<FakeWebService>();
        metaHost = std::make_unique<FakeWebService>();
        // Has to come before the code below, which builds addresses from the base URLs. On failure
        // no handler or factory is installed yet; tearDown() can still be called, as resetting an
        // empty unique_ptr does nothing.
        if (!curseForge->start() || !modrinth->start() || !files->start() || !metaHost->start())
            return false;
        // The "/v1" here and the "/v2" below are repeated in the paths of the routes; change one
        // and the other must follow.
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (curseForge->baseUrl() + "/v1").toUtf8());
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (modrinth->baseUrl() + "/v2").toUtf8());
        // The file host stands in for the download host, which Modrinth packs may name over http.
        qputenv("TORVELLAHOLD_MODRINTH_CDN_HOST", "127.0.0.1");
        // Follows the qputenv calls, just as its counterpart in tearDown() follows the qunsetenv
        // calls, so that the overrides are taken from the changed environment.
        Config::reloadOverrides();
        env->set("MetaURLOverride", metaHost->baseUrl() + "/v1/");

        // Ids without a record are left out instead of causing an error, so a pack that names an
        // unpublished file gets a shorter list. A repeated id is answered each time it occurs.
        curseForge->route("POST", "/v1/mods/files", [this](const RecordedRequest &request) {
            QJsonArray data;
            for (const QString &id : idsOf(request, "fileIds")) {
                if (cfFiles.contains(id.toInt()))
                    data.append(cfFiles.value(id.toInt()));
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", data}}));
        });
        curseForge->route("POST", "/v1/mods", [this](const RecordedRequest &request) {
            QJsonArray data;
            // Several files of a pack may belong to one project, which is then answered once: ids
            // 5, 5 and 9 give two records when both projects are published.
            QSet<int> seen;
            for (const QString &id : idsOf(request, "modIds")) {
                if (cfProjects.contains(id.toInt()) && !seen.contains(id.toInt())) {
                    seen.insert(id.toInt());
                    data.append(cfProjects.value(id.toInt()));
                }
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", data}}));
        });
        modrinth->route("POST", "/v2/version_files", [this](const RecordedRequest &request) {
            QJsonObject out;
            // The answer is an object keyed by the hash exactly as it was asked, so the same
            // version can appear under its SHA-1 or its SHA-512. Unknown hashes get no key; if
            // none is known the answer is an empty object.
            for (const QJsonValue &hash : QJsonDocument::fromJson(request.body).object().value("hashes").toArray()) {
                if (mrVersions.contains(hash.toString()))
                    out.insert(hash.toString(), mrVersions.value(hash.toString()));
            }
            return FakeReply::json(QJsonDocument(out));
        });
        serveGameData();

        PackFilePrompts::Handlers handlers;
        // One entry is noted per prompt, before the answer is given, so a refused prompt is
        // recorded as well and an empty record means that nothing was asked.
        handlers.confirmUntrustedFiles = [this](QObject *, const QList<UntrustedFile> &list) {
            QStringList paths;
            for (const UntrustedFile &file : list)
                paths << file.path;
            untrustedShown.append(paths);
            return acceptUntrusted;
        };
        handlers.chooseOptionalFiles = [this](QObject *, const QStringList &entries) -> std::optional<QStringList> {
            optionalShown.append(entries);
            return useOptionalAnswer ? optionalAnswer : std::optional<QStringList>(entries);
        };
        handlers.supplyBlockedFiles = [this](QObject *, const QString &, const QString &, QList<BlockedMod> &list, const QString &) {
            QStringList names;
            // Flattens an entry to text such as "a.jar|page|mods|disabled", so that a test can
            // compare a whole prompt as strings. It is built before supplyBlocked runs and thus
            // shows the list as the import passed it, not as the script leaves it.
            for (const BlockedMod &blocked : list)
                names << blocked.name + "|" + blocked.websiteUrl + "|" + blocked.targetFolder + (blocked.disabled ? "|disabled" : "");
            blockedShown.append(names);
            return supplyBlocked ? supplyBlocked(list) : false;
        };
        // The handlers capture this object, so tearDown() must replace them with empty ones before
        // the fixture goes away.
        PackFilePrompts::setHandlers(handlers);

        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), env->settings());
        // The lambda reads `staging` when an import asks for a task, not when the factory is set,
        // so `staging` has to exist for as long as the factory is installed.
        PackImporters::setFlameFactory([this](const PackImportRequest &request) -> InstanceCreationTask * {
            auto *task = new FlameCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings, request.parent,
                                               request.projectId, request.versionId, request.originalInstanceId, &staging->list());
            // A fixed memory size, so that nothing the task derives from it depends on the machine
            // that runs the tests.
            task->setSystemRamMiB(16384);
            return task;
        });
        PackImporters::setModrinthFactory([this](const PackImportRequest &request) -> InstanceCreationTask * {
            return new ModrinthCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings, request.parent,
                                            request.projectId, request.versionId, request.originalInstanceId, &staging->list());
        });
        return true;
    }

    void tearDown()
    {
        // Factories and handlers go first, because their lambdas reach into this object and into
        // staging, which are reset below.
        PackImporters::setFlameFactory({});
        PackImporters::setModrinthFactory({});
        PackFilePrompts::setHandlers({});
        UserQuestion::setAsker({});
        // deleteLater() works through a posted event that would otherwise wait for an event loop.
        // Sending those events now destroys the objects while the settings, the instance list and
        // the fakes still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From here on, users go before what they were given: staging was built with the settings
        // of env, and meta over metaHost.
        staging.reset();
        meta.reset();
        env.reset();
        curseForge.reset();
        modrinth.reset();
        files.reset();
        metaHost.reset();
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_CDN_HOST");
        Config::reloadOverrides();
        // Back to the defaults declared above, so that a fixture set up again for the next test
        // does not inherit records or scripted answers.
        cfFiles.clear();
        cfProjects.clear();
        mrVersions.clear();
        untrustedShown.clear();
        acceptUntrusted = true;
        optionalShown.clear();
        optionalAnswer.reset();
        useOptionalAnswer = false;
        blockedShown.clear();
        supplyBlocked = {};
    }

    QString instancesDir() const { return env->path("instances"); }

    // Hidden folders are not listed, as QDir::Hidden is not asked for; on Unix a folder whose name
    // starts with a dot does not count.
    QStringList instanceFolders() const { return QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // Empty when there is no instance or more than one, so a leftover folder shows up as a failure
    // instead of an arbitrary pick.
    QString onlyInstance() const
    {
        const auto folders = instanceFolders();
        return folders.size() == 1 ? FS::PathCombine(instancesDir(), folders.first()) : QString();
    }

    // File 42 named a.jar lies at "/files/42/a.jar" on the file host. CurseForge and Modrinth
    // records both use this address.
    QString fileUrl(const PackFile &file) const
    {
        return files->baseUrl() + "/files/" + QString::number(file.fileId) + "/" + file.name;
    }

    // The file on the host, its CurseForge file and project records and, for a blocked file that
    // Modrinth hosts, Modrinth's version of it.
    void publish(const PackFile &file)
    {
        const QString url = fileUrl(file);
        // The route needs the path without host and port. Hashes in the records are taken from
        // `bytes` even when `served` is set, which is how a test gets a download that does not
        // match its hash. The test is isNull(), so an empty but non-null `served` is sent as an
        // empty body.
        files->route("GET", QUrl(url).path(),
                     FakeReply::text(file.served.isNull() ? file.bytes : file.served, 200, "application/octet-stream"));
        // A blocked file loses its address in this record alone; the host still serves it, which
        // the Modrinth version of the file relies on.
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
        // onModrinth has no effect on a file that is not blocked. For that case a test calls
        // publishOnModrinth() itself, after publish(), since the route on the host is made here.
        if (file.blocked && file.onModrinth)
            publishOnModrinth(file);
    }

    // Modrinth's version of the file, found by either of its hashes.
    void publishOnModrinth(const PackFile &file)
    {
        // Project 12 and file 34 become "mr12" and "v34", so ids of the two platforms cannot be
        // mistaken for each other in a result.
        const QJsonObject version = PlatformFakes::modrinthVersion("mr" + QString::number(file.projectId), "v" + QString::number(file.fileId),
                                                                   "1", {{file.name, fileUrl(file), sha512(file.bytes), true, sha1(file.bytes)}},
                                                                   {"forge"}, {"1.20.1"});
        mrVersions.insert(sha1(file.bytes), version);
        mrVersions.insert(sha512(file.bytes), version);
    }

    static QJsonObject manifest(const QList<PackFile> &packFiles, const QStringList &loaders = {"forge-recommended"},
                                const QString &name = QStringLiteral("Pack"), const QString &version = QStringLiteral("1.0"),
                                int recommendedRam = 0, const QString &game = QStringLiteral("1.20.1"))
    {
        // Each loader given is marked as primary, so a list of two yields a manifest with two
        // primary loaders.
        QJsonArray modLoaders;
        for (const QString &id : loaders)
            modLoaders.append(QJsonObject{{"id", id}, {"primary", true}});
        QJsonObject minecraft{{"version", game}, {"modLoaders", modLoaders}};
        // With 0, the default, the key is missing from the manifest altogether instead of being
        // written as 0.
        if (recommendedRam > 0)
            minecraft.insert("recommendedRam", recommendedRam);
        QJsonArray fileArray;
        // An entry carries just the ids and the required flag. Name, hash and address have to come
        // from the fakes, so a file also needs publish() to be found.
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

    // A pack whose manifest is the text given, for manifests no writer would make.
    QString writePack(const QByteArray &manifestText)
    {
        // The path is the same for each call, so a test that needs two archives side by side uses
        // the other overload with different file names.
        const QString zip = env->path("packs/raw.zip");
        return ZipFixture::write(zip, {{"manifest.json", manifestText}}) ? zip : QString();
    }

    QString writePack(const QJsonObject &manifestObject, const ZipFixture::Entries &overrides = {},
                      const QString &fileName = QStringLiteral("pack.zip"))
    {
        ZipFixture::Entries entries{{"manifest.json", QJsonDocument(manifestObject).toJson()}};
        // "config/a.txt" is stored as "overrides/config/a.txt". The prefix matches the "overrides"
        // value that manifest() writes and has to change together with it.
        for (const auto &[path, data] : overrides)
            entries.append({"overrides/" + path, data});
        const QString zip = env->path("packs/" + fileName);
        // An empty path tells the caller that the archive could not be written.
        if (!ZipFixture::write(zip, entries))
            return {};
        return zip;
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
        // From here on the wrapper is run and asked for the result, so the outcome also covers the
        // staging around the import and not just the import itself.
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        if (!InstanceStagingFixture::run(*wrapper, 60000, whileRunning))
            return {};
        return {wrapper->getState(), wrapper->failReason(), wrapper->warnings()};
    }

    // uid=version of each component; a leading "*" marks an important one.
    static QStringList components(const QString &root) { return TestInstances::storedComponents(root); }

    // Every file below `root`, relative to it, sorted.
    static QStringList filesBelow(const QString &root)
    {
        // Hidden files are included, so entries such as those below "mods/.index" are listed too.
        // Folders without files leave no trace. Sorting is needed because QDirIterator promises no
        // order.
        QStringList out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(root).relativeFilePath(it.next());
        out.sort();
        return out;
    }

    // The requests the file host received for a file of this name.
    int fileRequests(const QString &name) const
    {
        // The "/" before the name keeps "xa.jar" from counting as "a.jar". Files of the same name
        // under different ids are counted together, and repeated requests count each time.
        int count = 0;
        for (const auto &request : files->requests())
            count += request.path.endsWith("/" + name) ? 1 : 0;
        return count;
    }

    // Reads the instance.cfg below `root`, so a test sees what the import stored there as text,
    // whatever the type of the setting.
    static QString cfg(const QString &root, const char *key)
    {
        return TestInstances::storedValue(FS::PathCombine(root, "instance.cfg"), QString::fromLatin1(key)).toString();
    }

    // The game and the loaders the packs name, on the meta-data server.
    void serveGameData()
    {
        // The hashes and sizes in the records below are computed from these same bytes, so the
        // content can be changed here without breaking the download checks.
        const QByteArray assets = R"({"objects":{}})";
        const QByteArray clientJar = "not really a jar";
        metaHost->route("GET", "/client.jar", FakeReply::text(clientJar));
        metaHost->route("GET", "/assets/5.json", FakeReply::json(assets));
        // metaHost must be listening by now, because its base URL is written into the records that
        // follow.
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
        // For game 1.20.1 this is the Forge that "forge-recommended" should lead to: 48.0.1
        // requires 1.20.2, and 47.1.0 fits the game but is not flagged as recommended.
        meta->addVersion("net.minecraftforge", {{"version", "47.2.0"}, {"requires", FakeMetaServer::reqs({{"net.minecraft", "1.20.1", ""}})}}, true);
        meta->addVersion("net.minecraftforge", {{"version", "47.1.0"}, {"requires", FakeMetaServer::reqs({{"net.minecraft", "1.20.1", ""}})}});
        // Neither NeoForge version is flagged as recommended or names a game version it requires,
        // unlike the Forge ones, so a pack has to name the exact version.
        meta->addVersion("net.neoforged", {{"version", "47.1.100"}});
        meta->addVersion("net.neoforged", {{"version", "20.4.80"}});
        // Of the two Fabric loaders the newer one is the recommended one; the older is there for
        // packs that name it outright.
        meta->addVersion("net.fabricmc.fabric-loader", {{"version", "0.15.0"}}, true);
        meta->addVersion("net.fabricmc.fabric-loader", {{"version", "0.14.0"}});
        meta->addVersion("org.quiltmc.quilt-loader", {{"version", "0.20.0"}});
        // Comes after the last addVersion(), so that what is published includes all the versions
        // added above.
        meta->publish();
    }
};
