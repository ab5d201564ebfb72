/*
 * Installs five packs one after another into one instances folder: FTB, Legacy FTB, an FTB app
 * folder, Solder and ATLauncher. Local fake servers stand in for the web services, and a scripted
 * prompt hands over the files a player would have to fetch by hand. Each block prepares its server
 * or folder, runs the task through the shared staging fixture and expects success. Only then does
 * a second instance list read the folder from disk, and components, pack details, files and the
 * requests each server received are compared. The order of the blocks matters, because the current
 * application changes after the FTB install.
 */
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "modplatform/ATLFakes.h"
#include "modplatform/LegacyFTBFakes.h"
#include "modplatform/PackInstallChecks.h"
#include "modplatform/PlatformFakes.h"
#include "modplatform/TechnicFakes.h"
#include "support/FakeMetaServer.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/GlobalSettingKeys.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "modplatform/atlauncher/ATLPackInstallTask.h"
#include "modplatform/ftb/FTBFlameResolverStep.h"
#include "modplatform/ftb/FTBPackInstallTask.h"
#include "modplatform/import_ftb/PackHelpers.h"
#include "modplatform/import_ftb/PackInstallTask.h"
#include "modplatform/legacy_ftb/PackInstallTask.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/technic/SolderPackInstallTask.h"
#include "net/HttpMetaCache.h"

using PackInstallChecks::Outcome;
using TechnicFakes::zipBytes;

namespace {

// Lower-case hex, the form in which the digest is put into the fakes' replies and expected again
// in the prompt.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

}  // namespace

