/*
 * Follows a game instance from its settings to a prepared launch: which layer a setting is read
 * from, the folders, the Java and game arguments, the environment, the launch steps, the log
 * filter and the launch menu. Before each test init() makes a fresh environment with global
 * settings, and makeInstance() lays an instance over them. Tests that need a game version first
 * call writeLocalGame() and then resolveOffline(), since arguments, traits and descriptions come
 * from the resolved components. No launch task is started; the tests look at what was prepared.
 */
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"

#include "accounts/AuthSession.h"
#include "core/SysInfo.h"
#include "content/DataPackFolderModel.h"
#include "content/ResourcePackFolderModel.h"
#include "game/MinecraftInstance.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "game/PackProfile.h"
#include "launch/LaunchStep.h"
#include "launch/LaunchTask.h"
#include "instances/LaunchMode.h"
#include "instances/MinecraftTarget.h"
#include "launch/tools/BaseProfilerFactory.h"
#include "core/MenuEntry.h"
#include "instances/InstanceSettingKeys.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// A profiler the launch menu can offer; its check passes as told.
class MenuProfilerFactory final : public BaseProfilerFactory {
public:
    MenuProfilerFactory(QString name, bool usable) : m_name(std::move(name)), m_usable(usable) {}
    QString name() const override { return m_name; }
    void registerSettings(SettingsObjectPtr) override {}
    // No tool is needed, because the menu test chooses profilers but never starts one.
    BaseExternalTool *createTool(BaseInstance *, QObject *) override { return nullptr; }
    // Both overloads give the same answer, so it does not matter whether the menu checks with a
    // path or without.
    bool check(QString *) override { return m_usable; }
    bool check(const QString &, QString *) override { return m_usable; }

private:
    QString m_name;
    bool m_usable;
};

// The application's side of the launch menu: its profilers, and the launches it was asked for.
class MenuServices final : public GameServices {
public:
    Meta::Index *metadataIndex() override { return nullptr; }
    const ProfilerMap &profilers() const override { return map; }
    // Records the request in place of launching, in the order of the calls, and reports success.
    bool launchInstance(BaseInstance *instance, LaunchMode mode) override
    {
        launched << std::make_pair(instance, mode);
        return true;
    }
    // profilers() returns a reference to this map, so entries added by a test are seen at once.
    ProfilerMap map;
    QList<std::pair<BaseInstance *, LaunchMode>> launched;
};

}  // namespace

// Qt runs init() and cleanup() around each test function and each of its data rows, so a setting
// changed in one row is gone in the next.
class MinecraftInstanceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    // The same object as the environment's settings. Instances made with it read their values from
    // here until a gate is opened.
    std::shared_ptr<SettingsObject> global;

    // Builds an instance in its own folder below the environment. The folder's name also serves as
    // the instance's ID, and an instance.cfg already in the folder is loaded, so a test can
    // prepare one beforehand.
    std::unique_ptr<MinecraftInstance> makeInstance(const QString &folder = QStringLiteral("inst"),
                                                    bool withGlobal = true)
    {
        const QString root = env->path("instances/" + folder);
        QDir().mkpath(root);
        auto settings = std::make_unique<INISettingsObject>(root + "/instance.cfg");
        // The game kind reads the facts of its Java; without global settings to lay them over,
        // the instance has values of its own.
        if (!withGlobal)
            settings->registerSettings(GlobalSettingKeys::JavaArchitecture, GlobalSettingKeys::JavaRealArchitecture);
        // The settings object is handed over for good; tests reach it again through
        // inst->settings().
        return std::make_unique<MinecraftInstance>(withGlobal ? global : nullptr, std::move(settings), root);
    }

