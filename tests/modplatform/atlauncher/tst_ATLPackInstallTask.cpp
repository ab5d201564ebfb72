#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "instances/GameLikeInstance.h"
#include "modplatform/ATLFakes.h"
#include "modplatform/PackInstallChecks.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "game/ComponentUpdateTask.h"
#include "versions/LaunchProfile.h"
#include "versions/Library.h"
#include "game/PackProfile.h"
#include "versions/OneSixVersionFormat.h"
#include "versions/ProblemContainer.h"
#include "versions/VersionFile.h"
#include "instances/InstanceList.h"
#include "modplatform/atlauncher/ATLPackInstallTask.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "net/NetJob.h"

using ATLauncher::InstallMode;

namespace {

const QString liteLoaderMd5 = QStringLiteral("1420785ecbfed5aff4a586c5c9dd97eb");

QByteArray zip(const ZipFixture::Entries &entries)
{
    QList<ZipFixture::RawEntry> raw;
    for (const auto &[name, data] : entries)
        raw.append({ name, data });
    return ZipFixture::handMadeZip(raw);
}

QJsonValue json(const QByteArray &text)
{
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

}  // namespace

class ATLPackInstallTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<FakeAtlServer> atl;
    std::unique_ptr<FakeMetaServer> meta;
    std::unique_ptr<InstanceStagingFixture> staging;
    std::shared_ptr<SettingsObject> global;
    std::unique_ptr<ScriptedAtlUser> user;
    QByteArray previousBase;
    QStringList statuses;
    QStringList warnings;
    QJsonObject pack;
    QByteArray configsZip;

    QString instancesDir() const { return env->path("instances"); }

    void publishMeta()
    {
        meta->addVersion("net.minecraft",
                         { { "version", "1.12.2" },
                           { "name", "Minecraft" },
                           { "mainClass", "net.minecraft.client.main.Main" },
                           { "libraries", json(R"([{"name": "com.google.guava:guava:17.0"},
                                                  {"name": "org.apache.commons:commons-lang3:3.5"}])") } },
                         true);
        const auto forge = [this](const char *version, const char *game, const char *time, bool recommended) {
            meta->addVersion("net.minecraftforge",
                             { { "version", version },
                               { "name", "Forge" },
                               { "releaseTime", time },
                               { "mainClass", "net.minecraft.launchwrapper.Launch" },
                               { "+tweakers", QJsonArray { "net.minecraftforge.fml.common.launcher.FMLTweaker" } },
                               { "libraries", json(R"([{"name": "net.minecraftforge:forge:1.12.2"},
                                                      {"name": "com.google.guava:guava:25.0"}])") },
                               { "requires", FakeMetaServer::reqs({ { "net.minecraft", game, "" } }) } },
                             recommended);
        };
        forge("14.23.5.2860", "1.12.2", "2023-03-01T00:00:00+00:00", false);
        forge("14.23.5.2855", "1.12.2", "2023-02-01T00:00:00+00:00", true);
        forge("14.23.0.2486", "1.12.1", "2023-04-01T00:00:00+00:00", true);
        meta->addVersion("net.fabricmc.fabric-loader",
                         { { "version", "0.15.0" },
                           { "releaseTime", "2023-05-01T00:00:00+00:00" },
                           { "requires", FakeMetaServer::reqs({ { "net.fabricmc.intermediary", "", "" } }) } });
        meta->addVersion("net.fabricmc.fabric-loader", { { "version", "0.14.0" }, { "releaseTime", "2023-01-01T00:00:00+00:00" } });
        meta->addVersion("com.hestovar.liteloader",
                         { { "version", "1.12.2-SNAPSHOT" },
                           { "+tweakers", QJsonArray { "com.mumfrey.liteloader.launch.LiteLoaderTweaker" } } });
        meta->publish();
    }

    QJsonObject modEntry(const QString &name, const QString &file, const QString &type, const QByteArray &content,
                         const QByteArray &extra = "{}")
    {
        return atl->serverMod(name, file, type, content, json(extra).toObject());
    }

    // The pack of most tests: configs, a mod of every kind the installer routes differently,
    // optional and server-side mods, libraries and launch additions.
    void buildPack()
    {
        configsZip = zip({ { "config/pack.cfg", "a=1" }, { "options.txt", "lang:en_us" } });
        QJsonArray mods {
            modEntry("JEI", "jei.jar", "mods", "jei bytes"),
            modEntry("Optional A", "opt-a.jar", "mods", "a", R"({"optional": true})"),
            modEntry("Optional B", "opt-b.jar", "mods", "b", R"({"optional": true})"),
            modEntry("Server Only", "server.jar", "mods", "s", R"({"client": false})"),
            modEntry("Minecraft Forge", "forge-installer.jar", "jar", "forge", R"({"version": "14.23.5.2855"})"),
            modEntry("Jar Mod", "jarmod.jar", "jar", "jar mod bytes"),
            modEntry("Textures", "tex.zip", "resourcepackextract", zip({ { "pack.mcmeta", "{}" }, { "assets/x.png", "png" } })),
            modEntry("Core", "core.zip", "decomp", zip({ { "inner/core.jar", "core bytes" }, { "other.jar", "no" } }),
                     R"({"decompType": "coremods", "decompFile": "inner/core.jar"})"),
            modEntry("Extractor", "bundle.zip", "extract", zip({ { "payload/extracted.jar", "payload" }, { "other/skip.jar", "no" } }),
                     R"({"extractTo": "mods", "extractFolder": "%s%payload"})"),
            modEntry("Dep", "dep.jar", "depandency", "dep"),
            modEntry("Village", "village.jar", "millenaire", "v"),
        };
        QJsonObject direct { { "name", "Direct" }, { "version", "2" },  { "url", server->baseUrl() + "/direct/d.jar" },
                             { "file", "direct.jar" }, { "md5", FakeAtlServer::md5("direct") }, { "download", "direct" },
                             { "type", "mods" },      { "client", true } };
        server->route("GET", "/direct/d.jar", FakeReply::text("direct"));
        mods.append(direct);
        QJsonObject unchecked = modEntry("Unchecked", "unchecked.jar", "mods", "u");
        unchecked.remove("md5");
        mods.append(unchecked);

        atl->serve("libraries/lwjgl-2.9.4.jar", "lwjgl");
        const QJsonArray libraries {
            QJsonObject { { "url", "libraries/guava-17.0.jar" }, { "file", "guava-17.0.jar" }, { "md5", FakeAtlServer::md5("g") }, { "download", "server" } },
            QJsonObject { { "url", "libraries/lwjgl-2.9.4.jar" }, { "file", "lwjgl-2.9.4.jar" }, { "server", "org/lwjgl/lwjgl/2.9.4/lwjgl-2.9.4.jar" },
                          { "md5", FakeAtlServer::md5("lwjgl") }, { "download", "server" } },
            QJsonObject { { "url", "libraries/liteloader.jar" }, { "file", "liteloader.jar" }, { "md5", liteLoaderMd5 }, { "download", "browser" } },
        };

        pack = { { "version", "1.0" },
                 { "minecraft", "1.12.2" },
                 { "messages", QJsonObject { { "install", "Welcome" }, { "update", "Updated" } } },
                 { "configs", QJsonObject { { "filesize", int(configsZip.size()) }, { "sha1", FakeAtlServer::sha1(configsZip) } } },
                 { "mainClass", QJsonObject { { "mainClass", "net.minecraft.launchwrapper.Launch" } } },
                 { "extraArguments", QJsonObject { { "arguments", "--tweakClass=com.mumfrey.liteloader.launch.LiteLoaderTweaker "
                                                                  "--tweakClass net.minecraftforge.fml.common.launcher.FMLTweaker "
                                                                  "--tweakClass optifine.OptiFineTweaker" } } },
                 { "libraries", libraries },
                 { "mods", mods } };
    }

    void publish(const QString &safeName = QStringLiteral("MyPack2"), const QString &version = QStringLiteral("1.0"))
    {
        atl->publish(safeName, version, pack, configsZip);
    }

    struct Outcome {
        Task::State state = Task::State::Inactive;
        QString reason;
    };

    // Runs the install inside the registry's staging wrapper. `prepare` gets the staging folder
    // before the start; `whileRunning` gets the running wrapper.
    Outcome install(InstallMode mode = InstallMode::NewInstall, const QString &packName = QStringLiteral("My Pack 2!"),
                    const QString &version = QStringLiteral("1.0"), const std::function<void(const QString &)> &prepare = {},
                    const std::function<void(Task &)> &whileRunning = {})
    {
        auto *task = new ATLauncher::PackInstallTask(user.get(), packName, version, mode);
        task->setName(InstanceName(packName, version));
        task->setIconKey(QStringLiteral("atl-icon"));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        if (prepare)
            prepare(task->stagingFolder());
        statuses.clear();
        connect(wrapper.get(), &Task::status, this, [this](const QString &text) {
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        });
        InstanceStagingFixture::run(*wrapper, 60000, whileRunning);
        warnings = wrapper->warnings();
        return { wrapper->getState(), wrapper->failReason() };
    }

    QStringList instanceFolders() const { return PackInstallChecks::instanceFolders(instancesDir()); }
    QString onlyInstance() const { return PackInstallChecks::onlyInstance(instancesDir()); }

    void verifyNothingLeft()
    {
        QCOMPARE(instanceFolders(), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }

    // The components; pack components show as "atl" and jar mods as "jarmod", since their
    // uids are random.
    static QStringList components(const QString &root)
    {
        static const QRegularExpression atlUid(
            "^org\\.ostrevo\\.atlauncher\\.[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
        return PackInstallChecks::components(root, [](const QString &uid) {
            if (atlUid.match(uid).hasMatch())
                return QStringLiteral("atl");
            return uid.startsWith("custom.jarmod.") ? QStringLiteral("jarmod") : uid;
        });
    }

    // The version files in the instance's patches folder, by the name they carry.
    static QMap<QString, QJsonObject> patches(const QString &root)
    {
        QMap<QString, QJsonObject> out;
        QDirIterator it(FS::PathCombine(root, "patches"), { "*.json" }, QDir::Files);
        while (it.hasNext()) {
            const auto object = QJsonDocument::fromJson(TestFiles::read(it.next())).object();
            out.insert(object.value("name").toString(), object);
        }
        return out;
    }

    // Every file below `folder`, relative to it.
    static QStringList filesBelow(const QString &folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }

    // Files named "escaped*" anywhere in the test's data folder.
    QStringList escapedFiles() const { return PackInstallChecks::filesNamed(env->path(), "escaped*"); }

    // Replaces the pack's mods by `mods`.
    void setMods(const QJsonArray &mods) { pack["mods"] = mods; }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        env->cache()->addBase("ATLauncherPacks", env->path("cache/ATLauncherPacks"));
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        atl = std::make_unique<FakeAtlServer>(*server);
        meta = std::make_unique<FakeMetaServer>(*server);
        publishMeta();
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        previousBase = qgetenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL");
        qputenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", atl->base().toUtf8());
        Config::reloadOverrides();
        global = TestInstances::makeGlobalSettings(env->path("global.cfg"));
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), global);
        user = std::make_unique<ScriptedAtlUser>();
        user->chooseAllOptional = false;
        user->optionalAnswer = QList<QString> { "Optional A" };
        buildPack();
    }

