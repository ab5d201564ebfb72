#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "java/JavaUtils.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/LaunchTask.h"
#include "launch/LauncherPartLaunch.h"
#include "support/FakeWebService.h"
#include "support/StandInGame.h"
#include "support/TestFiles.h"

// A whole launch with a real JVM, built by the game instance itself: the instance names the
// stand-in game's version, resolves it against the stand-in's fake meta-data server, fetches its
// jars and assets from the same fake, and the launch jar starts the stand-in, which prints its
// arguments and a few log lines and exits with the code the test chose.
namespace {

enum class Release { Launch, Abort };

}  // namespace

class GameLaunchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<StandInGame> m_game;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<MinecraftInstance> m_instance;

    // What the launch controller makes of an offline account launched normally: a normal
    // launch that may fetch the game files.
    static AuthSession::Ptr offlineSession(const QString &name)
    {
        auto session = std::make_shared<AuthSession>();
        session->launchMode = 0;
        session->networkAllowed = true;
        MinecraftAccount::createOffline(name)->fillSession(session);
        return session;
    }

    LaunchOutcome launch(Release release, const MinecraftTarget::Ptr &target = {})
    {
        LaunchTask *task = m_instance->createLaunchTask(offlineSession(QStringLiteral("Stand_In")), target);
        if (!task)
            return {};
        return driveLaunch(task, [release](LaunchTask *launch) {
            if (release == Release::Launch)
                launch->proceed();
            else
                launch->abort();
        });
    }

    QString gameFile(const QString &name) const { return FS::PathCombine(m_instance->gameRoot(), name); }

    void setCommands(const QString &pre, const QString &post)
    {
        m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
        m_instance->settings()->set(QStringLiteral("PreLaunchCommand"), pre);
        m_instance->settings()->set(QStringLiteral("PostExitCommand"), post);
    }