private slots:
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        global = env->settings();
        // Has to be done before makeInstance(), because the instance lays its own settings over
        // the ones registered here.
        GameInstanceTests::registerGameSettings(*global);
    }
    void cleanup()
    {
        // Drops this reference first, so that it does not keep the settings alive after their
        // environment is gone.
        global.reset();
        env.reset();
    }

    // Each row pairs a setting with the switch that lets the instance override it. The two values
    // differ, so a read from the wrong layer shows up.
    void overrideSettingsFollowTheirGate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("gate");
        QTest::addColumn<QVariant>("globalValue");
        QTest::addColumn<QVariant>("ownValue");
        QTest::newRow("java path") << "JavaPath" << "OverrideJavaLocation" << QVariant("/global/java") << QVariant("/own/java");
        QTest::newRow("jvm args") << "JvmArgs" << "OverrideJavaArgs" << QVariant("-Dg=1") << QVariant("-Do=1");
        QTest::newRow("memory") << "MaxMemAlloc" << "OverrideMemory" << QVariant(2048) << QVariant(8192);
        QTest::newRow("window") << "MinecraftWinWidth" << "OverrideWindow" << QVariant(1000) << QVariant(640);
        QTest::newRow("natives") << "UseNativeGLFW" << "OverrideNativeWorkarounds" << QVariant(true) << QVariant(false);
        QTest::newRow("performance") << "UseZink" << "OverridePerformance" << QVariant(true) << QVariant(false);
        QTest::newRow("misc") << "QuitAfterGameStop" << "OverrideMiscellaneous" << QVariant(true) << QVariant(false);
        QTest::newRow("legacy") << "OnlineFixes" << "OverrideLegacySettings" << QVariant(true) << QVariant(false);
        QTest::newRow("environment") << "Env" << "OverrideEnv" << QVariant("{\"A\":\"1\"}") << QVariant("{}");
    }
    void overrideSettingsFollowTheirGate()
    {
        QFETCH(QString, key);
        QFETCH(QString, gate);
        QFETCH(QVariant, globalValue);
        QFETCH(QVariant, ownValue);
        auto inst = makeInstance();
        auto s = inst->settings();
        // Set after the instance was made: with the gate closed the instance looks the value up
        // when asked and does not keep a copy from its creation.
        global->set(key, globalValue);
        QCOMPARE(s->get(gate).toBool(), false);
        QCOMPARE(s->get(key), globalValue);

        s->set(gate, true);
        s->set(key, ownValue);
        QCOMPARE(s->get(key), ownValue);
        // With the gate open a write stays in the instance; other instances must not see it.
        QCOMPARE(global->get(key), globalValue);

        // Closing the gate hides the instance's value but does not delete it, as the last step
        // shows.
        s->set(gate, false);
        QCOMPARE(s->get(key), globalValue);
        // The instance keeps its value in its own file for when the gate opens again.
        s->set(gate, true);
        QCOMPARE(s->get(key), ownValue);
    }

    // Unlike an ordinary override, a Java check result written through the instance reaches the
    // global settings whether the gate is open or closed.
    void javaCheckResultsPassThroughToTheGlobalSettings()
    {
        auto inst = makeInstance();
        auto s = inst->settings();
        s->set("JavaVersion", "17.0.2");
        QCOMPARE(global->get("JavaVersion").toString(), QString("17.0.2"));

        // With the gate open the write lands in both places, and the instance reads its own copy.
        // That is why the later global change to "21" leaves it at "1.8.0_371".
        s->set("OverrideJavaLocation", true);
        s->set("JavaVersion", "1.8.0_371");
        QCOMPARE(global->get("JavaVersion").toString(), QString("1.8.0_371"));
        QCOMPARE(s->get("JavaVersion").toString(), QString("1.8.0_371"));
        global->set("JavaVersion", "21");
        QCOMPARE(s->get("JavaVersion").toString(), QString("1.8.0_371"));
    }

    void instanceTypeIsNormalisedOnlyWithGlobalSettings_data()
    {
        QTest::addColumn<bool>("withGlobal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with global settings") << true << "OneSix";
        QTest::newRow("without") << false << "onesix";
    }
    void instanceTypeIsNormalisedOnlyWithGlobalSettings()
    {
        QFETCH(bool, withGlobal);
        QFETCH(QString, expected);
        const QString root = env->path("instances/typed");
        QDir().mkpath(root);
        // Written before the instance exists, because the file is read when its settings object is
        // made. The folder has to be the one makeInstance("typed") uses.
        GameInstanceTests::writeText(root + "/instance.cfg", "InstanceType=onesix\n");
        auto inst = makeInstance("typed", withGlobal);
        auto s = inst->settings();
        QCOMPARE(s->get("InstanceType").toString(), expected);
        // Settings that override a global one exist only when there are global settings; the ones
        // checked below belong to the instance itself and are there in both cases.
        QCOMPARE(s->contains("JavaPath"), withGlobal);
        QVERIFY(s->contains("JoinServerOnLaunch"));
        QVERIFY(s->contains("ModDownloadLoaders"));
        QCOMPARE(s->get("ExportVersion").toString(), QString("1.0.0"));
    }

    // The dotted folder is used only when it stands alone. With both folders, or with neither, the
    // plain name wins, so a new instance gets "minecraft".
    void gameRootPrefersAnExistingDotFolderAlone_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("only .minecraft") << QStringList { ".minecraft" } << ".minecraft";
        QTest::newRow("both") << QStringList { ".minecraft", "minecraft" } << "minecraft";
        QTest::newRow("neither") << QStringList {} << "minecraft";
    }
    void gameRootPrefersAnExistingDotFolderAlone()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        auto inst = makeInstance();
        // The folders are made after the instance but before the first question about its game
        // folder, which depends on what is on disk.
        for (const auto &folder : folders)
            QDir(inst->instanceRoot()).mkpath(folder);
        QCOMPARE(inst->gameRoot(), inst->instanceRoot() + "/" + expected);
        QCOMPARE(inst->modsRoot(), inst->instanceRoot() + "/" + expected + "/mods");
        // The order counts: the folders for crash reports and logs come before the game folder
        // itself.
        QCOMPARE(inst->getLogFileSearchPaths(),
                 QStringList({ inst->gameRoot() + "/crash-reports", inst->gameRoot() + "/logs", inst->gameRoot() }));
    }

    void dataPacksFolderResolvesAgainstTheGameFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        // GAME stands for the game folder, whose path is known only once the test has made its
        // instance.
        QTest::newRow("empty") << "" << "GAME/datapacks";
        QTest::newRow("relative") << "packs/global" << "GAME/packs/global";
        QTest::newRow("absolute") << "/srv/datapacks" << "/srv/datapacks";
    }
    void dataPacksFolderResolvesAgainstTheGameFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        auto inst = makeInstance();
        inst->settings()->set("GlobalDataPacksPath", setting);
        // An absolute setting contains no GAME and must come back unchanged, while a relative one
        // is placed below the game folder.
        QCOMPARE(inst->dataPacksDir(), QString(expected).replace("GAME", inst->gameRoot()));
    }

    void dataPacksModelFollowsItsSettings()
    {
        auto inst = makeInstance();
        inst->settings();
        const QList<ResourceFolderModel *> lists = inst->resourceLists();
        // The list keeps its seven places even when data packs are off: the last entry is then
        // null, so code that walks the list has to check each pointer.
        QCOMPARE(lists.size(), 7);
        QCOMPARE(lists[3], static_cast<ResourceFolderModel *>(inst->resourcePackList()));
        QVERIFY(!lists[6]);
        QVERIFY(!inst->dataPackList());

        inst->settings()->set("GlobalDataPacksEnabled", true);
        DataPackFolderModel *first = inst->dataPackList();
        QVERIFY(first);
        // Both sides are cleaned first, so that only the folder counts and not the way its path is
        // written.
        QCOMPARE(QDir::cleanPath(first->dir().absolutePath()), QDir::cleanPath(inst->gameRoot() + "/datapacks"));
        // A new folder gives a new model over it; switching off gives none.
        inst->settings()->set("GlobalDataPacksPath", "packs/global");
        QVERIFY(inst->dataPackList());
        QCOMPARE(QDir::cleanPath(inst->dataPackList()->dir().absolutePath()), QDir::cleanPath(inst->gameRoot() + "/packs/global"));
        inst->settings()->set("GlobalDataPacksEnabled", false);
        QVERIFY(!inst->dataPackList());
    }

    void javaArgumentsCarryMemoryAndPermGen_data()
    {
        QTest::addColumn<int>("minMem");
        QTest::addColumn<int>("maxMem");
        QTest::addColumn<int>("permGen");
        QTest::addColumn<QString>("javaVersion");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("min below max") << 512 << 4096 << 128 << "17.0.8"
                                       << QStringList { "-Xms512m", "-Xmx4096m" };
        // The smaller number goes to -Xms whichever setting holds it: 4096 and 1024 give -Xms1024m
        // and -Xmx4096m. Unsorted, the JVM would be told to start with more memory than its
        // maximum and would refuse.
        QTest::newRow("min above max") << 4096 << 1024 << 128 << "17.0.8"
                                       << QStringList { "-Xms1024m", "-Xmx4096m" };
        QTest::newRow("equal") << 2048 << 2048 << 128 << "17.0.8" << QStringList { "-Xms2048m", "-Xmx2048m" };
        // An empty version means that Java has not been checked yet; it is treated like an old
        // Java, so the perm gen size is passed.
        QTest::newRow("unchecked java needs perm gen")
            << 512 << 1024 << 128 << "" << QStringList { "-Xms512m", "-Xmx1024m", "-XX:PermSize=128m" };
        QTest::newRow("java 7 perm gen") << 512 << 1024 << 256 << "1.7.0_80"
                                         << QStringList { "-Xms512m", "-Xmx1024m", "-XX:PermSize=256m" };
        // A size of 64 adds no flag, even for a Java that has a perm gen.
        QTest::newRow("perm gen 64 is the default") << 512 << 1024 << 64 << "1.7.0_80"
                                                    << QStringList { "-Xms512m", "-Xmx1024m" };
    }
    void javaArgumentsCarryMemoryAndPermGen()
    {
        QFETCH(int, minMem);
        QFETCH(int, maxMem);
        QFETCH(int, permGen);
        QFETCH(QString, javaVersion);
        QFETCH(QStringList, expected);
        auto inst = makeInstance();
        auto s = inst->settings();
        // Memory and arguments have separate gates, and both must be open for the instance's own
        // values to count.
        s->set("OverrideMemory", true);
        s->set("MinMemAlloc", minMem);
        s->set("MaxMemAlloc", maxMem);
        s->set("PermGen", permGen);
        s->set("JavaVersion", javaVersion);
        s->set("OverrideJavaArgs", true);
        // The quotes hold "a b" together as one argument and are removed from the result.
        s->set("JvmArgs", "-Dfirst=1 \"-Dsecond=a b\"");
        // The order is fixed: the language flag, then the user's arguments, then memory. The
        // 17.0.8 rows set a perm gen of 128 and still expect no flag for it.
        QCOMPARE(inst->javaArguments(), QStringList({ "-Duser.language=en", "-Dfirst=1", "-Dsecond=a b" }) + expected);
    }

    // Covers what a resolved version adds to the Java command line: flags, expanded arguments and
    // agents, along with the files of its jar mods.
    void profileAddsJarModFlagsAgentsAndExpandedJvmArguments()
    {
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, QJsonObject {
            { "+jvmArgs", QJsonArray { "-Dgame.version=${version_name}", "-Dname=${profile_name}", "-Dgone=${nope}" } },
            { "+agents", QJsonArray { QJsonObject { { "name", "org.example:agent:1.0" }, { "argument", "opt" } },
                                      QJsonObject { { "name", "org.example:bare:2.0" } } } },
            { "+jarMods", QJsonArray { QJsonObject { { "name", "abc.jar" } } } },
        });
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        // The name is changed after resolving, yet ${profile_name} gives "Named": tokens are
        // filled in when the arguments are asked for.
        inst->setName("Named");
        // Library paths are relative to the working directory, so the expected agent paths are
        // built from there as well.
        const QString libs = QDir("libraries").absolutePath();
        // The fml flags come first, then the version's arguments, then the agents. An unknown
        // token leaves "-Dgone=" with nothing after the sign. An agent's name turns into a path,
        // so org.example:agent:1.0 becomes org/example/agent/1.0/agent-1.0.jar, and "=opt" follows
        // only where an argument is given.
        QCOMPARE(inst->extraArguments(),
                 QStringList({ "-Dfml.ignoreInvalidMinecraftCertificates=true", "-Dfml.ignorePatchDiscrepancies=true",
                               "-Dgame.version=1.20.1", "-Dname=Named", "-Dgone=",
                               "-javaagent:" + libs + "/org/example/agent/1.0/agent-1.0.jar=opt",
                               "-javaagent:" + libs + "/org/example/bare/2.0/bare-2.0.jar" }));
        const auto jarMods = inst->getJarMods();
        QCOMPARE(jarMods.size(), 1);
        QCOMPARE(jarMods.first()->fileInfo().absoluteFilePath(), inst->jarModsDir() + "/abc.jar");
        // The list holds plain pointers that belong to the caller.
        qDeleteAll(jarMods);
    }

    // The switch and the file are both required. A path to a missing library would otherwise reach
    // the game, which could not load it.
    void nativeLibraryOverridesNeedAnExistingFile_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("expected");
        QTest::newRow("used and present") << true << true << true;
        QTest::newRow("used but missing") << true << false << false;
        QTest::newRow("not used") << false << true << false;
    }
    void nativeLibraryOverridesNeedAnExistingFile()
    {
        QFETCH(bool, use);
        QFETCH(bool, fileExists);
        QFETCH(bool, expected);
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, {});
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        const QString lib = env->path("custom/libglfw.so");
        // Any content will do, since only the existence of the file decides.
        if (fileExists)
            GameInstanceTests::writeText(lib, "ELF");
        auto s = inst->settings();
        // Without this gate the two switches below would be read from the global settings.
        s->set("OverrideNativeWorkarounds", true);
        s->set("UseNativeGLFW", use);
        s->set("CustomGLFWPath", lib);
        s->set("UseNativeOpenAL", false);
        const auto args = inst->extraArguments();
        // Compares with the expected value rather than verifying, so the same line also proves
        // that the option is absent in the other two rows.
        QCOMPARE(args.contains("-Dorg.lwjgl.glfw.libname=" + QFileInfo(lib).absoluteFilePath()), expected);
        // The OpenAL switch is off in all rows, so nothing about that library may appear, whatever
        // happens to GLFW.
        QVERIFY(std::none_of(args.cbegin(), args.cend(), [](const QString &a) { return a.contains("openal"); }));
    }

    // A JVM refuses to start when given an -X option it does not know, so options meant for macOS
    // must not appear on other systems.
    void macOnlyJvmOptionsAreLeftOutOnThisSystem()
    {
        if (SysInfo::currentSystem() == "osx")
            QSKIP("this system's JVM understands the dock options");
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, { { "+traits", QJsonArray { "FirstThreadOnMacOS" } } });
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        // Makes sure the trait really arrived; otherwise the loop below would pass simply because
        // nothing had asked for the option.
        QVERIFY(inst->traits().contains("FirstThreadOnMacOS"));
        for (const auto &arg : inst->javaArguments())
            QVERIFY2(!arg.startsWith("-Xdock") && arg != "-XstartOnFirstThread", qPrintable(arg));
    }

    void variablesAndEnvironment()
    {
        auto inst = makeInstance("env-inst");
        auto s = inst->settings();
        inst->setName("Env Instance");
        s->set("OverrideJavaLocation", true);
        // Opens the gate for the relative Java path, which INST_JAVA must give as an absolute one.
        s->set("JavaPath", "runtimes/bin/java");
        s->set("OverrideEnv", true);
        // NO_COLOR is also set by the launcher itself, so it shows which side wins; EXTRA is known
        // only here.
        s->set("Env", "{\"NO_COLOR\":\"0\",\"EXTRA\":\"yes\"}");
        const auto vars = inst->getVariables();
        QCOMPARE(vars.value("INST_NAME"), QString("Env Instance"));
        QCOMPARE(vars.value("INST_ID"), QString("env-inst"));
        QCOMPARE(vars.value("INST_DIR"), QDir::toNativeSeparators(QDir(inst->instanceRoot()).absolutePath()));
        QCOMPARE(vars.value("INST_MC_DIR"), QDir::toNativeSeparators(QDir(inst->gameRoot()).absolutePath()));
        // The relative path is resolved against the working directory, not against the instance's
        // folder.
        QCOMPARE(vars.value("INST_JAVA"), QDir::toNativeSeparators(QDir::current().absoluteFilePath("runtimes/bin/java")));
        QCOMPARE(vars.value("INST_JAVA_ARGS"), inst->javaArguments().join(' '));
        // The instance's own environment entries are not part of these variables, so the
        // launcher's "1" still stands here.
        QCOMPARE(vars.value("NO_COLOR"), QString("1"));

        // Here the instance's entries are laid over the variables: NO_COLOR changes from "1" to
        // "0", EXTRA is added, and INST_ID stays as it was.
        const auto environment = inst->createLaunchEnvironment();
        QCOMPARE(environment.value("NO_COLOR"), QString("0"));
        QCOMPARE(environment.value("EXTRA"), QString("yes"));
        QCOMPARE(environment.value("INST_ID"), QString("env-inst"));

        // This is valid JSON but an array, which has no names to set, so it is ignored and the
        // launcher's value remains.
        s->set("Env", "[1, 2]");
        QCOMPARE(inst->createEnvironment().value("NO_COLOR"), QString("1"));
    }

    void gameArgumentsTakeSessionAndTarget_data()
    {
        QTest::addColumn<bool>("withSession");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        const QStringList base { "--username", "P", "--version", "1.20.1" };
        QTest::newRow("session") << true << "" << base;
        // Without a session the name is empty but keeps its place, so the options after it are
        // still paired with the right values.
        QTest::newRow("no session") << false << "" << QStringList { "--username", "", "--version", "1.20.1" };
        QTest::newRow("server") << true << "host.example.invalid"
                                << base + QStringList { "--quickPlayMultiplayer", "host.example.invalid:25565" };
    }
    void gameArgumentsTakeSessionAndTarget()
    {
        QFETCH(bool, withSession);
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        auto inst = makeInstance();
        // The template has two blanks between the pairs, which must not give an empty argument.
        // The trait makes a server target use the quick play option; in the rows without a target
        // it adds nothing.
        GameInstanceTests::writeLocalGame(*inst, {
            { "minecraftArguments", "--username ${auth_player_name}  --version ${version_name}" },
            { "+traits", QJsonArray { "feature:is_quick_play_multiplayer" } } });
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        auto session = withSession ? GameInstanceTests::onlineSession() : nullptr;
        // An empty column means no target at all, passed as a null pointer and not as an empty
        // target.
        auto join = target.isEmpty() ? nullptr : std::make_shared<MinecraftTarget>(MinecraftTarget::parse(target, false));
        QCOMPARE(inst->processMinecraftArgs(session, join), expected);
    }

    void launchScriptCarriesTheTargetInItsOwnLines()
    {
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, {
            { "minecraftArguments", "--username ${auth_player_name} --accessToken ${auth_access_token}" } });
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        inst->setName("Script");
        auto s = inst->settings();
        // With the gate open and maximizing off, the window line is made from the width and
        // height: 854 and 480 give "854x480".
        s->set("OverrideWindow", true);
        s->set("LaunchMaximized", false);
        s->set("MinecraftWinWidth", 854);
        s->set("MinecraftWinHeight", 480);
        auto join = std::make_shared<MinecraftTarget>(MinecraftTarget::parse("play.example.invalid:25570", false));
        const QStringList lines = inst->createLaunchScript(GameInstanceTests::onlineSession(), join).split('\n');
        // The server gets lines of its own ahead of the arguments, and the port is split off the
        // address. No "param" line repeats either of them.
        QCOMPARE(lines.mid(0, 7), QStringList({ "mainClass net.minecraft.client.main.Main",
                                                "serverAddress play.example.invalid", "serverPort 25570",
                                                "param --username", "param P", "param --accessToken",
                                                "param secret-token" }));
        QVERIFY(lines.contains("windowParams 854x480"));
        QVERIFY(lines.contains("instanceIconKey Script"));
        QVERIFY(lines.contains("userName P"));
        // The script ends with a line break, so splitting it leaves an empty last piece and the
        // final entry is the one before that.
        QCOMPARE(lines.at(lines.size() - 2), QString("launcher standard"));
        QCOMPARE(lines.last(), QString());
    }

    void launchScriptRefusesLineBreaksInValues()
    {
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, {});
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        // Written out as it is, this name would take up two lines, and the second would be read as
        // another main class.
        inst->setName("Evil\nmainClass other.Main");
        // The script is refused as a whole: the result is empty, not a text with the bad line left
        // out.
        QCOMPARE(inst->createLaunchScript(GameInstanceTests::onlineSession(), nullptr), QString());
    }

    void censorFilterHidesTheSessionSecrets_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QStringList>("keys");
        // The expected keys are in ascending order because the comparison depends on order.
        QTest::newRow("online") << "token:abc:123" << "abc" << "123" << QStringList { "123", "abc", "token:abc:123" };
        // "-" and "0" stand for a missing session and token. As filter entries they would replace
        // every dash and zero in the log, so only the player's ID is hidden.
        QTest::newRow("offline") << "-" << "0" << "123" << QStringList { "123" };
        // Blank or empty text is no secret either, and searching the log for it would match almost
        // anywhere.
        QTest::newRow("blank") << "  " << "" << "123" << QStringList { "123" };
    }
    void censorFilterHidesTheSessionSecrets()
    {
        QFETCH(QString, session);
        QFETCH(QString, token);
        QFETCH(QString, uuid);
        QFETCH(QStringList, keys);
        auto inst = makeInstance();
        auto auth = std::make_shared<AuthSession>();
        auth->session = session;
        auth->accessToken = token;
        auth->uuid = uuid;
        QCOMPARE(inst->createCensorFilterFromSession(auth).keys(), keys);
        // Without a session there is nothing to hide, and a null pointer has to be accepted.
        QVERIFY(inst->createCensorFilterFromSession(nullptr).isEmpty());
    }

    void updateTasksComeInTheirOrder()
    {
        auto inst = makeInstance();
        QStringList names;
        // The meta-object gives the name of the real class behind the base pointer. A task class
        // declared without Q_OBJECT would show up under its base's name.
        for (const auto &task : inst->createUpdateTask())
            names << task->metaObject()->className();
        QCOMPARE(names, QStringList({ "FoldersTask", "LibrariesTask", "LegacyFMLLibrariesTask", "AssetUpdateTask" }));
    }

    // Each row's steps are put together from the blocks below, so a row shows only what its
    // session, target or settings change. The launch mode decides first: mode 0 claims the account
    // and runs the updates whether or not the network flag is set.
    void launchStepsFollowSessionTargetAndSettings_data()
    {
        QTest::addColumn<int>("launchMode");
        QTest::addColumn<bool>("offlineAccount");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("worldSetting");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<QStringList>("steps");
        const QStringList head { "TextPrint", "CreateGameFolders" };
        const QStringList check { "TaskStepWrapper", "AutoInstallJava", "CheckJava", "VerifyJavaInstall" };
        // One wrapper for each of the four update tasks, in the order the test above checks. The
        // wrapper that opens the Java check is a separate one.
        const QStringList updates { "TaskStepWrapper", "TaskStepWrapper", "TaskStepWrapper", "TaskStepWrapper" };
        const QStringList tail { "ModMinecraftJar", "ScanModFolders", "EnsureAvailableMemory", "PrintInstanceInfo",
                                 "ExtractNatives", "ReconstructAssets", "LauncherPartLaunch" };
        // The address names no port, so the default applies and a lookup step is added before the
        // Java checks.
        QTest::newRow("normal, default port") << 0 << false << "mc.example.invalid" << "" << false
                                              << head + QStringList { "LookupServerAddress" } + check
                                                     + QStringList { "ClaimAccount" } + updates + tail;
        // A port given by the user is taken as it stands, so the lookup is left out.
        QTest::newRow("normal, own port") << 0 << false << "mc.example.invalid:25566" << "" << false
                                          << head + check + QStringList { "ClaimAccount" } + updates + tail;
        // With no network the updates and the account claim are dropped, and a step that checks
        // for the libraries on disk takes their place.
        QTest::newRow("offline") << 1 << false << "" << "" << false
                                 << head + check + QStringList { "EnsureOfflineLibraries" } + tail;
        // The same mode with network access: the updates run, but there is no account to claim.
        QTest::newRow("offline account, normal launch") << 1 << true << "" << "" << false
                                                        << head + check + updates + tail;
        // The command before launch runs ahead of claiming the account, and the one after it
        // follows the game. Quitting comes last, so it does not cut that command off. Joining a
        // world adds no step of its own.
        QTest::newRow("world from settings, commands")
            << 0 << false << "" << "My World" << true
            << head + check + QStringList { "PreLaunchCommand", "ClaimAccount" } + updates + tail
                   + QStringList { "PostLaunchCommand", "QuitAfterGameStop" };
    }
    void launchStepsFollowSessionTargetAndSettings()
    {
        QFETCH(int, launchMode);
        QFETCH(bool, offlineAccount);
        QFETCH(QString, target);
        QFETCH(QString, worldSetting);
        QFETCH(bool, commands);
        QFETCH(QStringList, steps);
        auto inst = makeInstance();
        auto s = inst->settings();
        if (!worldSetting.isEmpty()) {
            // The switch is named after servers but is turned on for joining a world too.
            s->set("JoinServerOnLaunch", true);
            s->set("JoinWorldOnLaunch", worldSetting);
        }
        if (commands) {
            s->set("OverrideCommands", true);
            s->set("PreLaunchCommand", "true");
            // This setting is what adds the PostLaunchCommand step expected in the last row.
            s->set("PostExitCommand", "true");
            s->set("OverrideMiscellaneous", true);
            s->set("QuitAfterGameStop", true);
        }
        auto session = GameInstanceTests::onlineSession();
        session->launchMode = launchMode;
        // True only in the row for the offline account. The rows in mode 0 expect updates although
        // it is false there.
        session->networkAllowed = offlineAccount;
        auto join = target.isEmpty() ? nullptr : std::make_shared<MinecraftTarget>(MinecraftTarget::parse(target, false));

        // Has to listen before the task is made, because the signal is sent while
        // createLaunchTask() runs.
        QSignalSpy changed(inst.get(), &BaseInstance::launchTaskChanged);
        LaunchTask *task = inst->createLaunchTask(session, join);
        QVERIFY(task);
        // The instance keeps the task; the test only borrows the pointer and must not delete it.
        QCOMPARE(inst->getLaunchTask(), task);
        QCOMPARE(changed.size(), 1);
        // The instance counts as running as soon as it has a task, before that task is started.
        QVERIFY(inst->isRunning());
        QStringList names;
        for (const auto &step : task->steps())
            names << step->metaObject()->className();
        QCOMPARE(names, steps);
        // The icon is written while the task is being made and not by one of its steps, so it is
        // there although nothing has run.
        QVERIFY(QFile::exists(inst->gameRoot() + "/icon.png"));
        // Session secrets never reach the launch log.
        QCOMPARE(task->censorPrivateInfo("token secret-token"), QString("token <ACCESS TOKEN>"));

    }

    // The game's window icon is the instance's picture from the icon library, at the size the
    // launch script expects; without a picture it is the plain stand-in.
    void launchIcon_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("from the icon library") << true << QColor(Qt::red);
        QTest::newRow("stand-in") << false << QColor(0x5d, 0x9c, 0x3b);
    }
    void launchIcon()
    {
        QFETCH(bool, picture);
        QFETCH(QColor, colour);
        if (picture) {
            QImage small(16, 16, QImage::Format_ARGB32);
            small.fill(Qt::red);
            // Must be in place before the launch task is made, since that is when the icon library
            // is asked.
            env->iconPicture = QIcon(QPixmap::fromImage(small));
        }
        auto inst = makeInstance();
        inst->setIconKey(QStringLiteral("tnt"));
        QVERIFY(inst->createLaunchTask(GameInstanceTests::onlineSession(), nullptr));
        const QImage written(inst->gameRoot() + "/icon.png");
        // The 16 by 16 picture has to be scaled up: both rows expect 128 by 128.
        QCOMPARE(written.size(), QSize(128, 128));
        QCOMPARE(written.pixelColor(64, 64), colour);
        // The library is asked exactly once, with the instance's own key, even when it has no
        // picture to give.
        QCOMPARE(env->iconKeysAsked, QStringList{QStringLiteral("tnt")});
    }

    void aSecondLaunchTaskReplacesTheFirst()
    {
        auto inst = makeInstance();
        QSignalSpy changed(inst.get(), &BaseInstance::launchTaskChanged);
        // QPointer turns null when the task is deleted, so the test can watch it go without
        // touching freed memory.
        QPointer<LaunchTask> first = inst->createLaunchTask(GameInstanceTests::onlineSession(), nullptr);
        LaunchTask *second = inst->createLaunchTask(GameInstanceTests::onlineSession(), nullptr);
        QCOMPARE(changed.size(), 2);
        QCOMPARE(inst->getLaunchTask(), second);
        // The old task may be deleted a little later through the event loop, so this keeps
        // processing events until it is gone or the time is up.
        QTRY_VERIFY(first.isNull());
    }

    void descriptionListsComponentsModsAndSettings()
    {
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, {
            { "minecraftArguments", "--username ${auth_player_name} --accessToken ${auth_access_token}" } });
        QVERIFY(GameInstanceTests::resolveOffline(*inst));
        // One enabled mod, one disabled mod and one folder, so that each kind of mark appears once
        // in the list.
        GameInstanceTests::writeText(inst->modsRoot() + "/a.jar", "a");
        GameInstanceTests::writeText(inst->modsRoot() + "/b.jar.disabled", "b");
        QDir(inst->modsRoot()).mkpath("f");
        // This folder exists but stays empty, so that the missing heading below comes from having
        // no core mods.
        QDir().mkpath(inst->coreModsDir());
        auto s = inst->settings();
        s->set("OverrideEnv", true);
        s->set("Env", "{\"SECRET_TOKEN\":\"hunter2\"}");
        s->set("OverrideWindow", true);
        s->set("LaunchMaximized", true);

        auto *mods = inst->loaderModList();
        // The scan ends with a signal delivered through the event loop. The spy must exist before
        // update(), and the description must wait for it, because it lists what the models have
        // found.
        QSignalSpy scanned(mods, &ResourceFolderModel::updateFinished);
        mods->update();
        QVERIFY(scanned.wait(10000));
        auto *coreMods = inst->coreModList();
        QSignalSpy coreScanned(coreMods, &ResourceFolderModel::updateFinished);
        coreMods->update();
        QVERIFY(coreScanned.wait(10000));

        const QStringList lines = inst->verboseDescription(GameInstanceTests::onlineSession(), nullptr);
        QCOMPARE(lines.mid(0, 6), QStringList({ "Components:", "  1) Minecraft (net.minecraft) 1.20.1", "",
                                                "Launcher: standard", "Main class: net.minecraft.client.main.Main", "" }));
        const int modsAt = lines.indexOf("Mods:");
        // Also rules out -1, for which the next lines would be taken from the start of the text.
        QVERIFY(modsAt > 0);
        // Only the last suffix is dropped: "a.jar" is shown as "a", while "b.jar.disabled" becomes
        // "b.jar" with a note that it is disabled.
        QCOMPARE(lines.mid(modsAt + 1, 4), QStringList({ QString::fromUtf8("  [\u2714] a"),
                                                         QString::fromUtf8("  [\u2718] b.jar (disabled)"),
                                                         QString::fromUtf8("  [\U0001F5BF] f (folder)"), "" }));
        QVERIFY(!lines.contains("Core Mods:"));
        QVERIFY(lines.contains("Window size: max (if available)"));
        const int argsAt = lines.indexOf("Minecraft arguments:");
        // The name and the token are blanked even though a session was passed. The blanks around
        // the empty name remain, which gives the two in the middle.
        QCOMPARE(lines.at(argsAt + 1), QString("  --username  --accessToken "));
        const int envAt = lines.indexOf("Custom environment variables:");
        QVERIFY(envAt > 0);
        // Only the names of the variables are listed, since their values may be secret.
        QCOMPARE(lines.at(envAt + 1), QString("  SECRET_TOKEN"));
        // The lines are joined to search the whole description, so the value may not turn up under
        // another heading either.
        QVERIFY(!lines.join('\n').contains("hunter2"));
        QVERIFY(!lines.join('\n').contains("secret-token"));
    }

    void statusTextShowsVersionAndCrash()
    {
        auto inst = makeInstance();
        GameInstanceTests::writeLocalGame(*inst, {});
        inst->settings()->set("OverrideGameTime", true);
        // Showing the game time is on, but a new instance has none, so the text stays at the
        // version alone.
        inst->settings()->set("ShowGameTime", true);
        QCOMPARE(inst->getStatusbarDescription(), QString("Minecraft 1.20.1"));
        inst->setCrashed(true);
        QCOMPARE(inst->getStatusbarDescription(), QString("Minecraft 1.20.1, has crashed."));
    }

    // The launch menu is described without widgets: launching goes to the application, and the
    // profiler entries follow and set the instance's "Profiler" setting.
    void launchMenuEntries()
    {
        auto inst = makeInstance();
        MenuServices services;
        services.map.emplace(QStringLiteral("jprofiler"), std::make_shared<MenuProfilerFactory>(QStringLiteral("JProfiler"), true));
        services.map.emplace(QStringLiteral("jvisualvm"), std::make_shared<MenuProfilerFactory>(QStringLiteral("JVisualVM"), false));
        inst->settings()->registerSetting(InstanceSettingKeys::Profiler);
        // The menu entries for profilers are built from this setting, so it is given a value
        // before they are asked for.
        inst->settings()->set(QStringLiteral("Profiler"), QStringLiteral("jprofiler"));
        GameServices::setInstance(&services);
        // Restores the environment's services even when a failed check leaves the test early. It
        // is declared after services and therefore runs before that object is destroyed, so the
        // global pointer never refers to a dead one.
        const auto restore = qScopeGuard([this] { GameServices::setInstance(env.get()); });

        const QList<MenuEntry> entries = inst->launchMenuEntries();
        QStringList texts;
        for (const MenuEntry &entry : entries)
            texts << (entry.separator ? QStringLiteral("-- ") : QString()) + entry.text;
        QCOMPARE(texts, QStringList({"&Launch", "Launch &Offline", "-- Profilers", "&No Profiler", "JProfiler", "JVisualVM"}));
        QCOMPARE(entries.at(0).shortcut, QKeySequence(QKeySequence::Open));
        QVERIFY(entries.at(3).checkable && entries.at(3).checked);
        QVERIFY(entries.at(4).checked && entries.at(4).enabled);
        // The check of this profiler fails, so its entry is still listed but cannot be chosen.
        QVERIFY(!entries.at(5).checked && !entries.at(5).enabled);
        QCOMPARE(entries.at(4).exclusiveGroup, entries.at(3).exclusiveGroup);

        // Offline is chosen first, against the menu's order, so the recorded modes show that each
        // entry brings its own. The value passed is the new check state, which means nothing for
        // these two.
        entries.at(1).chosen(false);
        entries.at(0).chosen(false);
        QCOMPARE(services.launched.size(), 2);
        QCOMPARE(services.launched.at(0).first, inst.get());
        QCOMPARE(services.launched.at(0).second, LaunchMode::Offline);
        QCOMPARE(services.launched.at(1).second, LaunchMode::Normal);

        // Listens only from here on, so just the two calls below are counted.
        QSignalSpy changed(inst.get(), &BaseInstance::profilerChanged);
        // An exclusive group unchecks the old entry as it checks the new one; only the new counts.
        entries.at(4).chosen(false);
        // Choosing no profiler stores an empty string. The call before it passed false and changed
        // nothing, so one signal is expected, not two.
        entries.at(3).chosen(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(inst->settings()->get(QStringLiteral("Profiler")).toString(), QString());
    }
};

// The icon test builds a QPixmap, which needs a GUI application; a core application would not be
// enough here.
QTEST_MAIN(MinecraftInstanceTest)
#include "tst_MinecraftInstance.moc"
