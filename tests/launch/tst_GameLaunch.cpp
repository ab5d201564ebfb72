#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "accounts/AuthSession.h"
#include "game/GameTestSupport.h"
#include "game/InstanceTestSupport.h"
#include "game/MinecraftInstance.h"
#include "java/JavaUtils.h"
#include "launch/CheckJava.h"
#include "launch/CreateGameFolders.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/ExtractNatives.h"
#include "launch/LaunchTask.h"
#include "launch/LauncherPartLaunch.h"
#include "launch/PostLaunchCommand.h"
#include "launch/PreLaunchCommand.h"
#include "launch/PrintInstanceInfo.h"
#include "launch/ReconstructAssets.h"
#include "launch/TextPrint.h"
#include "launch/VerifyJavaInstall.h"

// A whole launch with a real JVM: the launch jar starts the stand-in game, which prints its
// arguments and a few log lines and exits with the code the test chose.
namespace {

enum class Release { Launch, Abort };

}  // namespace

class GameLaunchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    std::shared_ptr<SettingsObject> m_global;
    std::unique_ptr<MinecraftInstance> m_instance;

    // The launch steps in launch order, as the game instance lines them up for an offline launch.
    shared_qobject_ptr<LaunchTask> assemble(const AuthSession::Ptr &session, const MinecraftTarget::Ptr &target)
    {
        auto task = LaunchTask::create(m_instance.get());
        auto *inst = m_instance.get();
        task->appendStep(makeShared<TextPrint>(task.get(), QStringLiteral("Minecraft folder is:\n  %1\n").arg(inst->gameRoot()),
                                               MessageLevel::Launcher));
        task->appendStep(makeShared<CreateGameFolders>(task.get()));
        task->appendStep(makeShared<CheckJava>(task.get()));
        task->appendStep(makeShared<VerifyJavaInstall>(task.get()));
        if (!inst->getPreLaunchCommand().isEmpty()) {
            auto step = makeShared<PreLaunchCommand>(task.get());
            step->setWorkingDirectory(inst->gameRoot());
            task->appendStep(step);
        }
        task->appendStep(makeShared<EnsureAvailableMemory>(task.get(), inst));
        task->appendStep(makeShared<PrintInstanceInfo>(task.get(), session, target));
        task->appendStep(makeShared<ExtractNatives>(task.get()));
        task->appendStep(makeShared<ReconstructAssets>(task.get()));
        auto game = makeShared<LauncherPartLaunch>(task.get());
        game->setWorkingDirectory(inst->gameRoot());
        game->setAuthSession(session);
        game->setTargetToJoin(target);
        task->appendStep(game);
        if (!inst->getPostExitCommand().isEmpty()) {
            auto step = makeShared<PostLaunchCommand>(task.get());
            step->setWorkingDirectory(inst->gameRoot());
            task->appendStep(step);
        }
        task->setCensorFilter(inst->createCensorFilterFromSession(session));
        return task;
    }

    struct Outcome {
        bool finished = false;
        Task::State state = Task::State::Inactive;
        QString reason;
        QStringList rows;
        QList<int> levels;
    };

    Outcome launch(Release release, const MinecraftTarget::Ptr &target = {})
    {
        auto session = std::make_shared<AuthSession>();
        session->uuid = QStringLiteral("0123456789abcdef0123456789abcdef");
        session->MakeOffline(QStringLiteral("Stand_In"));
        session->launchMode = 1;
        auto task = assemble(session, target);
        connect(task.get(), &LaunchTask::readyForLaunch, task.get(), [&task, release] {
            if (release == Release::Launch)
                task->proceed();
            else
                task->abort();
        });
        QSignalSpy finished(task.get(), &Task::finished);
        task->start();
        Outcome outcome;
        outcome.finished = !finished.isEmpty() || finished.wait(120000);
        outcome.state = task->getState();
        outcome.reason = task->failReason();
        outcome.rows = logRows(*task->getLogModel());
        outcome.levels = logLevels(*task->getLogModel());
        if (!outcome.finished)
            qWarning().noquote() << outcome.rows.join(QLatin1Char('\n'));
        return outcome;
    }

    QString gameFile(const QString &name) const { return FS::PathCombine(m_instance->gameRoot(), name); }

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
        m_global = m_env->settings();
        GameInstanceTests::registerGameSettings(*m_global);
        m_global->set(QStringLiteral("JavaPath"), systemJava());
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_env->path(QStringLiteral("java")));
        LauncherPartLaunch::setStandaloneJarsFolder(QStringLiteral(TH_JARS_DIR));

        const QString root = m_env->path(QStringLiteral("instances/inst"));
        QDir().mkpath(root);
        m_instance = std::make_unique<MinecraftInstance>(m_global, std::make_unique<INISettingsObject>(root + "/instance.cfg"), root);
        GameInstanceTests::writeLocalGame(
            *m_instance,
            {{"mainClass", "org.example.standin.Game"},
             {"libraries", QJsonArray{QJsonObject{{"name", "org.example:standin:1"}}}},
             {"minecraftArguments", "--username ${auth_player_name} --gameDir ${game_directory} --assetsDir ${assets_root}"}});
        QVERIFY(GameInstanceTests::resolveOffline(*m_instance));
        // The stand-in game is every file of the class path, the game jar included.
        for (const QString &path : m_instance->getClassPath()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QVERIFY(QFile::copy(QStringLiteral(TH_STANDIN_JAR), path));
        }
        QDir().mkpath(m_instance->gameRoot());
    }

    void cleanup()
    {
        m_instance.reset();
        m_global.reset();
        m_env.reset();
    }

    void launchRunsTheGame()
    {
        // The wrapper copies what the launcher writes to the launch jar into a file, up to the
        // release line, and hands the rest of the command line to Java unchanged.
        m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
        m_instance->settings()->set(QStringLiteral("WrapperCommand"),
                                    QStringLiteral("sh -c \"sed -u -e 'w script.txt' -e '/^launch$/q' | $0 $@\""));
        m_instance->settings()->set(QStringLiteral("PreLaunchCommand"), QStringLiteral("touch pre.txt"));
        m_instance->settings()->set(QStringLiteral("PostExitCommand"), QStringLiteral("touch post.txt"));
        auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(QStringLiteral("play.example.invalid:25570"), false));

        const Outcome outcome = launch(Release::Launch, target);
        QVERIFY(outcome.finished);
        QVERIFY2(outcome.state == Task::State::Succeeded, qPrintable(outcome.reason + "\n" + outcome.rows.join('\n')));

        QFile script(gameFile(QStringLiteral("script.txt")));
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.contains(QStringLiteral("mainClass org.example.standin.Game")));
        QVERIFY(lines.contains(QStringLiteral("userName Stand_In")));
        QVERIFY(lines.contains(QStringLiteral("serverAddress play.example.invalid")));
        QVERIFY(lines.contains(QStringLiteral("serverPort 25570")));
        QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("launcher standard"));
        QCOMPARE(lines.last(), QStringLiteral("launch"));

        auto argAfter = [&](const QString &flag) {
            const qsizetype at = outcome.rows.indexOf(QStringLiteral("arg: ") + flag);
            return at >= 0 && at + 1 < outcome.rows.size() ? outcome.rows.at(at + 1).mid(5) : QString();
        };
        QCOMPARE(argAfter(QStringLiteral("--username")), QStringLiteral("Stand_In"));
        QCOMPARE(argAfter(QStringLiteral("--gameDir")), QDir(m_instance->gameRoot()).absolutePath());
        QCOMPARE(argAfter(QStringLiteral("--assetsDir")), QDir(m_env->path(QStringLiteral("assets"))).absolutePath());
        QCOMPARE(argAfter(QStringLiteral("--server")), QStringLiteral("play.example.invalid"));
        QCOMPARE(argAfter(QStringLiteral("--port")), QStringLiteral("25570"));

        auto levelOf = [&](const QString &suffix) {
            for (qsizetype i = 0; i < outcome.rows.size(); ++i)
                if (outcome.rows.at(i).endsWith(suffix))
                    return outcome.levels.at(i);
            return -1;
        };
        QCOMPARE(levelOf(QStringLiteral("[Render thread/INFO] [net.minecraft.client.Minecraft]: Setting user: standin")),
                 int(MessageLevel::Info));
        QCOMPARE(levelOf(QStringLiteral("[Render thread/WARN] [net.minecraft.client.Minecraft]: Something looks odd")),
                 int(MessageLevel::Warning));
        QCOMPARE(levelOf(QStringLiteral("[main/ERROR]: a plain error line")), int(MessageLevel::Error));
        QCOMPARE(levelOf(QStringLiteral("a prefixed warning")), int(MessageLevel::Warning));
        QCOMPARE(levelOf(QStringLiteral("java.lang.IllegalStateException: on standard error")), int(MessageLevel::Error));
        QCOMPARE(levelOf(QStringLiteral("Process exited with code 0.")), int(MessageLevel::Launcher));

        QVERIFY(QFile::exists(gameFile(QStringLiteral("pre.txt"))));
        QVERIFY(QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(outcome.rows.contains(QStringLiteral("Post-Launch command ran successfully.\n\n")));
    }

    void gameExitCodeFailsLaunch()
    {
        GameInstanceTests::writeText(gameFile(QStringLiteral("exitcode.txt")), "5\n");
        m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
        m_instance->settings()->set(QStringLiteral("PostExitCommand"), QStringLiteral("touch post.txt"));
        const Outcome outcome = launch(Release::Launch);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, QStringLiteral("Game crashed."));
        QVERIFY(outcome.rows.contains(QStringLiteral("Process exited with code 5.")));
        QVERIFY(!QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(m_instance->hasCrashed());
    }

    void abortNeverStartsTheGame()
    {
        m_instance->settings()->set(QStringLiteral("OverrideCommands"), true);
        m_instance->settings()->set(QStringLiteral("PostExitCommand"), QStringLiteral("touch post.txt"));
        const Outcome outcome = launch(Release::Abort);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        for (const QString &row : outcome.rows)
            QVERIFY2(!row.startsWith(QStringLiteral("arg: ")) && !row.contains(QStringLiteral("Setting user")), qPrintable(row));
        QVERIFY(outcome.rows.contains(QStringLiteral("Launch aborted by the launcher.")));
        QVERIFY(!QFile::exists(gameFile(QStringLiteral("post.txt"))));
        QVERIFY(!m_instance->hasCrashed());
        QVERIFY(!m_instance->isRunning());
    }
};

QTEST_MAIN(GameLaunchTest)
#include "tst_GameLaunch.moc"