private slots:
    void initTestCase()
    {
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
        EnsureAvailableMemory::setPressureSource([] { return quint8(1); });
    }

    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        m_game = std::make_unique<StandInGame>();
        QVERIFY(m_game->start());
        m_global = m_env->settings();
        m_game->useIn(*m_global);
        GameInstanceTests::registerGameSettings(*m_global);
        m_global->set(QStringLiteral("JavaPath"), systemJava());
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_env->path(QStringLiteral("java")));
        LauncherPartLaunch::setStandaloneJarsFolder(QStringLiteral(TH_JARS_DIR));

        const QString root = m_env->path(QStringLiteral("instances/inst"));
        QVERIFY(m_game->writeComponents(root));
        m_instance = std::make_unique<MinecraftInstance>(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
    }

    void cleanup()
    {
        m_instance.reset();
        m_global.reset();
        m_game.reset();
        m_env.reset();
    }

    void launchRunsTheGame()
    {
        // The pre-launch command runs before the game and the post-exit command after it: each
        // leaves its mark only when the game's own record of its arguments is absent, or there.
        setCommands(QStringLiteral("sh -c \"test ! -e standin-args.txt && touch pre.txt\""),
                    QStringLiteral("sh -c \"test -e standin-args.txt && touch post.txt\""));
        m_instance->settings()->set(QStringLiteral("WrapperCommand"), StandInGame::scriptRecordingWrapper(QStringLiteral("script.txt")));
        auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(QStringLiteral("play.example.invalid:25570"), false));

        const LaunchOutcome outcome = launch(Release::Launch, target);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QVERIFY(!m_instance->hasCrashed());
        QVERIFY(!m_instance->isRunning());

        // Everything came from the fake: the meta-data, the game's jars and its assets.
        const QStringList fetched = m_game->fetchedPaths();
        for (const QString &path : {QStringLiteral("/v1/index.json"), QStringLiteral("/v1/net.minecraft/index.json"),
                                    QStringLiteral("/v1/net.minecraft/%1.json").arg(m_game->version()),
                                    QStringLiteral("/files/standin-game.jar"), QStringLiteral("/files/standin-lib-1.jar"),
                                    QStringLiteral("/files/indexes/standin-1.json")})
            QVERIFY2(fetched.contains(path), qPrintable(path + " not in " + fetched.join(' ')));
        QCOMPARE(fetched.filter(QStringLiteral("/assets/")).size(), 2);

        // The launch script as the launch jar received it, up to the release line.
        const QStringList script = QString::fromUtf8(TestFiles::read(gameFile(QStringLiteral("script.txt"))))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(script.size() > 3, qPrintable(script.join('\n')));
        QVERIFY(script.contains(QStringLiteral("mainClass ") + StandInGame::mainClass()));
        QVERIFY(script.contains(QStringLiteral("userName Stand_In")));
        QVERIFY(script.contains(QStringLiteral("serverAddress play.example.invalid")));
        QVERIFY(script.contains(QStringLiteral("serverPort 25570")));
        QVERIFY(script.contains(QStringLiteral("param --username")));
        QCOMPARE(script.at(script.size() - 2), QStringLiteral("launcher standard"));
        QCOMPARE(script.last(), QStringLiteral("launch"));

        // The game's arguments, as it recorded them and as it printed them into the log.
        // The log shows them too, with the player's profile id censored.
        const QStringList arguments = StandInGame::recordedArguments(m_instance->gameRoot());
        const QStringList printed = StandInGame::printedArguments(outcome.rows);
        QCOMPARE(printed.size(), arguments.size());
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--uuid")),
                 MinecraftAccount::createOffline(QStringLiteral("Stand_In"))->profileId());
        QCOMPARE(StandInGame::argumentAfter(printed, QStringLiteral("--uuid")), QStringLiteral("<PROFILE ID>"));
        QCOMPARE(StandInGame::argumentAfter(printed, QStringLiteral("--username")), QStringLiteral("Stand_In"));
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--username")), QStringLiteral("Stand_In"));
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--version")), m_game->version());
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--gameDir")), QDir(m_instance->gameRoot()).absolutePath());
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--assetsDir")), QDir(m_env->path(QStringLiteral("assets"))).absolutePath());
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--assetIndex")), m_game->assetIndexId());
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--userType")), QStringLiteral("offline"));
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--server")), QStringLiteral("play.example.invalid"));
        QCOMPARE(StandInGame::argumentAfter(arguments, QStringLiteral("--port")), QStringLiteral("25570"));
        // The assets the game was pointed at are there.
        QVERIFY(QFileInfo::exists(m_env->path(QStringLiteral("assets/indexes/standin-1.json"))));

        for (const auto &[line, level] : StandInGame::classifiedLines())
            QVERIFY2(outcome.levelOf(line) == int(level), qPrintable(QStringLiteral("%1: %2").arg(line).arg(outcome.levelOf(line))));
        QCOMPARE(outcome.levelOf(QStringLiteral("Process exited with code 0.")), int(MessageLevel::Launcher));
        // The events carry their time in milliseconds, as log4j writes it, shown as local time.
        const QString eventTime = StandInGame::eventTime().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
        QVERIFY(outcome.rows.contains(QStringLiteral("[%1] ").arg(eventTime) + StandInGame::classifiedLines().first().first));

        QVERIFY(QFile::exists(gameFile(QStringLiteral("pre.txt"))));
        QVERIFY(QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(outcome.rows.contains(QStringLiteral("Pre-Launch command ran successfully.\n\n")));
        QVERIFY(outcome.rows.contains(QStringLiteral("Post-Launch command ran successfully.\n\n")));
    }

    void gameExitCodeFailsLaunch()
    {
        QVERIFY(StandInGame::setExitCode(m_instance->gameRoot(), 5));
        setCommands(QString(), QStringLiteral("touch post.txt"));
        const LaunchOutcome outcome = launch(Release::Launch);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, QStringLiteral("Game crashed."));
        QVERIFY(!StandInGame::recordedArguments(m_instance->gameRoot()).isEmpty());
        QVERIFY(outcome.rows.contains(QStringLiteral("Process exited with code 5.")));
        QVERIFY(!QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(m_instance->hasCrashed());
    }

    // A failing step ends the launch with its own reason: here a library that does not match
    // its checksum stops the game-file update, and the game never starts.
    void corruptLibraryEndsTheLaunch()
    {
        m_game->service().route("GET", QStringLiteral("/files/standin-lib-1.jar"), FakeReply::text("not the library"));
        setCommands(QString(), QStringLiteral("touch post.txt"));
        const LaunchOutcome outcome = driveLaunch(m_instance->createLaunchTask(offlineSession(QStringLiteral("Stand_In")), nullptr));
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.startsWith(QStringLiteral("Instance update failed because: ")), qPrintable(outcome.reason));
        QCOMPARE(outcome.levelOf(outcome.reason), int(MessageLevel::Fatal));
        QVERIFY(outcome.rows.filter(QStringLiteral("Minecraft process ID")).isEmpty());
        QVERIFY(StandInGame::recordedArguments(m_instance->gameRoot()).isEmpty());
        QVERIFY(!QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(m_instance->hasCrashed());
    }

    // An abort while the game's files download ends the launch there: the game never starts.
    void abortWhileFilesDownload()
    {
        FakeReply stalled;
        stalled.delivery = FakeReply::Delivery::Silent;
        m_game->service().route("GET", QStringLiteral("/files/standin-lib-1.jar"), stalled);
        LaunchTask *task = m_instance->createLaunchTask(offlineSession(QStringLiteral("Stand_In")), nullptr);
        QVERIFY(task);
        connect(&m_game->service(), &FakeWebService::requestReceived, task, [task](const RecordedRequest &request) {
            if (request.path == QLatin1String("/files/standin-lib-1.jar"))
                QTimer::singleShot(0, task, [task] { QVERIFY(task->abort()); });
        });
        const LaunchOutcome outcome = driveLaunch(task);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        QVERIFY(outcome.rows.filter(QStringLiteral("Minecraft process ID")).isEmpty());
        QVERIFY(StandInGame::recordedArguments(m_instance->gameRoot()).isEmpty());
        QVERIFY(!m_instance->isRunning());
    }

    void abortNeverStartsTheGame()
    {
        setCommands(QStringLiteral("touch pre.txt"), QStringLiteral("touch post.txt"));
        m_instance->settings()->set(QStringLiteral("WrapperCommand"), StandInGame::scriptRecordingWrapper(QStringLiteral("script.txt")));
        const LaunchOutcome outcome = launch(Release::Abort);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        // The launch jar had the script and the cancel line, and the game never ran.
        const QStringList script = QString::fromUtf8(TestFiles::read(gameFile(QStringLiteral("script.txt"))))
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(script.contains(QStringLiteral("userName Stand_In")));
        QCOMPARE(script.last(), QStringLiteral("abort"));
        QVERIFY(!QFileInfo::exists(gameFile(QStringLiteral("standin-args.txt"))));
        for (const QString &row : outcome.rows)
            QVERIFY2(!row.startsWith(QStringLiteral("arg: ")) && !row.contains(QStringLiteral("Setting user")), qPrintable(row));
        QVERIFY(outcome.rows.contains(QStringLiteral("Launch aborted by the launcher.")));
        QVERIFY(QFile::exists(gameFile(QStringLiteral("pre.txt"))));
        QVERIFY(!QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(!m_instance->hasCrashed());
        QVERIFY(!m_instance->isRunning());
    }
};

QTEST_GUILESS_MAIN(GameLaunchTest)
#include "tst_GameLaunch.moc"