// Every installer into one instances folder, each against its own fake; the list is loaded
// again afterwards, as at the next start, and each instance is read back from it.
class PackInstallersEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void everyInstallerIntoOneFolder()
    {
        // The game environment first: the platform fakes' application (with the CurseForge key)
        // takes its place for the FTB install only.
        GameTestEnvironment env;
        // These cache bases must exist before the installers run; each ties a name to a folder
        // below the environment's own path, so no download lands in a real cache.
        env.cache()->addBase("FTBPacks", env.path("cache/FTBPacks"));
        env.cache()->addBase("ATLauncherPacks", env.path("cache/ATLauncherPacks"));
        env.cache()->addBase("general", env.path("cache/general"));
        PlatformFakes::Services services;
        QVERIFY(services.listening());
        // Registered on the platform fakes' application, because that is the current one while the
        // FTB install runs.
        services.app.settings()->registerSetting(GlobalSettingKeys::FallbackMRBlockedMods, false);

        // The servers must be listening before their addresses are put into the environment
        // variables below.
        FakeWebService ftb, legacy, solderServer, atlServer;
        QVERIFY(ftb.start() && legacy.start() && solderServer.start() && atlServer.start());
        // The ending of each address matters, since the request paths continue from it:
        // "/v1/modpacks/public" leads to "/v1/modpacks/public/modpack/23/99", while the legacy
        // address ends in a slash and leads to "/modpacks/MyPack/1_2_5/MyPack.zip".
        qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (ftb.baseUrl() + "/v1/modpacks/public").toUtf8());
        qputenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL", (legacy.baseUrl() + "/").toUtf8());
        FakeAtlServer atl(atlServer);
        qputenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", atl.base().toUtf8());
        // Makes Config take up the three variables, so it has to follow the last qputenv.
        Config::reloadOverrides();
        // Runs on an early return from a failed check too. The step factory and the prompt
        // handlers are global, and the handlers refer to locals of this test, so they must not
        // stay set. Objects waiting for deleteLater are deleted here, while the environment and
        // the servers declared above still exist.
        const auto restore = qScopeGuard([] {
            FTB::PackInstallTask::setCurseForgeStepFactory({});
            PackFilePrompts::setHandlers({});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const char *name : { "TORVELLAHOLD_FTB_API_BASE_URL", "TORVELLAHOLD_LEGACY_FTB_BASE_URL",
                                      "TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL" })
                qunsetenv(name);
            // Reloaded only after the variables are gone; otherwise Config would keep the
            // addresses of servers that are about to stop.
            Config::reloadOverrides();
        });

        const QString instancesDir = env.path("instances");
        InstanceStagingFixture staging(instancesDir, TestInstances::makeGlobalSettings(env.path("global.cfg")));
        const QString downloads = env.path("Downloads");

        // The prompt for withheld and blocked files: supplies what lies in the downloads folder.
        QStringList asked;
        PackFilePrompts::Handlers handlers;
        // One handler serves both installers that ask. It records the title with the hash
        // algorithm, then a line for each file, so the check at the end sees what was asked and in
        // which order.
        handlers.supplyBlockedFiles = [&](QObject *, const QString &title, const QString &, QList<BlockedMod> &files,
                                          const QString &algorithm) {
            asked << title + " (" + algorithm + ")";
            for (BlockedMod &file : files) {
                asked << file.name + " " + file.websiteUrl + " " + file.hash;
                const QString local = FS::PathCombine(downloads, file.name);
                // A file that is not in the downloads folder stays unmatched. The name alone
                // decides here; the contents are written below so that they agree with the
                // announced hashes.
                if (QFileInfo::exists(local)) {
                    file.matched = true;
                    file.localPath = local;
                }
            }
            // With this answer both asking installers go on to finish.
            return true;
        };
        PackFilePrompts::setHandlers(handlers);

        // FTB: one free file from FTB, one CurseForge file withheld and supplied by the player.
        {
            const QByteArray free = "free bytes";
            ftb.route("GET", "/files/free.jar", FakeReply::text(free));
            // The loader entry of the manifest; it comes back at the end as the component
            // "net.minecraftforge=47.2.0".
            const QJsonArray forge{ QJsonObject{
                { "id", 2 }, { "type", "modloader" }, { "name", "forge" }, { "version", "47.2.0" }, { "updated", 1 } } };
            ftb.route("GET", PlatformFakes::ftbManifestPath,
                      FakeReply::json(QJsonDocument(PlatformFakes::ftbManifest(
                          { PlatformFakes::ftbFile("mods", "free.jar", ftb.baseUrl() + "/files/free.jar", sha1(free)),
                            PlatformFakes::ftbFile("mods", "withheld.jar", "", "", 20, 200) },
                          forge))));
            // The manifest gives "withheld.jar" neither an address nor a hash, only the project 20
            // and the file 200. The hash that the prompt shows for it comes from this reply.
            services.curseForge.route("POST", "/v1/mods/files", FakeReply::json(QJsonDocument(QJsonObject{ { "data", QJsonArray{
                PlatformFakes::flameFile(20, 200, "withheld.jar", "2024-01-01T00:00:00Z", { "1.20.1" }, sha1("by hand"), {}) } } })));
            // "held" becomes part of the page the player is sent to:
            // ".../mc-mods/held/download/200".
            services.curseForge.route("POST", "/v1/mods", FakeReply::json(QJsonDocument(QJsonObject{ { "data", QJsonArray{
                PlatformFakes::flameModProject(20, "held") } } })));
            // Must lie there before the task runs, as the prompt looks for it just once. The bytes
            // are those whose SHA-1 the CurseForge reply gives.
            QVERIFY(TestFiles::write(FS::PathCombine(downloads, "withheld.jar"), "by hand"));

            // The CurseForge step reaches the installer through this factory, so it has to be set
            // before the task runs.
            FTB::PackInstallTask::setCurseForgeStepFactory([] { return std::make_unique<FTB::FlameResolverStep>(); });
            // Takes the network of the platform fakes, whereas the Legacy FTB and Solder tasks
            // below use that of the game environment.
            auto *task = new FTB::PackInstallTask(PlatformFakes::ftbPack(), "3.1.0", nullptr, FTB::PackInstallTask::Interactive,
                                                  &services.network);
            // Name and version together give "Torvella Base 3.1.0", by which the instance is found
            // again after the reload.
            task->setName(InstanceName("Torvella Base", "3.1.0"));
            const Outcome outcome = PackInstallChecks::runWrapped(staging, task);
            // The reason is compared before the state, so a failed install shows its message
            // instead of just a different state.
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }
        // From here the game environment is the current application again. The ATLauncher install
        // relies on it: its metadata address is set on env.
        ApplicationServices::setInstance(&env);

        // Legacy FTB: a zip naming Forge in its pack.json.
        {
            LegacyFTB::Modpack pack;
            // Two versions are in play: "1.2.5" is the pack's own, "1.6.4" the Minecraft it runs
            // on. The first chooses the download, the second becomes the Minecraft component.
            pack.name = pack.dir = "MyPack";
            pack.file = "MyPack.zip";
            pack.mcVersion = "1.6.4";
            pack.oldVersions = { "1.2.5" };
            pack.currentVersion = "1.2.5";
            const QByteArray packJson = QJsonDocument(QJsonObject{ { "libraries", QJsonArray{
                QJsonObject{ { "name", "net.minecraftforge:minecraftforge:9.11.1.965" } } } } }).toJson();
            // The "minecraft" folder of the archive ends up as the game folder. Its pack.json is
            // read for the loader and is not among the files expected there afterwards.
            LegacyFTBFakes::serveZip(legacy, pack, "1.2.5",
                                     zipBytes({ { "minecraft/config/legacy.cfg", "legacy" }, { "minecraft/pack.json", packJson } }));
            auto *task = new LegacyFTB::PackInstallTask(env.network(), pack, "1.2.5");
            task->setName(InstanceName(pack.name, "1.2.5"));
            const Outcome outcome = PackInstallChecks::runWrapped(staging, task);
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }

        // An FTB app folder, imported from the disk.
        {
            const QString folder = env.path("ftbapp/instances/skies");
            // The playing time is cut to whole thousands: 5999 is read back as "5", where rounding
            // would give 6. The loader text "forge-47.2.0" is taken apart into the Forge component
            // and its version.
            const QJsonObject instanceJson{ { "uuid", "0b7e5c3a" },  { "id", 96 },               { "versionId", 6101 },
                                            { "name", "FTB Skies" }, { "version", "1.4.2" },      { "mcVersion", "1.20.1" },
                                            { "totalPlayTime", 5999 }, { "modLoader", "forge-47.2.0" } };
            QVERIFY(TestFiles::write(FS::PathCombine(folder, "instance.json"), QJsonDocument(instanceJson).toJson()));
            QVERIFY(TestFiles::write(FS::PathCombine(folder, "mods/skies.jar"), "skies"));
            // Name and version for the new instance come from the folder's instance.json, not from
            // the folder name "skies".
            const auto pack = FTBImportAPP::parseDirectory(folder);
            QCOMPARE(pack.path, folder);
            auto *task = new FTBImportAPP::PackInstallTask(pack);
            task->setName(InstanceName(pack.name, pack.version));
            const Outcome outcome = PackInstallChecks::runWrapped(staging, task);
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }

        // Solder: a build of a mods archive and a modpack.jar naming Forge.
        TechnicFakes::Solder solder(solderServer);
        {
            // A jar inside an archive: these bytes are packed once more below as
            // "bin/modpack.jar". The four numbers join to the Forge version 10.13.4.1614.
            const QByteArray modpackJar = zipBytes({ { "forgeversion.properties", "forge.major.number=10\nforge.minor.number=13\n"
                                                                                  "forge.revision.number=4\nforge.build.number=1614\n" } });
            // Two separate archives, which the final check names as archivePath(0) and
            // archivePath(1); both are unpacked into the same game folder.
            solder.serveBuild("tekkit", "1.0.5", "1.7.10",
                              { { zipBytes({ { "mods/tekkit.jar", "tekkit" } }) }, { zipBytes({ { "bin/modpack.jar", modpackJar } }) } });
            auto *task = new Technic::SolderPackInstallTask(env.network(), solder.apiUrl(), "tekkit", "1.0.5", "1.7.10");
            task->setName(InstanceName("Tekkit", "1.0.5"));
            const Outcome outcome = PackInstallChecks::runWrapped(staging, task);
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }

        // ATLauncher: a plain mod, two optional ones of which one is chosen, Forge and a blocked mod.
        ScriptedAtlUser user;
        {
            // The metadata shares the server with ATLauncher; the paths keep them apart, "/v1/"
            // for metadata and "/atl/" for the pack.
            FakeMetaServer meta(atlServer);
            meta.addVersion("net.minecraft", { { "version", "1.12.2" }, { "mainClass", "net.minecraft.client.main.Main" } }, true);
            // Forge requires exactly the Minecraft version added above, which is also the one the
            // pack names.
            meta.addVersion("net.minecraftforge", { { "version", "14.23.5.2855" },
                                                    { "requires", FakeMetaServer::reqs({ { "net.minecraft", "1.12.2", "" } }) } }, true);
            meta.publish();
            // The address must be set before the task starts, since the installer loads the
            // Minecraft and Forge versions from it.
            env.set("MetaURLOverride", atlServer.baseUrl() + "/v1/");
            const QString page = "https://www.example.com/mod/page";
            // Five entries with different fates: JEI is installed, one of the two optional mods is
            // chosen, the Forge entry turns into a component, and the blocked one has only a web
            // page for an address, so it goes to the prompt with its MD5.
            const QJsonArray mods{
                atl.serverMod("JEI", "jei.jar", "mods", "jei bytes"),
                atl.serverMod("Optional A", "opt-a.jar", "mods", "a", { { "optional", true } }),
                atl.serverMod("Optional B", "opt-b.jar", "mods", "b", { { "optional", true } }),
                atl.serverMod("Minecraft Forge", "forge-installer.jar", "jar", "forge", { { "version", "14.23.5.2855" } }),
                QJsonObject{ { "name", "Blocked" }, { "version", "1" }, { "url", page }, { "file", "blocked.jar" },
                             { "md5", FakeAtlServer::md5("blocked") }, { "download", "browser" }, { "type", "mods" }, { "client", true } },
            };
            // The pack is published under "MyPack2", which is "My Pack 2!" without its spaces and
            // punctuation. With noConfigs set, no configs archive appears among the requests
            // expected at the end.
            atl.publish("MyPack2", "1.0",
                        QJsonObject{ { "version", "1.0" }, { "minecraft", "1.12.2" }, { "noConfigs", true }, { "mods", mods } });
            // Same bytes as the MD5 in the blocked entry was made from.
            QVERIFY(TestFiles::write(FS::PathCombine(downloads, "blocked.jar"), "blocked"));
            user.chooseAllOptional = false;
            // Only "Optional A" is picked, so "opt-b.jar" must be neither requested nor installed.
            user.optionalAnswer = QList<QString>{ "Optional A" };
            // The task calls back into user, which is declared outside this block because its
            // record of offers is checked after the reload.
            auto *task = new ATLauncher::PackInstallTask(&user, "My Pack 2!", "1.0", ATLauncher::InstallMode::NewInstall);
            task->setName(InstanceName("My Pack 2!", "1.0"));
            const Outcome outcome = PackInstallChecks::runWrapped(staging, task);
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }

        // The next start: a list of its own reads the folder again.
        QCOMPARE(staging.staged(), QStringList());
        // A second list with settings built anew from the same file, so the checks below see what
        // is on the disk and not what the first list holds in memory.
        InstanceStagingFixture reloaded(instancesDir, TestInstances::makeGlobalSettings(env.path("global.cfg")));
        QCOMPARE(reloaded.list().rowCount(), 5);
        QMap<QString, BaseInstance *> byName;
        // The folder name serves as the instance's id, so a folder that the list did not load
        // shows up here by name.
        for (const QString &id : PackInstallChecks::instanceFolders(instancesDir)) {
            BaseInstance *instance = reloaded.list().getInstanceById(id);
            QVERIFY2(instance, qPrintable(id));
            byName.insert(instance->name(), instance);
        }
        // QMap returns its keys sorted, hence the order here: "My Pack 2!" comes before "MyPack"
        // because a space sorts before a letter. Two instances of the same name would leave one
        // key too few.
        QCOMPARE(byName.keys(), QStringList({ "FTB Skies 1.4.2", "My Pack 2! 1.0", "MyPack 1.2.5", "Tekkit 1.0.5", "Torvella Base 3.1.0" }));
        // The order is type, pack id, pack name, version id, version name; the lists compared
        // below follow it.
        const auto managed = [](BaseInstance *i) {
            return QStringList{ i->getManagedPackType(), i->getManagedPackID(), i->getManagedPackName(),
                                i->getManagedPackVersionID(), i->getManagedPackVersionName() };
        };
        // The folder is passed in because it differs: ".minecraft" for the FTB instance,
        // "minecraft" for the other four.
        const auto game = [](BaseInstance *i, const QString &folder) { return FS::PathCombine(i->instanceRoot(), folder); };

        // Expected of the Legacy FTB, app folder and Solder instances, which record no managed
        // pack.
        const QStringList unmanaged{ "", "", "", "", "" };

        // FTB: the free file from FTB, the withheld one copied from the player's downloads.
        BaseInstance *ftbInstance = byName.value("Torvella Base 3.1.0");
        QCOMPARE(PackInstallChecks::components(ftbInstance->instanceRoot()),
                 QStringList({ "*net.minecraft=1.20.1", "net.minecraftforge=47.2.0" }));
        // 23 and 99 are the ids in the manifest request "/modpack/23/99"; the version the player
        // sees is "3.1.0".
        QCOMPARE(managed(ftbInstance), QStringList({ "ftb", "23", "Torvella Base", "99", "3.1.0" }));
        QCOMPARE(PackInstallChecks::filesBelow(game(ftbInstance, ".minecraft")), QStringList({ "mods/free.jar", "mods/withheld.jar" }));
        QCOMPARE(TestFiles::read(game(ftbInstance, ".minecraft/mods/free.jar")), QByteArray("free bytes"));
        QCOMPARE(TestFiles::read(game(ftbInstance, ".minecraft/mods/withheld.jar")), QByteArray("by hand"));

        BaseInstance *legacyInstance = byName.value("MyPack 1.2.5");
        QCOMPARE(PackInstallChecks::components(legacyInstance->instanceRoot()),
                 QStringList({ "*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965" }));
        QCOMPARE(managed(legacyInstance), unmanaged);
        // Exact list, so a pack.json left behind would be noticed.
        QCOMPARE(PackInstallChecks::filesBelow(game(legacyInstance, "minecraft")), QStringList{ "config/legacy.cfg" });
        QCOMPARE(TestFiles::read(game(legacyInstance, "minecraft/config/legacy.cfg")), QByteArray("legacy"));

        BaseInstance *appInstance = byName.value("FTB Skies 1.4.2");
        // Here Forge carries the star as well, whereas in the other four instances only Minecraft
        // has it.
        QCOMPARE(PackInstallChecks::components(appInstance->instanceRoot()),
                 QStringList({ "*net.minecraft=1.20.1", "*net.minecraftforge=47.2.0" }));
        QCOMPARE(managed(appInstance), unmanaged);
        // The app's own instance.json is copied along with the mods.
        QCOMPARE(PackInstallChecks::filesBelow(game(appInstance, "minecraft")), QStringList({ "instance.json", "mods/skies.jar" }));
        QCOMPARE(TestFiles::read(game(appInstance, "minecraft/mods/skies.jar")), QByteArray("skies"));
        QCOMPARE(PackInstallChecks::setting(appInstance->instanceRoot(), "totalTimePlayed"), QString("5"));

        // Solder: the archives unpacked into the game folder, the modpack.jar also a jar mod.
        BaseInstance *solderInstance = byName.value("Tekkit 1.0.5");
        // The "jarmod" entry stands for modpack.jar, placed between Minecraft and Forge.
        QCOMPARE(PackInstallChecks::components(solderInstance->instanceRoot()),
                 QStringList({ "*net.minecraft=1.7.10", "jarmod", "net.minecraftforge=10.13.4.1614" }));
        QCOMPARE(managed(solderInstance), unmanaged);
        QCOMPARE(PackInstallChecks::filesBelow(game(solderInstance, "minecraft")), QStringList({ "bin/modpack.jar", "mods/tekkit.jar" }));
        QCOMPARE(TestFiles::read(game(solderInstance, "minecraft/mods/tekkit.jar")), QByteArray("tekkit"));
        // The jar mod must hold the same bytes as the copy in the game folder, so the jar is used
        // in both places unchanged.
        QCOMPARE(PackInstallChecks::jarMods(solderInstance->instanceRoot()),
                 QList<QByteArray>{ TestFiles::read(game(solderInstance, "minecraft/bin/modpack.jar")) });
        QCOMPARE(PackInstallChecks::patchCount(solderInstance->instanceRoot()), 1);

        // ATLauncher: Forge a component rather than a file, the unchosen mod left out, the
        // blocked one copied from the downloads.
        BaseInstance *atlInstance = byName.value("My Pack 2! 1.0");
        QCOMPARE(PackInstallChecks::components(atlInstance->instanceRoot()),
                 QStringList({ "*net.minecraft=1.12.2", "net.minecraftforge=14.23.5.2855" }));
        // Id and name differ: "MyPack2" is the name reduced for addresses, "My Pack 2!" the one
        // shown. The version "1.0" serves as both id and name.
        QCOMPARE(managed(atlInstance), QStringList({ "atlauncher", "MyPack2", "My Pack 2!", "1.0", "1.0" }));
        // Neither "opt-b.jar" nor "forge-installer.jar" may appear here.
        QCOMPARE(PackInstallChecks::filesBelow(game(atlInstance, "minecraft")),
                 QStringList({ "mods/blocked.jar", "mods/jei.jar", "mods/opt-a.jar" }));
        QCOMPARE(TestFiles::read(game(atlInstance, "minecraft/mods/jei.jar")), QByteArray("jei bytes"));
        QCOMPARE(TestFiles::read(game(atlInstance, "minecraft/mods/blocked.jar")), QByteArray("blocked"));
        // One offer holding both optional mods, not one question for each.
        QCOMPARE(user.optionalOffers, QList<QStringList>({ { "Optional A", "Optional B" } }));

        // The player was asked once by each installer that had files to be fetched by hand,
        // and the downloads stay where they were.
        QCOMPARE(asked, QStringList({ "Blocked files found (sha1)",
                                      "withheld.jar https://www.curseforge.com/minecraft/mc-mods/held/download/200 " + sha1("by hand"),
                                      "Blocked mods found (md5)",
                                      "blocked.jar https://www.example.com/mod/page " + FakeAtlServer::md5("blocked") }));
        // The files are copied, not moved.
        QCOMPARE(PackInstallChecks::filesBelow(downloads), QStringList({ "blocked.jar", "withheld.jar" }));

        // What each fake was asked, each thing once; nothing for the unchosen mod, the Forge
        // installer's file being fetched only to be checked.
        const auto requested = [](const FakeWebService &server) {
            QStringList out;
            for (const auto &request : server.requests())
                out << QString::fromLatin1(request.method) + " " + request.path;
            out.sort();
            return out;
        };
        QCOMPARE(requested(ftb), QStringList({ "GET /files/free.jar", "GET /v1/modpacks/public/modpack/23/99" }));
        QCOMPARE(requested(services.curseForge), QStringList({ "POST /v1/mods", "POST /v1/mods/files" }));
        // Modrinth is asked for the withheld file by its hash. No route is set for this in the
        // test, and the file still comes from the prompt.
        QCOMPARE(requested(services.modrinth), QStringList({ "POST /v2/version_files" }));
        QVERIFY(services.modrinth.requests().first().body.contains(sha1("by hand").toLatin1()));
        // The file id goes out as the text "200", although the manifest holds it as a number.
        QCOMPARE(PlatformFakes::bodyOf(services.curseForge.requests("POST", "/v1/mods/files").first())
                     .object().value("fileIds").toArray().toVariantList(),
                 QVariantList{ "200" });
        // In the address the dots of the version become underscores: "1.2.5" is asked for as
        // "1_2_5".
        QCOMPARE(requested(legacy), QStringList({ "GET /modpacks/MyPack/1_2_5/MyPack.zip" }));
        QCOMPARE(requested(solderServer), QStringList({ "GET " + solder.buildPath("tekkit", "1.0.5"), "GET " + solder.archivePath(0),
                                                     "GET " + solder.archivePath(1) }));
        // The metadata index is followed by an index and one version file for each of the two
        // components. "blocked.jar" and "opt-b.jar" are missing because nothing may ask the server
        // for them.
        QCOMPARE(requested(atlServer),
                 QStringList({ "GET /atl/mods/forge-installer.jar", "GET /atl/mods/jei.jar", "GET /atl/mods/opt-a.jar",
                               "GET " + FakeAtlServer::versionPath("MyPack2", "1.0") + "Configs.json", "GET /v1/index.json",
                               "GET /v1/net.minecraft/1.12.2.json", "GET /v1/net.minecraft/index.json",
                               "GET /v1/net.minecraftforge/14.23.5.2855.json", "GET /v1/net.minecraftforge/index.json" }));
    }
};

// Starts the test with a GUI application object where Qt's GUI modules are linked, unlike
// QTEST_GUILESS_MAIN, which gives only a core application.
QTEST_MAIN(PackInstallersEndToEndTest)
#include "tst_PackInstallersEndToEnd.moc"