    void cleanup()
    {
        PackFilePrompts::setHandlers({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        meta.reset();
        atl.reset();
        env.reset();
        server.reset();
        if (previousBase.isNull())
            qunsetenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL");
        else
            qputenv("TORVELLAHOLD_ATL_DOWNLOAD_BASE_URL", previousBase);
        Config::reloadOverrides();
    }

    void newInstallMakesTheInstance()
    {
        publish();
        const auto outcome = install();
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(statuses, QStringList({ "Downloading configs...", "Extracting configs...", "Selecting optional mods...",
                                         "Downloading mods...", "Extracting mods...", "Installing modpack" }));
        QCOMPARE(user->messages, QStringList { "Welcome" });
        QCOMPARE(user->optionalOffers, QList<QStringList>({ { "Optional A", "Optional B" } }));
        QVERIFY2(warnings.join("\n").contains("unchecked.jar"), qPrintable(warnings.join("\n")));
        QCOMPARE(staging->staged(), QStringList());

        const QString root = onlyInstance();
        QVERIFY(!root.isEmpty());
        const QString game = FS::PathCombine(root, "minecraft");
        QCOMPARE(filesBelow(game), QStringList({ "config/pack.cfg", "coremods/inner/core.jar", "jarmods/jarmod.jar",
                                                 "mods/1.12.2/dep.jar", "mods/direct.jar", "mods/extracted.jar",
                                                 "mods/jei.jar", "mods/opt-a.jar", "mods/unchecked.jar", "options.txt",
                                                 "resourcepacks/extracted/assets/x.png",
                                                 "resourcepacks/extracted/pack.mcmeta" }));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/jei.jar")), QByteArray("jei bytes"));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "coremods/inner/core.jar")), QByteArray("core bytes"));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "config/pack.cfg")), QByteArray("a=1"));

        QCOMPARE(components(root), QStringList({ "atl", "*net.minecraft=1.12.2", "com.hestovar.liteloader=1.12.2-SNAPSHOT",
                                                 "net.minecraftforge=14.23.5.2855", "jarmod", "atl" }));
        const auto patchFiles = patches(root);
        QCOMPARE(patchFiles.keys(), QStringList({ "My Pack 2! 1.0", "My Pack 2! 1.0 (libraries)", "jarmod (jar mod)" }));
        // The game's own guava covers the pack's; LiteLoader became a component.
        const auto libraries = patchFiles.value("My Pack 2! 1.0 (libraries)").value("libraries").toArray();
        QCOMPARE(libraries.size(), 1);
        const auto lwjgl = libraries.at(0).toObject();
        QCOMPARE(lwjgl.value("name").toString(), QString("org.lwjgl:lwjgl:2.9.4"));
        QCOMPARE(lwjgl.value("KVL-absoluteUrl").toString(), atl->base() + "libraries/lwjgl-2.9.4.jar");
        QCOMPARE(lwjgl.value("downloads").toObject().value("artifact").toObject().value("md5").toString(),
                 FakeAtlServer::md5("lwjgl"));
        // Forge's main class and tweaker and LiteLoader's tweaker are known; OptiFine's is not.
        const auto packPatch = patchFiles.value("My Pack 2! 1.0");
        QVERIFY(!packPatch.contains("mainClass"));
        QCOMPARE(packPatch.value("+tweakers").toArray(), QJsonArray { "optifine.OptiFineTweaker" });
        const QStringList jarMods = QDir(FS::PathCombine(root, "jarmods")).entryList(QDir::Files);
        QCOMPARE(jarMods.size(), 1);
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "jarmods", jarMods.first())), QByteArray("jar mod bytes"));

