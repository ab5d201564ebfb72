#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "LaunchTestInstance.h"
#include "content/ModFolderModel.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "launch/EnsureOfflineLibraries.h"
#include "launch/ExtractNatives.h"
#include "launch/LaunchTask.h"
#include "launch/ReconstructAssets.h"
#include "launch/ModMinecraftJar.h"
#include "launch/ScanModFolders.h"
#include "support/ArchiveContent.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

// The steps that put the game's files in order before the game starts, run inside a launch task
// of a real game instance whose game is a local component.
namespace {

// Looks at the instance in the middle of the launch, after the steps before it.
class Probe final : public LaunchStep {
public:
    Probe(LaunchTask *parent, std::function<void()> look) : LaunchStep(parent), m_look(std::move(look)) {}

protected:
    void executeTask() override
    {
        m_look();
        emitSucceeded();
    }

private:
    std::function<void()> m_look;
};

}  // namespace

class GameFileStepsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<MinecraftInstance> m_instance;

    // The game's main jar is named as the meta-data server names it.
    void makeInstance(QJsonObject game)
    {
        game.insert("mainJar", QJsonObject{{"name", "com.mojang:minecraft:1.20.1:client"}});
        const QString root = m_env->path(QStringLiteral("instances/inst"));
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(m_env->settings(), std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        GameInstanceTests::writeLocalGame(*m_instance, game);
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
    }

    QString mainJar() const { return QDir(QStringLiteral("libraries")).absoluteFilePath(QStringLiteral("com/mojang/minecraft/1.20.1/minecraft-1.20.1-client.jar")); }
    QString builtJar() const { return QDir(m_instance->binRoot()).absoluteFilePath(QStringLiteral("minecraft.jar")); }
    QString jarMod(const QString &name) const { return FS::PathCombine(m_instance->jarModsDir(), name); }
    QString library(const QString &path) const { return QDir(QStringLiteral("libraries")).absoluteFilePath(path); }
    QString nativesFolder() const { return FS::PathCombine(m_instance->instanceRoot(), QStringLiteral("natives")); }

    // Two native libraries, each a jar of natives for this system.
    static QJsonObject withNatives()
    {
        return {{"libraries", QJsonArray{QJsonObject{{"name", "org.example:first:1"}, {"natives", QJsonObject{{"linux", "natives-linux"}}}},
                                         QJsonObject{{"name", "org.example:second:1"}, {"natives", QJsonObject{{"linux", "natives-linux"}}}}}}};
    }
    // Natives are chosen for the Java that runs the game: a 64-bit one on this system.
    void resolveFor64BitJava()
    {
        m_instance->settings()->set(QStringLiteral("JavaArchitecture"), QStringLiteral("64"));
        m_instance->settings()->set(QStringLiteral("JavaRealArchitecture"), QStringLiteral("amd64"));
        m_instance->updateRuntimeContext();
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
        QCOMPARE(m_instance->getNativeJars(), QStringList({firstNatives(), secondNatives()}));
    }
    QString firstNatives() const { return library(QStringLiteral("org/example/first/1/first-1-natives-linux.jar")); }
    QString secondNatives() const { return library(QStringLiteral("org/example/second/1/second-1-natives-linux.jar")); }

    static QJsonObject withJarMods(const QStringList &names)
    {
        QJsonArray mods;
        for (const QString &name : names)
            mods.append(QJsonObject{{"name", name}});
        return {{"+jarMods", mods}};
    }

    // Runs the task to its end; true when it succeeded.
    static bool run(LaunchTask &task)
    {
        QSignalSpy finished(&task, &Task::finished);
        task.start();
        if (finished.isEmpty() && !finished.wait(30000))
            return false;
        return task.wasSuccessful();
    }

private slots:
    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*m_env->settings());
    }
    void cleanup()
    {
        m_instance.reset();
        m_env.reset();
    }

    // The jar mods go over the game jar, the later mod winning; the game starts from the built
    // jar, which is gone once the launch is over.
    void jarModsPatchTheGameJar()
    {
        makeInstance(withJarMods({QStringLiteral("first.jar"), QStringLiteral("second.jar")}));
        QVERIFY(ZipFixture::write(mainJar(), {{"a.class", "game a"}, {"b.class", "game b"}, {"c.class", "game c"}}));
        QVERIFY(ZipFixture::write(jarMod("first.jar"), {{"b.class", "first b"}, {"c.class", "first c"}}));
        QVERIFY(ZipFixture::write(jarMod("second.jar"), {{"c.class", "second c"}, {"d.class", "second d"}}));

        QMap<QString, QByteArray> during;
        QStringList classPath;
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ModMinecraftJar>(task.get()));
        task->appendStep(makeShared<Probe>(task.get(), [&] {
            during = archiveContent(builtJar());
            classPath = m_instance->getClassPath();
        }));
        QVERIFY(run(*task));
        QCOMPARE(during.value("a.class"), QByteArray("game a"));
        QCOMPARE(during.value("b.class"), QByteArray("first b"));
        QCOMPARE(during.value("c.class"), QByteArray("second c"));
        QCOMPARE(during.value("d.class"), QByteArray("second d"));
        QVERIFY2(classPath.contains(builtJar()) && !classPath.contains(mainJar()), qPrintable(classPath.join('\n')));
        QVERIFY(!QFileInfo::exists(builtJar()));
        QCOMPARE(archiveContent(mainJar()).value("c.class"), QByteArray("game c"));
    }

    // Without jar mods nothing is built, and a jar left by an earlier launch goes at the end.
    void noJarModsBuildsNothing()
    {
        makeInstance({});
        bool binMade = true;
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ModMinecraftJar>(task.get()));
        task->appendStep(makeShared<Probe>(task.get(), [&] { binMade = QFileInfo::exists(m_instance->binRoot()); }));
        QVERIFY(run(*task));
        QVERIFY(!binMade);

        QVERIFY(TestFiles::write(builtJar(), "left from an earlier launch"));
        auto again = LaunchTask::create(m_instance.get());
        again->appendStep(makeShared<ModMinecraftJar>(again.get()));
        QVERIFY(run(*again));
        QVERIFY(!QFileInfo::exists(builtJar()));
    }

    void jarBuildFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");  // %1 is the built jar's path
        QTest::newRow("bin is a file") << "bin file" << "Couldn't create the bin folder for Minecraft.jar";
        QTest::newRow("stale jar cannot go") << "stale folder" << "Couldn't remove stale jar file: %1";
        QTest::newRow("game jar missing") << "no game jar" << "Failed to create the custom Minecraft jar file.";
        QTest::newRow("jar mod missing") << "no jar mod" << "Failed to create the custom Minecraft jar file.";
        QTest::newRow("game jar broken") << "broken game jar" << "Failed to create the custom Minecraft jar file.";
    }
    void jarBuildFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        makeInstance(withJarMods({QStringLiteral("mod.jar")}));
        if (failure != QLatin1String("no game jar"))
            QVERIFY(ZipFixture::write(mainJar(), {{"a.class", "game a"}}));
        if (failure != QLatin1String("no jar mod"))
            QVERIFY(ZipFixture::write(jarMod("mod.jar"), {{"b.class", "mod b"}}));
        if (failure == QLatin1String("bin file"))
            QVERIFY(TestFiles::write(m_instance->binRoot(), "not a folder"));
        if (failure == QLatin1String("stale folder"))
            QVERIFY(TestFiles::write(FS::PathCombine(builtJar(), QStringLiteral("inside")), "x"));
        if (failure == QLatin1String("broken game jar"))
            QVERIFY(TestFiles::write(mainJar(), "PK\x03\x04 cut short"));

        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ModMinecraftJar>(task.get()));
        QVERIFY(!run(*task));
        QCOMPARE(task->failReason(), reason.arg(builtJar()));
        // No half-built jar stays behind for the game to pick up later.
        QVERIFY(failure == QLatin1String("stale folder") || !QFileInfo(builtJar()).isFile());
    }

    // Every entry of every native jar lands in the natives folder, the later jar winning; on this
    // system natives are ".so" files, and ".jnilib" entries keep their names. The folder goes
    // when the launch is over.
    void nativesExtracted()
    {
        makeInstance(withNatives());
        resolveFor64BitJava();
        m_instance->settings()->set(QStringLiteral("JavaVersion"), QStringLiteral("17.0.1"));
        QVERIFY(ZipFixture::write(firstNatives(), {{"liblwjgl.so", "first"}, {"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                                                   {"sub/libinner.so", "inner"}}));
        QVERIFY(ZipFixture::write(secondNatives(), {{"liblwjgl.so", "second"}, {"libold.jnilib", "old"}}));
        QStringList during;
        QByteArray lwjgl;
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ExtractNatives>(task.get()));
        task->appendStep(makeShared<Probe>(task.get(), [&] {
            QDirIterator it(nativesFolder(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                during << QDir(nativesFolder()).relativeFilePath(it.next());
            during.sort();
            lwjgl = TestFiles::read(FS::PathCombine(nativesFolder(), QStringLiteral("liblwjgl.so")));
        }));
        QVERIFY(run(*task));
        QCOMPARE(during, QStringList({"META-INF/MANIFEST.MF", "liblwjgl.so", "libold.jnilib", "sub/libinner.so"}));
        QCOMPARE(lwjgl, QByteArray("second"));
        QVERIFY(!QFileInfo::exists(nativesFolder()));
    }

    // A native jar entry may not reach outside the natives folder: the jar fails the launch and
    // nothing is written outside.
    void nativesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("parent") << "../escaped.so";
        QTest::newRow("deeper parent") << "sub/../../escaped.so";
        QTest::newRow("absolute") << "<absolute>";
        QTest::newRow("backslash") << "..\\escaped.so";
    }
    void nativesStayInTheirFolder()
    {
        QFETCH(QString, entry);
        const QString absolute = m_env->path(QStringLiteral("outside/escaped.so"));
        entry.replace(QStringLiteral("<absolute>"), absolute);
        makeInstance(withNatives());
        resolveFor64BitJava();
        QVERIFY(ZipFixture::write(firstNatives(), {{"liblwjgl.so", "first"}, {entry, "escaped"}}));
        QVERIFY(ZipFixture::write(secondNatives(), {{"libsecond.so", "second"}}));
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ExtractNatives>(task.get()));
        QVERIFY(!run(*task));
        const QString reason = QStringLiteral("Couldn't extract native jar '%1' to destination '%2'").arg(firstNatives(), m_instance->getNativePath());
        QCOMPARE(task->failReason(), reason);
        QCOMPARE(logLevels(*task->getLogModel()).last(), int(MessageLevel::Fatal));
        QVERIFY(!QFileInfo::exists(m_instance->instanceRoot() + QStringLiteral("/escaped.so")));
        QVERIFY(!QFileInfo::exists(absolute));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(nativesFolder(), QStringLiteral("libsecond.so"))));
    }

    // An offline launch needs every file of the game at hand; the missing ones are named.
    void offlineLibraries_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("all there") << QStringList{"org/example/a/1/a-1.jar", "org/example/b/1/b-1.jar", "com/mojang/minecraft/1.20.1/minecraft-1.20.1-client.jar"}
                                   << QStringList{};
        QTest::newRow("two missing") << QStringList{"org/example/b/1/b-1.jar"}
                                     << QStringList{"org/example/a/1/a-1.jar", "com/mojang/minecraft/1.20.1/minecraft-1.20.1-client.jar"};
    }
    void offlineLibraries()
    {
        QFETCH(QStringList, present);
        QFETCH(QStringList, missing);
        makeInstance({{"libraries", QJsonArray{QJsonObject{{"name", "org.example:a:1"}}, QJsonObject{{"name", "org.example:b:1"}}}}});
        for (const QString &path : present)
            QVERIFY(TestFiles::write(library(path)));
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<EnsureOfflineLibraries>(task.get(), m_instance.get()));
        const bool ok = run(*task);
        QCOMPARE(ok, missing.isEmpty());
        const QStringList rows = logRows(*task->getLogModel());
        if (ok) {
            QCOMPARE(rows, QStringList());
            return;
        }
        QStringList expected{QStringLiteral("Missing libraries:")};
        for (const QString &path : missing)
            expected << QStringLiteral("  ") + library(path);
        expected << QStringLiteral("\nThis instance cannot be launched because some libraries are missing or have not been downloaded yet. "
                                   "Please try again in online mode with a working Internet connection");
        QCOMPARE(rows, expected);
        QCOMPARE(logLevels(*task->getLogModel()).last(), int(MessageLevel::Fatal));
        QCOMPARE(task->failReason(), QStringLiteral("Required libraries are missing"));
    }

    // Old games read their sounds from the resources folder: the index says so, and the objects
    // are copied there under their names. A profile without an asset index means "legacy"; a
    // missing index is logged and the launch goes on.
    void assetsReconstructed_data()
    {
        QTest::addColumn<QString>("assets");  // the game's "assets" key; empty: none
        QTest::addColumn<QString>("indexId");  // the index file written; empty: none
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("hostileName");  // a second name in the index; empty: none
        QTest::newRow("named index") << "pre-1.6" << "pre-1.6" << true << "";
        QTest::newRow("no index named") << "" << "legacy" << true << "";
        QTest::newRow("index file missing") << "pre-1.6" << "" << false << "";
        // The index is downloaded: its names stay inside the resources folder.
        QTest::newRow("name climbing into the game folder") << "pre-1.6" << "pre-1.6" << true << "../options.txt";
        QTest::newRow("name climbing out of the game folder") << "pre-1.6" << "pre-1.6" << true << "../../instance.cfg";
    }
    void assetsReconstructed()
    {
        QFETCH(QString, assets);
        QFETCH(QString, indexId);
        QFETCH(bool, copied);
        QFETCH(QString, hostileName);
        makeInstance(assets.isEmpty() ? QJsonObject{} : QJsonObject{{"assets", assets}});
        const QByteArray sound = "a sound";
        const QString hash = QString::fromLatin1(QCryptographicHash::hash(sound, QCryptographicHash::Sha1).toHex());
        QVERIFY(TestFiles::write(QDir(QStringLiteral("assets/objects")).absoluteFilePath(hash.left(2) + '/' + hash), sound));
        if (!indexId.isEmpty()) {
            const QJsonObject object{{"hash", hash}, {"size", sound.size()}};
            QJsonObject objects{{"sound/step.ogg", object}};
            if (!hostileName.isEmpty())
                objects.insert(hostileName, object);
            const QJsonObject index{{"map_to_resources", true}, {"objects", objects}};
            QVERIFY(TestFiles::write(QDir(QStringLiteral("assets/indexes")).absoluteFilePath(indexId + ".json"), QJsonDocument(index).toJson()));
        }
        // As after an earlier launch: with the folder in place, a name that climbs out of it
        // resolves.
        if (!hostileName.isEmpty())
            QVERIFY(QDir().mkpath(m_instance->resourcesDir()));
        const QString hostileTarget = QDir::cleanPath(m_instance->resourcesDir() + '/' + hostileName);
        const QByteArray hostileBefore = TestFiles::read(hostileTarget);
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ReconstructAssets>(task.get()));
        QVERIFY(run(*task));
        if (!hostileName.isEmpty())
            QCOMPARE(TestFiles::read(hostileTarget), hostileBefore);
        const QString target = FS::PathCombine(m_instance->resourcesDir(), QStringLiteral("sound/step.ogg"));
        if (copied) {
            QCOMPARE(TestFiles::read(target), sound);
            QCOMPARE(logRows(*task->getLogModel()), QStringList());
        } else {
            QVERIFY(!QFileInfo::exists(target));
            QCOMPARE(logRows(*task->getLogModel()), QStringList{QStringLiteral("Failed to reconstruct Minecraft assets.")});
            QCOMPARE(logLevels(*task->getLogModel()), QList<int>{int(MessageLevel::Error)});
        }
    }

    // The steps after the scan see every folder's mods: the launch waited for all three scans.
    void modFoldersAreScannedBeforeTheLaunchGoesOn()
    {
        makeInstance({});
        for (const QString &path : {FS::PathCombine(m_instance->modsRoot(), QStringLiteral("a.jar")),
                                    FS::PathCombine(m_instance->modsRoot(), QStringLiteral("b.jar")),
                                    FS::PathCombine(m_instance->coreModsDir(), QStringLiteral("core.jar")),
                                    FS::PathCombine(m_instance->nilModsDir(), QStringLiteral("nil.jar"))})
            QVERIFY(ZipFixture::write(path, {{"x.txt", "x"}}));
        QList<int> sizes;
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ScanModFolders>(task.get()));
        task->appendStep(makeShared<Probe>(task.get(), [&] {
            sizes = {int(m_instance->loaderModList()->size()), int(m_instance->coreModList()->size()),
                     int(m_instance->nilModList()->size())};
        }));
        QVERIFY(run(*task));
        QCOMPARE(sizes, QList<int>({2, 1, 1}));
    }

    // Models already scanning have a rescan scheduled; the step does not wait for them.
    void modFoldersAlreadyScanning()
    {
        makeInstance({});
        QVERIFY(m_instance->loaderModList()->update());
        QVERIFY(m_instance->coreModList()->update());
        QVERIFY(m_instance->nilModList()->update());
        auto task = LaunchTask::create(m_instance.get());
        task->appendStep(makeShared<ScanModFolders>(task.get()));
        task->start();
        QVERIFY(task->wasSuccessful());
        // The scans still end, and a finished step takes no second ending from them.
        QSignalSpy finished(m_instance->nilModList(), &ModFolderModel::updateFinished);
        QVERIFY(finished.wait(30000));
        QVERIFY(task->wasSuccessful());
    }
};

QTEST_GUILESS_MAIN(GameFileStepsTest)
#include "tst_GameFileSteps.moc"
