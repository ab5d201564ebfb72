#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "LaunchTestInstance.h"
#include "core/Config.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "launch/LaunchTask.h"
#include "launch/LauncherPartLaunch.h"
#include "net/NetTestSupport.h"
#include "support/TestFiles.h"

// The step that starts the game, with a shell script in the place of Java: the script records
// its command line and every line it reads, and acts on "launch" and "abort" as the launch jar
// does, so each case sees exactly what the step gave the child and how the step reports its end.
namespace {

const QByteArray fakeJava = R"sh(#!/bin/sh
printf '%s\n' "$@" > java-args.txt
while IFS= read -r line; do
    printf '%s\n' "$line" >> stdin.txt
    case "$line" in
        launch)
            echo "[main/INFO]: Setting user: Steve"
            if [ -e hold ]; then exec sleep 300; fi
            exit "$(cat exitcode 2>/dev/null || echo 0)" ;;
        abort) exit 0 ;;
    esac
done
)sh";

// Notes its first two words and runs the rest.
const QByteArray fakeWrapper = R"sh(#!/bin/sh
printf '%s\n' "$1" "$2" > wrapper-args.txt
shift 2
exec "$@"
)sh";

QString writeProgram(const QString &path, const QByteArray &text)
{
    if (!TestFiles::write(path, text))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the test does once the game is ready: release it, cancel it, or release it and kill it
// once it has reported its player.
enum class Then { Launch, Abort, Kill };

}  // namespace

class JavaLaunchStepTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::unique_ptr<MinecraftInstance> m_instance;
    AuthSession::Ptr m_session;
    bool m_releasedBeforeKill = false;

    QString gameFile(const QString &name) const { return FS::PathCombine(m_instance->gameRoot(), name); }
    QStringList lines(const QString &name) const
    {
        return QString::fromUtf8(TestFiles::read(gameFile(name))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    LaunchOutcome launch(Then then, const MinecraftTarget::Ptr &target = {})
    {
        auto task = LaunchTask::create(m_instance.get());
        auto step = makeShared<LauncherPartLaunch>(task.get());
        step->setWorkingDirectory(m_instance->gameRoot());
        step->setAuthSession(m_session);
        step->setTargetToJoin(target);
        task->appendStep(step);
        task->setCensorFilter(m_instance->createCensorFilterFromSession(m_session));
        if (then == Then::Kill) {
            TestFiles::write(gameFile(QStringLiteral("hold")));
            auto model = task->getLogModel();
            connect(model.get(), &QAbstractItemModel::rowsInserted, task.get(), [this, task = task.get(), model = model.get()] {
                if (model->data(model->index(model->rowCount() - 1), Qt::DisplayRole).toString().contains(QLatin1String("Setting user"))) {
                    m_releasedBeforeKill = m_instance->lastLaunch() > 0;
                    QTimer::singleShot(0, task, [task] { task->abort(); });
                }
            });
        }
        return driveLaunch(task.get(), [then](LaunchTask *launch) {
            if (then == Then::Abort)
                launch->abort();
            else
                launch->proceed();
        });
    }

private slots:
    void init()
    {
        m_env = std::make_unique<GameTestEnvironment>();
        auto global = m_env->settings();
        GameInstanceTests::registerGameSettings(*global);
        global->set(QStringLiteral("JavaPath"), writeProgram(m_env->path(QStringLiteral("fake-java/bin/java")), fakeJava));
        LauncherPartLaunch::setStandaloneJarsFolder(QStringLiteral(TH_JARS_DIR));
        const QString root = m_env->path(QStringLiteral("instances/inst"));
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        GameInstanceTests::writeLocalGame(*m_instance, {});
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
        QDir().mkpath(m_instance->gameRoot());
        m_session = GameInstanceTests::onlineSession();
    }
    void cleanup()
    {
        LauncherPartLaunch::setStandaloneJarsFolder(QString());
        LauncherPartLaunch::setWindowRestorer({});
        m_instance.reset();
        m_env.reset();
    }

    // What the child gets: no dock options on this system, even from the player's own Java
    // arguments; the agent, the library path, the launch jar first on the class path and the entry
    // class; the script on standard input before the release line. The log shows the arguments
    // censored.
    void commandLineAndScript()
    {
        m_env->set(QStringLiteral("JvmArgs"), QStringLiteral("-Xdock:name=Mine -Dtoken=secret-token"));
        m_session->authAgentPath = QStringLiteral("/opt/agent.jar");
        LogCapture launcherLog;
        const LaunchOutcome outcome = launch(Then::Launch);
        QCOMPARE(outcome.state, Task::State::Succeeded);

        const QStringList args = lines(QStringLiteral("java-args.txt"));
        for (const QString &arg : args)
            QVERIFY2(!arg.startsWith(QLatin1String("-Xdock")), qPrintable(arg));
        QVERIFY(args.contains(QStringLiteral("-Dtoken=secret-token")));
        const qsizetype agent = args.indexOf(QStringLiteral("-javaagent:/opt/agent.jar=") + BuildConfig.siteUrl + QStringLiteral("/api/minecraft/"));
        QVERIFY2(agent >= 0, qPrintable(args.join('\n')));
        QCOMPARE(args.at(agent + 1), QStringLiteral("-Dauthlibinjector.noShowServerName"));
        QCOMPARE(args.at(agent + 2), QStringLiteral("-Dhttp.agent=TorvellaVarno/%1").arg(BuildConfig.buildNumber));
        QCOMPARE(args.at(agent + 3), QStringLiteral("-Djava.library.path=") + m_instance->getNativePath());
        QCOMPARE(args.at(agent + 4), QStringLiteral("-cp"));
        QCOMPARE(args.at(agent + 5).split(QLatin1Char(':')),
                 QStringList{QStringLiteral(TH_JARS_DIR "/NewLaunch.jar")} + m_instance->getClassPath());
        QCOMPARE(args.last(), QStringLiteral("org.quarnlauncher.EntryPoint"));

        const QStringList input = lines(QStringLiteral("stdin.txt"));
        QCOMPARE(input, m_instance->createLaunchScript(m_session, nullptr).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                            + QStringList{QStringLiteral("launch")});

        const QStringList logged = outcome.rows.filter(QStringLiteral("Java arguments:"));
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged.first().contains(QStringLiteral("-Dtoken=<ACCESS TOKEN>")), qPrintable(logged.first()));
        QVERIFY(!outcome.rows.join('\n').contains(QStringLiteral("secret-token")));
        // The launcher's own log has the whole command line, censored as well.
        QVERIFY(!launcherLog.lines().filter(QStringLiteral("org.quarnlauncher.EntryPoint")).filter(QStringLiteral("-Dtoken=<ACCESS TOKEN>")).isEmpty());
        QVERIFY(!launcherLog.contains(QStringLiteral("secret-token")));
    }

    // Without an agent path none of the three agent arguments appear.
    void noAgentWithoutAgentPath()
    {
        QCOMPARE(launch(Then::Launch).state, Task::State::Succeeded);
        for (const QString &arg : lines(QStringLiteral("java-args.txt")))
            QVERIFY2(!arg.startsWith(QLatin1String("-javaagent:")) && !arg.startsWith(QLatin1String("-Dauthlibinjector"))
                         && !arg.startsWith(QLatin1String("-Dhttp.agent")),
                     qPrintable(arg));
    }

    // The end of the game decides the step's end: a clean exit succeeds, any other code is a
    // crash, and a game cancelled while held was aborted by the user, not a success.
    void howTheGameEnds_data()
    {
        QTest::addColumn<bool>("release");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::newRow("exit 0") << true << 0 << int(Task::State::Succeeded) << "";
        QTest::newRow("exit 3") << true << 3 << int(Task::State::Failed) << "Game crashed.";
        QTest::newRow("cancelled while held") << false << 0 << int(Task::State::AbortedByUser) << "Aborted";
    }
    void howTheGameEnds()
    {
        QFETCH(bool, release);
        QFETCH(int, exitCode);
        QFETCH(int, state);
        QFETCH(QString, reason);
        QVERIFY(TestFiles::write(gameFile(QStringLiteral("exitcode")), QByteArray::number(exitCode)));
        const LaunchOutcome outcome = launch(release ? Then::Launch : Then::Abort);
        QCOMPARE(int(outcome.state), state);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(lines(QStringLiteral("stdin.txt")).last(), release ? QStringLiteral("launch") : QStringLiteral("abort"));
        // Only a released game counts as played.
        QCOMPARE(m_instance->lastLaunch() > 0, release);
        QVERIFY(!m_instance->isRunning());
        QCOMPARE(m_instance->hasCrashed(), state == int(Task::State::Failed));
    }

    // A game killed on request after its release was aborted by the user, not crashed.
    void killAfterReleaseIsAnAbort()
    {
        const LaunchOutcome outcome = launch(Then::Kill);
        QVERIFY(m_releasedBeforeKill);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        QVERIFY(outcome.rows.contains(QStringLiteral("Process was killed by user.")));
        QVERIFY(!m_instance->hasCrashed());
    }

    // The wrapper is split into words as typed, and variables are expanded inside each word: an
    // instance name cannot add words or quotes.
    void wrapperWordsBeforeVariables()
    {
        const QString wrapper = writeProgram(m_env->path(QStringLiteral("bin/wrap")), fakeWrapper);
        const QString hostileName = QStringLiteral("My Pack\" $(touch pwned) 'x");
        m_instance->setName(hostileName);
        m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
        m_instance->settings()->set(QStringLiteral("WrapperCommand"), wrapper + QStringLiteral(" --tag $INST_NAME"));
        const LaunchOutcome outcome = launch(Then::Launch);
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(lines(QStringLiteral("wrapper-args.txt")), QStringList({QStringLiteral("--tag"), hostileName}));
        QVERIFY(!QFileInfo::exists(gameFile(QStringLiteral("pwned"))));
        QCOMPARE(lines(QStringLiteral("stdin.txt")).last(), QStringLiteral("launch"));
    }

    // Failures before anything starts: each ends the step with its own reason, and no child runs.
    void startFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrapper not found") << "wrapper" << "The wrapper command \"no-such-wrapper-here\" couldn't be found.";
        QTest::newRow("launch jar missing") << "jar" << "Launcher library could not be found. Please check your installation.";
        QTest::newRow("join host not a host") << "host" << "The server address \"bad host;\" is not a valid host name or address.";
        QTest::newRow("Java missing") << "java" << "Could not launch Minecraft: ";
        QTest::newRow("launch script refused") << "script" << "Not launching: the launch script entry \"";
    }
    void startFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        MinecraftTarget::Ptr target;
        if (failure == QLatin1String("wrapper")) {
            m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
            m_instance->settings()->set(QStringLiteral("WrapperCommand"), QStringLiteral("no-such-wrapper-here --with args"));
        } else if (failure == QLatin1String("jar")) {
            LauncherPartLaunch::setStandaloneJarsFolder(m_env->path(QStringLiteral("empty")));
        } else if (failure == QLatin1String("script")) {
            m_instance->setName(QStringLiteral("Evil\nmainClass other.Main"));
        } else if (failure == QLatin1String("host")) {
            target = std::make_shared<MinecraftTarget>();
            target->address = QStringLiteral("bad host;");
            target->port = 25570;
        } else {
            m_env->set(QStringLiteral("JavaPath"), m_env->path(QStringLiteral("no/java")));
        }
        const LaunchOutcome outcome = launch(Then::Launch, target);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
        QCOMPARE(outcome.levelOf(outcome.reason), int(MessageLevel::Fatal));
        QVERIFY(!QFileInfo::exists(gameFile(QStringLiteral("java-args.txt"))));
    }

    // With "CloseAfterLaunch" the windows close once the game reports its player, and the
    // launcher's window comes back however the game ends: a clean exit, a crash or a kill.
    void closeAfterLaunch_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<int>("then");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("clean exit") << true << int(Then::Launch) << 0;
        QTest::newRow("crash") << true << int(Then::Launch) << 3;
        QTest::newRow("kill") << true << int(Then::Kill) << 0;
        QTest::newRow("setting off") << false << int(Then::Launch) << 0;
    }
    void closeAfterLaunch()
    {
        QFETCH(bool, setting);
        QFETCH(int, then);
        QFETCH(int, exitCode);
        m_env->set(QStringLiteral("CloseAfterLaunch"), setting);
        QVERIFY(TestFiles::write(gameFile(QStringLiteral("exitcode")), QByteArray::number(exitCode)));
        int restored = 0;
        LauncherPartLaunch::setWindowRestorer([&restored] { ++restored; });
        QWindow window;
        window.show();
        QVERIFY(window.isVisible());
        QVERIFY(launch(Then(then)).finished);
        QCOMPARE(window.isVisible(), !setting);
        QCOMPARE(restored, setting ? 1 : 0);
    }
};

QTEST_MAIN(JavaLaunchStepTest)
#include "tst_JavaLaunchStep.moc"