        const QString cfg = FS::PathCombine(root, "instance.cfg");
        QCOMPARE(TestInstances::storedValue(cfg, "name").toString(), QString("My Pack 2! 1.0"));
        QCOMPARE(TestInstances::storedValue(cfg, "iconKey").toString(), QString("atl-icon"));
        QCOMPARE(TestInstances::storedValue(cfg, "InstanceType").toString(), QString("OneSix"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPack").toString(), QString("true"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackType").toString(), QString("atlauncher"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackID").toString(), QString("MyPack2"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackName").toString(), QString("My Pack 2!"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackVersionID").toString(), QString("1.0"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackVersionName").toString(), QString("1.0"));

        // Each file once; nothing for the unchosen, the server-side and the unsupported mod.
        const QString versionPath = FakeAtlServer::versionPath("MyPack2", "1.0");
        QCOMPARE(server->requests("GET", versionPath + "Configs.json").size(), 1);
        QCOMPARE(server->requests("GET", versionPath + "Configs.zip").size(), 1);
        for (const char *file : { "jei.jar", "opt-a.jar", "forge-installer.jar", "jarmod.jar", "tex.zip", "core.zip",
                                  "bundle.zip", "dep.jar", "unchecked.jar" })
            QVERIFY2(atl->requests(QStringLiteral("mods/") + file) == 1, file);
        for (const char *file : { "opt-b.jar", "server.jar", "village.jar" })
            QVERIFY2(atl->requests(QStringLiteral("mods/") + file) == 0, file);
        QCOMPARE(server->requests("GET", "/direct/d.jar").size(), 1);
        QCOMPARE(atl->requests("libraries/lwjgl-2.9.4.jar"), 0);
        // Mods are cached as "<base>-<md5>.<suffix>".
        QVERIFY(QFileInfo::exists(env->path("cache/ATLauncherPacks/jei-" + FakeAtlServer::md5("jei bytes") + ".jar")));
        QVERIFY(QFileInfo::exists(env->path("cache/ATLauncherPacks/unchecked-.jar")));
        QVERIFY(QFileInfo::exists(env->path("cache/ATLauncherPacks/Configs/MyPack2/1.0.zip")));

        staging->list().loadList();
        auto *instance = staging->list().getInstanceById(QFileInfo(root).fileName());
        QVERIFY(instance);
        QCOMPARE(instance->getManagedPackType(), QString("atlauncher"));
        QCOMPARE(instance->getManagedPackID(), QString("MyPack2"));
    }

    // The committed components resolve against the meta-data server into one launch profile
    // that carries the pack's library, tweak class and jar mod.
    void theComponentsResolve()
    {
        publish();
        QCOMPARE(install().state, Task::State::Succeeded);
        QString error;
        const auto launch = PackInstallChecks::resolvedProfile(onlyInstance(), error);
        QCOMPARE(error, QString());
        QVERIFY(launch);
        QCOMPARE(launch->getMainClass(), QString("net.minecraft.launchwrapper.Launch"));
        QVERIFY2(launch->getTweakers().contains("optifine.OptiFineTweaker"), qPrintable(launch->getTweakers().join(", ")));
        QVERIFY(launch->getTweakers().contains("com.mumfrey.liteloader.launch.LiteLoaderTweaker"));
        const QStringList libraries = PackInstallChecks::libraryNames(*launch);
        QVERIFY2(libraries.contains("org.lwjgl:lwjgl:2.9.4"), qPrintable(libraries.join(", ")));
        QCOMPARE(launch->getJarMods().size(), 1);
    }

    // The library's MD5 travels in its download record and is checked whenever it is fetched.
    void libraryDigestIsCheckedAtFetch_data()
    {
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("right bytes") << QByteArray("lwjgl") << true;
        QTest::newRow("other bytes") << QByteArray("lwjgm") << false;
    }

    void libraryDigestIsCheckedAtFetch()
    {
        QFETCH(QByteArray, served);
        QFETCH(bool, fetched);
        publish();
        QCOMPARE(install().state, Task::State::Succeeded);
        const auto patchFiles = patches(onlyInstance());
        server->clearRoutes();
        atl->serve("libraries/lwjgl-2.9.4.jar", served);

        ProblemContainer problems;
        const auto library = OneSixVersionFormat::libraryFromJson(
            problems, patchFiles.value("My Pack 2! 1.0 (libraries)").value("libraries").toArray().at(0).toObject(), "patch");
        QStringList missing;
        const auto downloads = library->getDownloads(RuntimeContext { "64", "amd64", "linux" }, env->cache(), missing, QString());
        QCOMPARE(downloads.size(), 1);
        auto job = NetJob::Ptr(new NetJob("libraries", env->network()));
        job->setAskRetry(false);
        for (const auto &download : downloads)
            job->addNetAction(download);
        QCOMPARE(runTask(job), fetched);
        QCOMPARE(atl->requests("libraries/lwjgl-2.9.4.jar") > 0, true);
    }

    // Unpacking comes before single files, so a copied file replaces an unpacked one of the
    // same path, and an older file at a copy destination goes.
    void laterPassesWin()
    {
        setMods({ modEntry("JEI", "jei.jar", "mods", "copied"),
                  modEntry("Bundle", "bundle.zip", "extract", zip({ { "jei.jar", "unpacked" }, { "other.jar", "o" } }),
                           R"({"extractTo": "mods"})"),
                  modEntry("Core", "core.zip", "decomp", zip({ { "other.jar", "decomp" } }),
                           R"({"decompType": "mods", "decompFile": "other.jar"})"),
                  modEntry("Root", "root.zip", "extract", zip({ { "rootfile.txt", "r" } }), R"({"extractTo": "root"})"),
                  modEntry("Old textures", "tp.zip", "texturepackextract", zip({ { "pack.txt", "t" } })) });
        pack["noConfigs"] = true;
        publish();
        QCOMPARE(install().reason, QString());
        const QString game = FS::PathCombine(onlyInstance(), "minecraft");
        QCOMPARE(TestFiles::read(game + "/mods/jei.jar"), QByteArray("copied"));
        QCOMPARE(TestFiles::read(game + "/mods/other.jar"), QByteArray("decomp"));
        // A type without a folder of its own unpacks into the game folder itself.
        QCOMPARE(filesBelow(game), QStringList({ "mods/jei.jar", "mods/other.jar", "rootfile.txt", "texturepacks/extracted/pack.txt" }));
    }

    // The install reports its stages on the GUI thread; unpacking and copying run elsewhere.
    void fileWorkRunsOffTheGuiThread()
    {
        static QMutex mutex;
        static QStringList lines;
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("launcher.modplatform.atlauncher.debug=true"));
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            if (QByteArray(context.category) == "launcher.modplatform.atlauncher" && text.startsWith("PackInstallTask::")) {
                QMutexLocker lock(&mutex);
                lines << text;
            }
        });
        publish();
        QStringList details;
        const auto outcome = install(InstallMode::NewInstall, "My Pack 2!", "1.0", {}, [&](Task &wrapper) {
            connect(&wrapper, &Task::details, this, [&details](const QString &text) { details << text; });
        });
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);

        QMap<QString, QString> threads;
        for (const QString &line : std::as_const(lines))
            threads.insert(line.section(' ', 0, 0), line.section(' ', 1));
        QVERIFY2(threads.contains("PackInstallTask::extractMods:"), qPrintable(lines.join("\n")));
        const QString gui = threads.value("PackInstallTask::executeTask:");
        QVERIFY(!gui.isEmpty());
        QCOMPARE(threads.value("PackInstallTask::install:"), gui);
        QCOMPARE(threads.value("PackInstallTask::onModsExtracted:"), gui);
        QVERIFY(threads.value("PackInstallTask::extractMods:") != gui);
        QVERIFY2(details.contains(QStringLiteral("10 out of 10 complete")), qPrintable(details.join(", ")));
    }

    void detectLibrary_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("coordinate");
        QTest::newRow("maven path") << "org/lwjgl/lwjgl/2.9.4/lwjgl-2.9.4.jar" << "x.jar" << "org.lwjgl:lwjgl:2.9.4";
        QTest::newRow("three parts") << "lwjgl/2.9.4/lwjgl-2.9.4.jar" << "x.jar" << "lwjgl:lwjgl:2.9.4";
        QTest::newRow("two parts fall back to the file") << "lwjgl/lwjgl.jar" << "guava-21.0.jar" << "com.google.guava:guava:21.0";
        QTest::newRow("guava") << "" << "guava-17.0.jar" << "com.google.guava:guava:17.0";
        QTest::newRow("commons-lang3 split at the last dash") << "" << "commons-lang3-3.5.jar" << "org.apache.commons:commons-lang3:3.5";
        QTest::newRow("other name") << "" << "lwjgl-2.9.4.jar" << "org.ostrevo.atlauncher:feed:1";
        QTest::newRow("no dash") << "" << "liteloader.jar" << "org.ostrevo.atlauncher:feed:1";
        QTest::newRow("Guava in capitals") << "" << "Guava-17.0.jar" << "org.ostrevo.atlauncher:feed:1";
    }

    void detectLibrary()
    {
        ATLauncher::VersionLibrary library;
        QFETCH(QString, server);
        QFETCH(QString, file);
        library.server = server;
        library.file = file;
        library.md5 = "feed";
        QTEST(ATLauncher::PackInstallTask::detectLibrary(library), "coordinate");
    }

    void modTypeFolders_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("folder");
        QTest::newRow("jar") << int(ATLauncher::ModType::Jar) << "jarmods";
        QTest::newRow("forge") << int(ATLauncher::ModType::Forge) << "jarmods";
        QTest::newRow("dependency") << int(ATLauncher::ModType::Dependency) << "mods/1.7.10";
        QTest::newRow("ic2lib") << int(ATLauncher::ModType::Ic2Lib) << "mods/ic2";
        QTest::newRow("flan") << int(ATLauncher::ModType::Flan) << "Flan";
        QTest::newRow("shaderpack") << int(ATLauncher::ModType::ShaderPack) << "shaderpacks";
        QTest::newRow("root") << int(ATLauncher::ModType::Root) << "";
        QTest::newRow("millenaire") << int(ATLauncher::ModType::Millenaire) << "";
        QTest::newRow("unknown") << int(ATLauncher::ModType::Unknown) << "<none>";
    }

    void modTypeFolders()
    {
        QFETCH(int, type);
        const auto folder = ATLauncher::PackInstallTask::modTypeFolder(ATLauncher::ModType(type), "1.7.10");
        QTEST(folder.value_or("<none>"), "folder");
    }

    // Each row changes the pack (a member of the description set as JSON text, or a whole mod
    // list) and names the reason the install fails with. Nothing may be left behind.
    void failures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("reason");

        QTest::newRow("reader rejects") << "minecraft" << QByteArray("-")
                                        << "Could not understand pack manifest:\n'minecraft's parent does not contain 'minecraft'";
        QTest::newRow("unknown download type") << "mods" << QByteArray(R"([{"name": "T", "version": "1", "url": "x", "file": "t.jar",
            "download": "torrent", "type": "mods", "client": true}])") << "Unknown download type: torrent";
        QTest::newRow("unknown mod type") << "mods" << QByteArray(R"([{"name": "T", "version": "1", "url": "mods/t.jar",
            "file": "t.jar", "download": "server", "type": "weird", "client": true}])") << "Unknown mod type: weird";
        QTest::newRow("direct over plain http") << "mods" << QByteArray("[{\"name\": \"T\", \"version\": \"1\", \"url\": \"http://files.example.invalid/t.jar\", \"file\": \"t.jar\", \"download\": \"direct\", \"type\": \"mods\", \"client\": true}]")
                                                << "The pack gives an address for t.jar that is not safe to download from.";
        QTest::newRow("direct with credentials") << "mods" << QByteArray("[{\"name\": \"T\", \"version\": \"1\", \"url\": \"https://user:pw@files.example.invalid/t.jar\", \"file\": \"t.jar\", \"download\": \"direct\", \"type\": \"mods\", \"client\": true}]")
                                                 << "The pack gives an address for t.jar that is not safe to download from.";
        QTest::newRow("direct not an address") << "mods" << QByteArray(R"([{"name": "T", "version": "1", "url": "t.jar",
            "file": "t.jar", "download": "direct", "type": "mods", "client": true}])")
                                               << "The pack gives an address for t.jar that is not safe to download from.";
        QTest::newRow("browser library") << "libraries" << QByteArray(R"([{"url": "l.jar", "file": "l.jar", "md5": "00",
            "download": "browser"}])") << "Unknown or unsupported download type: browser";
        QTest::newRow("insecure library") << "libraries" << QByteArray("[{\"url\": \"ftp://example.com/l.jar\", \"file\": \"l.jar\", \"md5\": \"00\", \"download\": \"direct\"}]") << "The pack gives an address for l.jar that is not safe to download from.";
        QTest::newRow("unknown loader") << "loader" << QByteArray(R"({"type": "quilt", "metadata": {}})") << "Unknown loader type: quilt";
        QTest::newRow("loader without version") << "loader" << QByteArray(R"({"type": "forge", "metadata": {}})")
                                                << "No loader version set for modpack!";
        QTest::newRow("no forge for the game") << "loader" << QByteArray(R"({"type": "forge", "metadata": {"recommended": true}})")
                                               << "<minecraft 1.7.10>";
        QTest::newRow("configs digest, last byte") << "configs" << QByteArray("<sha1 last byte>") << "<any>";
        QTest::newRow("configs not a zip") << "configs" << QByteArray("<not a zip>") << "Failed to extract the pack's configs...";
        QTest::newRow("mod digest, last byte") << "mods" << QByteArray("<md5 last byte>") << "<any>";
        // A checksum that names no digest stops the install before anything is downloaded.
        const QString unreadable = "Could not understand pack manifest:\nThe checksum \"%1\" of %2 is not a whole %3 digest.";
        QTest::newRow("configs digest empty") << "configs" << QByteArray("<sha1 >") << unreadable.arg("", "Configs.zip", "SHA-1");
        QTest::newRow("configs digest -") << "configs" << QByteArray("<sha1 ->") << unreadable.arg("-", "Configs.zip", "SHA-1");
        QTest::newRow("configs digest one digit short") << "configs" << QByteArray("<sha1 short>") << "<unreadable sha1>";
        QTest::newRow("mod digest empty") << "mods" << QByteArray("<md5 >") << unreadable.arg("", "jei.jar", "MD5");
        QTest::newRow("mod digest -") << "mods" << QByteArray("<md5 ->") << unreadable.arg("-", "jei.jar", "MD5");
        QTest::newRow("mod digest one digit short") << "mods" << QByteArray("<md5 short>") << "<unreadable md5>";
        QTest::newRow("mod missing on the server") << "mods" << QByteArray("<404>") << "<any>";
        QTest::newRow("broken extract archive") << "mods" << QByteArray("<broken zip>") << "Failed to extract mods...";
        QTest::newRow("missing decomp entry") << "mods" << QByteArray("<missing entry>") << "Failed to extract mods...";
        QTest::newRow("unknown extractTo") << "mods" << QByteArray("<extractTo weird>") << "Failed to extract mods...";
        QTest::newRow("description not JSON") << "" << QByteArray("<not json>") << "<manifest>";
    }

    void failures()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, reason);
        QString safeName = "MyPack2";
        if (value == "<sha1 last byte>") {
            QString sha = FakeAtlServer::sha1(configsZip);
            sha.back() = sha.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            pack["configs"] = QJsonObject { { "filesize", 1 }, { "sha1", sha } };
        } else if (value == "<not a zip>") {
            configsZip = "this is no archive";
            pack["configs"] = QJsonObject { { "filesize", 1 }, { "sha1", FakeAtlServer::sha1(configsZip) } };
        } else if (value == "<md5 last byte>") {
            QJsonObject entry = modEntry("JEI", "jei.jar", "mods", "jei bytes");
            QString md5 = entry.value("md5").toString();
            md5.back() = md5.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            entry["md5"] = md5;
            setMods({ entry });
        } else if (value.startsWith("<sha1 ")) {
            QString sha = value.mid(6).chopped(1) == "short" ? FakeAtlServer::sha1(configsZip).left(39) : QString::fromLatin1(value.mid(6).chopped(1));
            pack["configs"] = QJsonObject { { "filesize", 1 }, { "sha1", sha } };
            if (reason == "<unreadable sha1>")
                reason = "Could not understand pack manifest:\nThe checksum \"" + sha + "\" of Configs.zip is not a whole SHA-1 digest.";
        } else if (value.startsWith("<md5 ")) {
            QJsonObject entry = modEntry("JEI", "jei.jar", "mods", "jei bytes");
            QString md5 = value.mid(5).chopped(1) == "short" ? entry.value("md5").toString().left(31) : QString::fromLatin1(value.mid(5).chopped(1));
            entry["md5"] = md5;
            setMods({ entry });
            if (reason == "<unreadable md5>")
                reason = "Could not understand pack manifest:\nThe checksum \"" + md5 + "\" of jei.jar is not a whole MD5 digest.";
        } else if (value == "<404>") {
            QJsonObject entry = modEntry("JEI", "jei.jar", "mods", "jei bytes");
            entry["url"] = "mods/gone.jar";
            setMods({ entry });
        } else if (value == "<broken zip>") {
            setMods({ modEntry("Textures", "tex.zip", "texturepackextract", "no zip at all") });
        } else if (value == "<missing entry>") {
            setMods({ modEntry("Core", "core.zip", "decomp", zip({ { "a.jar", "a" } }),
                               R"({"decompType": "mods", "decompFile": "b.jar"})") });
        } else if (value == "<extractTo weird>") {
            setMods({ modEntry("X", "x.zip", "extract", zip({ { "a.jar", "a" } }), R"({"extractTo": "weird"})") });
        } else if (value == "<not json>") {
            server->route("GET", FakeAtlServer::versionPath(safeName, "1.0") + "Configs.json", FakeReply::text("{ not json"));
        } else if (value == "-") {
            pack.remove(key);
        } else {
            pack[key] = json(value);
        }
        if (reason == "<minecraft 1.7.10>") {
            pack["minecraft"] = "1.7.10";
            reason = "Failed to find version for forge loader";
        }
        if (value != "<not json>")
            publish(safeName);

        const auto outcome = install();
        QCOMPARE(outcome.state, Task::State::Failed);
        if (reason == "<manifest>")
            QVERIFY2(outcome.reason.startsWith("Could not understand pack manifest:\n"), qPrintable(outcome.reason));
        else if (reason != "<any>")
            QCOMPARE(outcome.reason, reason);
        QVERIFY(!outcome.reason.isEmpty());
        if (outcome.reason.contains("is not a whole")) {
            const QString description = FakeAtlServer::versionPath(safeName, "1.0") + "Configs.json";
            QCOMPARE(server->requestCount(), 1);
            QCOMPARE(server->requests("GET", description).size(), 1);
        }
        verifyNothingLeft();
    }

    void descriptionRequestFails()
    {
        const auto outcome = install();
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY(!outcome.reason.isEmpty());
        QCOMPARE(server->requests("GET", FakeAtlServer::versionPath("MyPack2", "1.0") + "Configs.json").size(), 1);
        verifyNothingLeft();
    }

    void unsupportedInstallMode()
    {
        publish();
        const auto outcome = install(InstallMode(7));
        QCOMPARE(outcome.reason, QString("Unsupported installation mode"));
        verifyNothingLeft();
    }

    // Names and folders from the pack that would leave their place. Each row is one mod (or
    // the configs archive); nothing may be written outside the staging folder.
    void hostileNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fails");

        QTest::newRow("configs: ..") << "configs" << "../../escaped.cfg" << true;
        QTest::newRow("configs: absolute") << "configs" << "/tmp/escaped.cfg" << false;
        QTest::newRow("configs: link out") << "configs" << "<link>mods/escaped.cfg" << true;
        QTest::newRow("extractFolder: up two") << "extractFolder" << "..%s%..%s%" << true;
        QTest::newRow("extractFolder: sibling prefix") << "extractFolder" << "..%s%mods-x" << true;
        QTest::newRow("extractFolder: absolute") << "extractFolder" << "%s%%s%tmp" << true;
        QTest::newRow("extractFolder: inside") << "extractFolder" << "%s%payload%s%..%s%payload" << false;
        QTest::newRow("extractFolder: link out") << "extractFolder" << "<link>payload" << true;
        QTest::newRow("extract entry: ..") << "extractEntry" << "../../escaped.jar" << true;
        QTest::newRow("decompFile: ..") << "decompFile" << "../../escaped.jar" << true;
        QTest::newRow("decompFile: one up") << "decompFile" << "../escaped.jar" << true;
        QTest::newRow("decompFile: absolute") << "decompFile" << "/escaped.jar" << true;
        QTest::newRow("decompFile: backslash") << "decompFile" << "..\\..\\escaped.jar" << true;
        QTest::newRow("decompFile: empty") << "decompFile" << "" << true;
        QTest::newRow("decompFile: link out") << "decompFile" << "<link>escaped.jar" << true;
        QTest::newRow("file: ..") << "file" << "../../../escaped.jar" << true;
        QTest::newRow("file: sibling prefix") << "file" << "../../minecraft-x/escaped.jar" << true;
        QTest::newRow("file: absolute") << "file" << "/escaped.jar" << false;
        QTest::newRow("file: backslash") << "file" << "..\\..\\escaped.jar" << false;
        QTest::newRow("file: link out") << "file" << "<link>escaped.jar" << true;
    }

    void hostileNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, fails);
        const bool link = name.startsWith("<link>");
        name.remove("<link>");
        const QString outside = env->path("outside");
        QDir().mkpath(outside);

        QString entryName = name;
        QString folderName = "%s%payload";
        if (kind == "configs") {
            configsZip = zip({ { name, "escaped" } });
            pack["configs"] = QJsonObject { { "filesize", 1 }, { "sha1", FakeAtlServer::sha1(configsZip) } };
            setMods({});
        } else if (kind == "extractFolder" || kind == "extractEntry") {
            folderName = kind == "extractFolder" ? name : QString();
            const QString entry = kind == "extractEntry" ? name : QStringLiteral("payload/escaped.jar");
            setMods({ modEntry("X", "x.zip", "extract", zip({ { entry, "escaped" } }),
                               QJsonDocument(QJsonObject { { "extractTo", "mods" }, { "extractFolder", folderName } }).toJson()) });
        } else if (kind == "decompFile") {
            setMods({ modEntry("X", "x.zip", "decomp", zip({ { name, "escaped" } }),
                               QJsonDocument(QJsonObject { { "decompType", "mods" }, { "decompFile", name } }).toJson()) });
        } else {
            setMods({ modEntry("X", "x.jar", "mods", "escaped") });
            QJsonArray mods = pack["mods"].toArray();
            QJsonObject mod = mods.at(0).toObject();
            mod["file"] = name;
            mods[0] = mod;
            setMods(mods);
        }
        publish();

        const auto outcome = install(InstallMode::NewInstall, "My Pack 2!", "1.0", [&](const QString &stagingFolder) {
            if (!link)
                return;
            const QString game = FS::PathCombine(stagingFolder, "minecraft");
            QDir().mkpath(game);
            // The pack's folder is a link out of the game folder, as an earlier archive could leave.
            QVERIFY(QFile::link(outside, FS::PathCombine(game, "mods")));
        });
        if (fails) {
            QCOMPARE(outcome.state, Task::State::Failed);
            if (kind != "configs")
                QCOMPARE(outcome.reason, QString("Failed to extract mods..."));
            verifyNothingLeft();
        } else {
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }
        // Whatever was written stays in the committed instance or the download cache.
        for (const QString &file : escapedFiles())
            QVERIFY2((file.startsWith(instancesDir() + "/") && !file.contains("/.tmp/")) || file.startsWith(env->path("cache/")),
                     qPrintable(file));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void abortAnswersByStage_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<bool>("aborts");
        QTest::newRow("description request") << "description" << false;
        QTest::newRow("configs batch") << "configs" << true;
        QTest::newRow("mod batch") << "mods" << true;
        QTest::newRow("extraction") << "extraction" << false;
    }

    void abortAnswersByStage()
    {
        QFETCH(QString, stage);
        QFETCH(bool, aborts);
        const QString versionPath = FakeAtlServer::versionPath("MyPack2", "1.0");
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        if (stage == "description") {
            FakeReply slow = FakeReply::json(QJsonDocument(pack));
            slow.delayMs = 1000;
            server->route("GET", versionPath + "Configs.json", slow);
            server->route("GET", versionPath + "Configs.zip", FakeReply::text(configsZip));
        } else if (stage == "configs") {
            atl->publish("MyPack2", "1.0", pack);
            server->route("GET", versionPath + "Configs.zip", silent);
        } else if (stage == "mods") {
            const QJsonObject slowMod = modEntry("Slow", "slow.jar", "mods", "slow");
            server->clearRoutes();
            publishMeta();
            atl->serve("mods/slow.jar", "slow", silent);
            setMods({ slowMod });
            publish();
        } else {
            publish();
        }

        bool answer = !aborts;
        bool tried = false;
        const auto outcome = install(InstallMode::NewInstall, "My Pack 2!", "1.0", {}, [&](Task &wrapper) {
            if (stage == "description")
                QTRY_COMPARE(server->requests("GET", versionPath + "Configs.json").size(), 1);
            else if (stage == "configs")
                QTRY_COMPARE(server->requests("GET", versionPath + "Configs.zip").size(), 1);
            else if (stage == "mods")
                QTRY_COMPARE(atl->requests("mods/slow.jar"), 1);
            else
                QTRY_VERIFY(statuses.contains("Extracting mods...") || wrapper.isFinished());
            tried = true;
            answer = wrapper.abort();
        });
        QVERIFY(tried);
        QCOMPARE(answer, aborts);
        if (aborts) {
            QCOMPARE(outcome.state, Task::State::AbortedByUser);
            verifyNothingLeft();
        } else {
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }
    }

    void optionalModsCancelled()
    {
        user->optionalAnswer.reset();
        publish();
        const auto outcome = install();
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        QCOMPARE(atl->requests("mods/jei.jar"), 0);
        verifyNothingLeft();
    }

    void noOptionalModsNoQuestion()
    {
        setMods({ modEntry("JEI", "jei.jar", "mods", "jei bytes") });
        pack["noConfigs"] = true;
        publish();
        QCOMPARE(install().state, Task::State::Succeeded);
        QVERIFY(user->optionalOffers.isEmpty());
        QCOMPARE(server->requests("GET", FakeAtlServer::versionPath("MyPack2", "1.0") + "Configs.zip").size(), 0);
        QCOMPARE(filesBelow(FS::PathCombine(onlyInstance(), "minecraft")), QStringList { "mods/jei.jar" });
    }

    // A game folder as an earlier version of the pack left it.
    static QStringList preparedGameFiles()
    {
        return { "bin/old.bin", "config/NEI.cfg", "config/a/b/gone.cfg", "config/other.cfg", "config/weird.cfg",
                 "configs/old.cfg", "mods/PortalGunSounds.pak", "mods/VoxelMods/v.dat", "mods/old.jar",
                 "mods/rei_minimap/r.dat", "mods/rei_minimap_extra/s.dat", "mods/sub/PortalGunSounds.pak",
                 "options.txt", "servers.dat" };
    }

    void updateModesClearThePacksFolders_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("message");
        QTest::newRow("new install keeps everything") << int(InstallMode::NewInstall) << preparedGameFiles() << "Welcome";
        const QStringList kept { "config/NEI.cfg", "config/other.cfg", "mods/PortalGunSounds.pak", "mods/VoxelMods/v.dat",
                                 "mods/rei_minimap/r.dat", "mods/rei_minimap_extra/s.dat", "options.txt", "servers.dat" };
        QTest::newRow("upgrade") << int(InstallMode::Upgrade) << kept << "Updated";
        QTest::newRow("reinstall") << int(InstallMode::Reinstall) << kept << "Updated";
    }

    void updateModesClearThePacksFolders()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, left);
        QFETCH(QString, message);
        setMods({});
        pack["noConfigs"] = true;
        pack["deletes"] = QJsonObject {
            { "files", QJsonArray { QJsonObject { { "base", "root" }, { "target", "..%s%outside.txt" } },
                                    QJsonObject { { "base", "elsewhere" }, { "target", "config%s%weird.cfg" } } } },
            { "folders", QJsonArray { QJsonObject { { "base", "config" }, { "target", "a%s%b" } },
                                      QJsonObject { { "base", "root" }, { "target", "..%s%..%s%" } } } },
        };
        publish();
        const QStringList prepared = preparedGameFiles();
        const QString neighbour = FS::PathCombine(staging->stagingDir(), "neighbour.txt");
        // The registry stages in a fresh folder: fill it as an instance being updated would be.
        const auto outcome = install(InstallMode(mode), "My Pack 2!", "1.0", [&](const QString &stagingFolder) {
            for (const QString &file : prepared)
                QVERIFY(TestFiles::write(FS::PathCombine(stagingFolder, "minecraft", file)));
            QVERIFY(TestFiles::write(FS::PathCombine(stagingFolder, "outside.txt")));
            QVERIFY(TestFiles::write(neighbour));
        });
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(user->messages, QStringList { message });
        const QString root = onlyInstance();
        QCOMPARE(filesBelow(FS::PathCombine(root, "minecraft")), left);
        // Paths that climb out of the game folder delete nothing.
        QVERIFY(QFileInfo::exists(FS::PathCombine(root, "outside.txt")));
        QVERIFY(QFileInfo::exists(neighbour));
    }

    QJsonObject browserMod(const QString &name, const QString &file, const QByteArray &content, const QString &url)
    {
        return { { "name", name },        { "version", "1" },   { "url", url },      { "file", file },
                 { "md5", FakeAtlServer::md5(content) }, { "download", "browser" }, { "type", "mods" }, { "client", true } };
    }

    // Two files on one page: the player's answers are matched to the files by their place in
    // the list, and the files are copied, not moved.
    void blockedModsArePlacedByPosition()
    {
        const QString page = "https://www.example.com/mod/page";
        setMods({ browserMod("First", "first.jar", "first", page), browserMod("Second", "second.jar", "second", page),
                  browserMod("Third", "third.jar", "third", page) });
        pack["noConfigs"] = true;
        publish();
        const QString downloads = env->path("Downloads");
        QVERIFY(TestFiles::write(downloads + "/first.jar", "first"));
        QVERIFY(TestFiles::write(downloads + "/second.jar", "second"));
        QStringList asked;
        PackFilePrompts::Handlers handlers;
        handlers.supplyBlockedFiles = [&](QObject *, const QString &title, const QString &, QList<BlockedMod> &files,
                                          const QString &algorithm) {
            asked << title << algorithm;
            for (const auto &file : files)
                asked << file.name + " " + file.websiteUrl + " " + file.hash;
            files[0].matched = true;
            files[0].localPath = downloads + "/first.jar";
            files[1].matched = true;
            files[1].localPath = downloads + "/second.jar";
            return true;
        };
        PackFilePrompts::setHandlers(handlers);

        const auto outcome = install();
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(asked, QStringList({ "Blocked mods found", "md5", "first.jar " + page + " " + FakeAtlServer::md5("first"),
                                      "second.jar " + page + " " + FakeAtlServer::md5("second"),
                                      "third.jar " + page + " " + FakeAtlServer::md5("third") }));
        const QString game = FS::PathCombine(onlyInstance(), "minecraft");
        QCOMPARE(filesBelow(game), QStringList({ "mods/first.jar", "mods/second.jar" }));
        QCOMPARE(TestFiles::read(game + "/mods/second.jar"), QByteArray("second"));
        QVERIFY(QFileInfo::exists(downloads + "/first.jar"));
        QCOMPARE(server->requestCount() > 0, true);
        for (const auto &request : server->requests())
            QVERIFY2(!request.path.contains("first") && !request.path.contains("page"), qPrintable(request.path));
    }

    void blockedModsRefused_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no handler") << "none" << "https://www.example.com/m" << false << "Unknown download type: browser";
        QTest::newRow("rejected") << "reject" << "https://www.example.com/m" << true << "Unknown download type: browser";
        QTest::newRow("other file, last byte") << "wrong" << "https://www.example.com/m" << true
                                               << "The file given for blocked.jar is not the one the pack names.";
        QTest::newRow("script link") << "accept" << "javascript:alert(1)" << false
                                     << "The pack gives no usable web page to fetch blocked.jar from.";
        QTest::newRow("file link") << "accept" << "file:///etc/passwd" << false
                                   << "The pack gives no usable web page to fetch blocked.jar from.";
    }

    void blockedModsRefused()
    {
        QFETCH(QString, answer);
        QFETCH(QString, url);
        QFETCH(QString, reason);
        setMods({ browserMod("Blocked", "blocked.jar", "blocked", url) });
        pack["noConfigs"] = true;
        publish();
        const QString local = env->path("Downloads/blocked.jar");
        QVERIFY(TestFiles::write(local, answer == "wrong" ? "blockee" : "blocked"));
        bool asked = false;
        if (answer != "none") {
            PackFilePrompts::Handlers handlers;
            handlers.supplyBlockedFiles = [&](QObject *, const QString &, const QString &, QList<BlockedMod> &files,
                                              const QString &) {
                asked = true;
                files[0].matched = true;
                files[0].localPath = local;
                return answer != "reject";
            };
            PackFilePrompts::setHandlers(handlers);
        }
        const auto outcome = install();
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, reason);
        QTEST(asked, "asked");
        verifyNothingLeft();
    }

    // The loader record decides where the loader's version comes from.
    void loaderVersions_data()
    {
        QTest::addColumn<QByteArray>("loader");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("question");

        QTest::newRow("forge recommended") << QByteArray(R"({"type": "forge", "metadata": {"recommended": true}})") << ""
                                           << "net.minecraftforge=14.23.5.2855" << "";
        QTest::newRow("forge latest for the game") << QByteArray(R"({"type": "forge", "metadata": {"latest": true}})") << ""
                                                   << "net.minecraftforge=14.23.5.2860" << "";
        QTest::newRow("fabric latest ignores the game") << QByteArray(R"({"type": "fabric", "metadata": {"latest": true}})") << ""
                                                        << "net.fabricmc.fabric-loader=0.15.0" << "";
        QTest::newRow("fixed version") << QByteArray(R"({"type": "neoforge", "metadata": {"version": "20.4.1"}})") << ""
                                       << "net.neoforged=20.4.1" << "";
        QTest::newRow("chosen") << QByteArray(R"({"type": "forge", "choose": true, "metadata": {}})") << "14.23.5.2860"
                                << "net.minecraftforge=14.23.5.2860" << "net.minecraftforge for 1.12.2";
        QTest::newRow("fabric chosen without game") << QByteArray(R"({"type": "fabric", "choose": true, "metadata": {}})") << "0.14.0"
                                                    << "net.fabricmc.fabric-loader=0.14.0" << "net.fabricmc.fabric-loader for ";
        QTest::newRow("nothing chosen") << QByteArray(R"({"type": "forge", "choose": true, "metadata": {}})") << ""
                                        << "<aborted>" << "net.minecraftforge for 1.12.2";
    }

    void loaderVersions()
    {
        QFETCH(QByteArray, loader);
        QFETCH(QString, component);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        user->versionAnswer = answer;
        setMods({});
        pack.remove("libraries");
        pack.remove("extraArguments");
        pack.remove("mainClass");
        pack["noConfigs"] = true;
        pack["loader"] = json(loader);
        publish();
        const auto outcome = install();
        QCOMPARE(user->versionQuestions, question.isEmpty() ? QStringList() : QStringList { question });
        if (component == "<aborted>") {
            QCOMPARE(outcome.state, Task::State::AbortedByUser);
            verifyNothingLeft();
            return;
        }
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(components(onlyInstance()), QStringList({ "*net.minecraft=1.12.2", component }));
    }

    // What the pack component and the libraries component hold, by the pack's launch additions
    // and libraries.
    void launchAdditions_data()
    {
        QTest::addColumn<QByteArray>("mainClass");
        QTest::addColumn<QByteArray>("arguments");
        QTest::addColumn<QByteArray>("libraries");
        // main class | tweakers | library names; "-": no such component
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("libs");

        QTest::newRow("nothing") << QByteArray("{}") << QByteArray("{}") << QByteArray("[]") << "-" << "-";
        QTest::newRow("own main class") << QByteArray(R"({"mainClass": "my.Main"})") << QByteArray("{}") << QByteArray("[]")
                                        << "my.Main|" << "-";
        QTest::newRow("main class of a missing mod") << QByteArray(R"({"mainClass": "my.Main", "depends": "Nope"})")
                                                     << QByteArray(R"({"arguments": "--tweakClass=a.B", "depends": "JEI"})")
                                                     << QByteArray("[]") << "|a.B" << "-";
        QTest::newRow("arguments of a missing mod") << QByteArray(R"({"mainClass": "my.Main", "depends": "JEI"})")
                                                    << QByteArray(R"({"arguments": "--tweakClass=a.B", "depends": "Nope"})")
                                                    << QByteArray("[]") << "my.Main|" << "-";
        QTest::newRow("both tweak forms, in order") << QByteArray("{}")
                                                    << QByteArray(R"({"arguments": "--tweakClass=a.B --tweakClass c.D --other e.F"})")
                                                    << QByteArray("[]") << "|a.B,c.D" << "-";
        QTest::newRow("the game's main class is no pack main class") << QByteArray(R"({"mainClass": "net.minecraft.client.main.Main"})")
                                                                     << QByteArray("{}") << QByteArray("[]") << "net.minecraft.client.main.Main|" << "-";
        QTest::newRow("covered by an equal version") << QByteArray("{}") << QByteArray("{}")
                                                     << QByteArray(R"([{"url": "g.jar", "file": "guava-17.0.jar", "md5": "0a", "download": "server"}])")
                                                     << "-" << "-";
        // A pack library at least as new as the one the game brings is left to the game's; Forge
        // brings a newer one, and the last match (the game's) decides.
        QTest::newRow("newer than the game's, older than Forge's") << QByteArray("{}") << QByteArray("{}")
                                               << QByteArray(R"([{"url": "g.jar", "file": "guava-21.0.jar", "md5": "0a", "download": "server"}])")
                                               << "-" << "-";
        QTest::newRow("older than the game's") << QByteArray("{}") << QByteArray("{}")
                                               << QByteArray(R"([{"url": "c.jar", "file": "commons-lang3-3.4.jar", "md5": "0a", "download": "server"}])")
                                               << "-" << "org.apache.commons:commons-lang3:3.4";
        QTest::newRow("two liteloaders, the later wins") << QByteArray("{}") << QByteArray("{}")
                                                         << QByteArray(R"([{"url": "l.jar", "file": "l.jar", "md5": "61179803bcd5fb7790789b790908663d", "download": "browser"},
                                                                          {"url": "l.jar", "file": "l.jar", "md5": "1420785ecbfed5aff4a586c5c9dd97eb", "download": "browser"}])")
                                                         << "-" << "<liteloader>";
    }

    void launchAdditions()
    {
        QFETCH(QByteArray, mainClass);
        QFETCH(QByteArray, arguments);
        QFETCH(QByteArray, libraries);
        QFETCH(QString, pack);
        QFETCH(QString, libs);
        setMods({ modEntry("JEI", "jei.jar", "mods", "jei bytes"),
                  modEntry("Minecraft Forge", "forge-installer.jar", "jar", "forge", R"({"version": "14.23.5.2855"})") });
        this->pack["noConfigs"] = true;
        this->pack["mainClass"] = json(mainClass);
        this->pack["extraArguments"] = json(arguments);
        this->pack["libraries"] = json(libraries);
        publish();
        const auto outcome = install();
        QCOMPARE(outcome.reason, QString());
        const QString root = onlyInstance();
        const auto patchFiles = patches(root);
        const auto packPatch = patchFiles.value("My Pack 2! 1.0");
        if (pack == "-") {
            QVERIFY(!patchFiles.contains("My Pack 2! 1.0"));
        } else {
            QStringList tweakers;
            for (const auto &value : packPatch.value("+tweakers").toArray())
                tweakers << value.toString();
            QCOMPARE(packPatch.value("mainClass").toString() + "|" + tweakers.join(","), pack);
        }
        if (libs == "<liteloader>") {
            QVERIFY(!patchFiles.contains("My Pack 2! 1.0 (libraries)"));
            QVERIFY(components(root).contains("com.hestovar.liteloader=1.12.2-SNAPSHOT"));
        } else if (libs == "-") {
            QVERIFY(!patchFiles.contains("My Pack 2! 1.0 (libraries)"));
        } else {
            QStringList names;
            for (const auto &value : patchFiles.value("My Pack 2! 1.0 (libraries)").value("libraries").toArray())
                names << value.toObject().value("name").toString();
            QCOMPARE(names.join(","), libs);
        }
    }
};

QTEST_GUILESS_MAIN(ATLPackInstallTaskTest)
#include "tst_ATLPackInstallTask.moc"
