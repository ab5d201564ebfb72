/*
 * Puts single launch steps into a real LaunchTask and checks how the launch ends, what it logs and
 * what it leaves behind. init() builds a fresh instance for each test and data row, taskWith()
 * makes a launch of one step, and run() starts it and waits for its end. The account tests add
 * HeldGame as a second step, so that the launch stays open while they look at it. The question and
 * pressure hooks of EnsureAvailableMemory are static, so cleanup() has to clear them between
 * tests.
 */
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>
#include <unistd.h>

#include "LaunchTestInstance.h"
#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "launch/ClaimAccount.h"
#include "launch/CheckJava.h"
#include "launch/CreateGameFolders.h"
#include "support/FileSizeLimit.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/LaunchTask.h"
#include "launch/PostLaunchCommand.h"
#include "launch/PreLaunchCommand.h"
#include "java/JavaUtils.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

// The small steps of a launch, each run inside a real launch task over a game-like instance.

namespace {

// Stands for the running game: the launch waits in it until it is released or aborted.
class HeldGame final : public LaunchStep {
public:
    // Abortable, because the account test ends its second launch by aborting it while it is held
    // here.
    explicit HeldGame(LaunchTask *parent) : LaunchStep(parent) { setAbortable(true); }
    void proceed() override { emitSucceeded(); }

protected:
    // Reports neither success nor failure, so the launch stays in this step until proceed() or an
    // abort.
    void executeTask() override { emit readyForLaunch(); }
};

// Mode 0 is the one in which the tests expect a claim; mode 1 is their offline launch.
AuthSession::Ptr sessionFor(const QString &name, int launchMode)
{
    auto session = std::make_shared<AuthSession>();
    session->playerName = name;
    session->launchMode = launchMode;
    return session;
}

}  // namespace

class LaunchStepsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchTestSetup> m_setup;

    // The step's constructor gets the task first and then the given arguments. Tests that need two
    // steps, or must set up the step itself, build the task by hand.
    template <typename Step, typename... Args>
    shared_qobject_ptr<LaunchTask> taskWith(Args &&...args)
    {
        auto task = LaunchTask::create(m_setup->instance.get());
        task->appendStep(makeShared<Step>(task.get(), std::forward<Args>(args)...));
        return task;
    }

    // Starts the task and waits for its end; true when it succeeded.
    bool run(LaunchTask &task)
    {
        task.start();
        // A step may finish inside start(). A spy made after that would miss the signal and wait
        // out the full minute, so the state is checked first. A timeout returns false just like a
        // failure, which is why tests that expect a failure also compare the reason or the log.
        if (!task.isFinished()) {
            QSignalSpy finished(&task, &Task::finished);
            if (!finished.wait(60000))
                return false;
        }
        return task.wasSuccessful();
    }

private slots:
    void init()
    {
        m_setup = std::make_unique<LaunchTestSetup>();
        QProcessEnvironment env;
        // The value holds blanks, both kinds of quote and a command substitution;
        // commandWordsBeforeVariables() relies on it to show that nothing in a value is split or
        // run.
        env.insert(QStringLiteral("INST_NAME"), QStringLiteral("My Pack\" $(touch pwned) 'x"));
        // The environment starts out empty, so PATH is carried over from the test process by hand.
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        m_setup->instance->environment = env;
    }
    void cleanup()
    {
        // The question set in memoryPressure() refers to local variables of that test, so it must
        // not outlive it. cleanup() also runs when a check has failed halfway.
        EnsureAvailableMemory::setQuestion({});
        EnsureAvailableMemory::setPressureSource({});
        m_setup.reset();
    }

    // A claimed account counts as in use from the claim until the launch task has finalized the
    // step, however the launch ends; each launch holds a claim of its own.
    void claimAccountHoldsUseWhileLaunchRuns()
    {
        AccountList accounts;
        auto account = MinecraftAccount::createOffline(QStringLiteral("Steve"));
        accounts.addAccount(account);
        // Starts a launch that claims the account and then stops in HeldGame, so on return the
        // claim step is over but the launch is not.
        auto launchWith = [&] {
            auto task = LaunchTask::create(m_setup->instance.get());
            task->appendStep(makeShared<ClaimAccount>(task.get(), sessionFor(QStringLiteral("Steve"), 0), &accounts));
            task->appendStep(makeShared<HeldGame>(task.get()));
            task->start();
            return task;
        };
        auto first = launchWith();
        QCOMPARE(first->getState(), Task::State::Running);
        // The claim step has already succeeded here; the count holds because steps are finalized
        // only when the launch ends.
        QCOMPARE(account->useCount(), 1u);
        auto second = launchWith();
        QCOMPARE(account->useCount(), 2u);

        // The count goes from 2 to 1 when the first launch succeeds and to 0 when the second is
        // aborted, so both kinds of ending give back exactly one claim.
        first->proceed();
        QVERIFY(first->wasSuccessful());
        QCOMPARE(account->useCount(), 1u);
        QVERIFY(second->abort());
        QCOMPARE(second->getState(), Task::State::AbortedByUser);
        QCOMPARE(account->useCount(), 0u);
    }

    // Each row has its own reason for making no claim: the mode, an unknown name, and a name that
    // differs only in letter case.
    void claimAccountWithoutClaim_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<int>("launchMode");
        QTest::newRow("offline launch") << "Steve" << 1;
        QTest::newRow("no account of that name") << "Alex" << 0;
        QTest::newRow("name in other letter case") << "steve" << 0;
    }
    void claimAccountWithoutClaim()
    {
        QFETCH(QString, player);
        QFETCH(int, launchMode);
        AccountList accounts;
        auto account = MinecraftAccount::createOffline(QStringLiteral("Steve"));
        accounts.addAccount(account);
        auto task = LaunchTask::create(m_setup->instance.get());
        task->appendStep(makeShared<ClaimAccount>(task.get(), sessionFor(player, launchMode), &accounts));
        task->appendStep(makeShared<HeldGame>(task.get()));
        task->start();
        // Finding nothing to claim is no error: the launch has moved on to HeldGame.
        QCOMPARE(task->getState(), Task::State::Running);
        QCOMPARE(account->useCount(), 0u);
        task->proceed();
        QVERIFY(task->wasSuccessful());
        QCOMPARE(account->useCount(), 0u);
    }

    void customCommands_data()
    {
        QTest::addColumn<bool>("post");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("pre ok") << false << "true" << true << "Pre-Launch command ran successfully.\n\n";
        QTest::newRow("pre exits 1") << false << "false" << false << "Pre-Launch command failed with code 1.\n\n";
        QTest::newRow("post exits 3") << true << "sh -c \"exit 3\"" << false << "Post-Launch command failed with code 3.\n\n";
        // No process ran that could have given an exit code; the step still fails, and the text
        // carries 0.
        QTest::newRow("not found") << false << "/nonexistent/cmd" << false << "Pre-Launch command failed with code 0.\n\n";
        // Blanks alone are not taken as "no command set": the step fails with its own message.
        QTest::newRow("blank") << true << "   " << false << "The Post-Launch command is empty.\n\n";
    }
    void customCommands()
    {
        QFETCH(bool, post);
        QFETCH(QString, command);
        QFETCH(bool, succeeds);
        QFETCH(QString, lastLine);
        // The post-launch command is stored under PostExitCommand, a key that does not follow the
        // name of its step.
        m_setup->global->set(post ? QStringLiteral("PostExitCommand") : QStringLiteral("PreLaunchCommand"), command);
        auto task = post ? taskWith<PostLaunchCommand>() : taskWith<PreLaunchCommand>();
        QCOMPARE(run(*task), succeeds);
        // The closing line is logged with its two line breaks, and on failure the very same text
        // is the fail reason.
        QCOMPARE(logRows(*task->getLogModel()).last(), lastLine);
        if (!succeeds)
            QCOMPARE(task->failReason(), lastLine);
    }

    // Words come from the command as typed; a variable's value stays inside its word, however
    // many blanks and quotes it holds. The command's own output reaches the log.
    void commandWordsBeforeVariables()
    {
        QTemporaryDir work;
        // Three double quotes in a row stand for one literal quote, so the last word is "quoted"
        // with its quotes. printf repeats its format for each further argument, which gives one
        // bracketed log line per word and makes the splitting visible.
        m_setup->global->set(QStringLiteral("PreLaunchCommand"),
                             QStringLiteral("printf \"[%s]\\n\" $INST_NAME \"two words\" \"\"\"quoted\"\"\""));
        auto task = LaunchTask::create(m_setup->instance.get());
        auto step = makeShared<PreLaunchCommand>(task.get());
        // If the substitution in INST_NAME were run, touch would create its file in this folder,
        // where the last check looks for it.
        step->setWorkingDirectory(work.path());
        task->appendStep(step);
        QVERIFY(run(*task));
        const QStringList log = logRows(*task->getLogModel());
        QVERIFY(log.contains(QStringLiteral("[My Pack\" $(touch pwned) 'x]")));
        QVERIFY(log.contains(QStringLiteral("[two words]")));
        QVERIFY(log.contains(QStringLiteral("[\"quoted\"]")));
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("pwned"))));
    }

    void abortKillsCommand()
    {
        // The echo tells the test that the shell is up; the sleep keeps it alive far longer than
        // the test needs to abort it.
        m_setup->global->set(QStringLiteral("PreLaunchCommand"), QStringLiteral("sh -c \"echo up; sleep 60\""));
        auto task = taskWith<PreLaunchCommand>();
        QSignalSpy finished(task.get(), &Task::finished);
        task->start();
        // The child has printed, so it runs and the kill reaches it.
        QTRY_VERIFY_WITH_TIMEOUT(logRows(*task->getLogModel()).contains(QStringLiteral("up")), 20000);
        QVERIFY(task->canAbort());
        QVERIFY(task->abort());
        // wait() counts only signals that arrive from now on, so this also shows that abort()
        // returns first and the launch ends later, through the event loop.
        QVERIFY(finished.wait(20000));
        QVERIFY(!task->wasSuccessful());
        QVERIFY(logRows(*task->getLogModel()).contains(QStringLiteral("Process was killed by user.")));
    }

    void memoryPressure_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QList<int>>("expectedLevels");
        QTest::addColumn<bool>("asked");
        // The answer matters only at level 4 with the question switched on. Level 2 just logs a
        // warning and goes on. At level 4 a refusal logs a fatal line and fails the launch, while
        // consent turns the same situation into a warning.
        QTest::newRow("normal") << 1 << true << false << true << QList<int>{} << false;
        QTest::newRow("raised, no question") << 2 << false << false << true << QList<int>{MessageLevel::Warning} << false;
        QTest::newRow("critical, refused") << 4 << true << false << false << QList<int>{MessageLevel::Fatal} << true;
        QTest::newRow("critical, accepted") << 4 << true << true << true << QList<int>{MessageLevel::Warning} << true;
    }
    void memoryPressure()
    {
        QFETCH(int, level);
        QFETCH(bool, ask);
        QFETCH(bool, answer);
        QFETCH(bool, succeeds);
        QFETCH(QList<int>, expectedLevels);
        QFETCH(bool, asked);
        m_setup->instance->settings()->registerSetting(GlobalSettingKeys::LowMemWarning);
        m_setup->instance->settings()->set(QStringLiteral("LowMemWarning"), ask);
        EnsureAvailableMemory::setPressureSource([level] { return quint8(level); });
        QStringList questions;
        // Captures by reference, which is fine while the launch runs inside this function. Title
        // and text are joined with a bar so that one comparison below covers both.
        EnsureAvailableMemory::setQuestion([&](const QString &title, const QString &text) {
            questions << title + QLatin1Char('|') + text;
            return answer;
        });
        auto task = taskWith<EnsureAvailableMemory>(m_setup->instance.get());
        QCOMPARE(run(*task), succeeds);
        // Compares the whole list, so the normal row also proves that nothing is logged.
        QCOMPARE(logLevels(*task->getLogModel()), expectedLevels);
        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(questions.first().startsWith(QStringLiteral("High memory pressure|Your system is under critical")));
        if (!succeeds)
            QCOMPARE(task->failReason(), QStringLiteral("The system is under high memory pressure"));
    }

    // A game folder that takes no file stops the launch naming the folder and why, before the
    // game could lose its saves there; the probe leaves nothing behind.
    void gameFolders_data()
    {
        QTest::addColumn<QString>("refusal");  // how the folder refuses writes; empty: it takes them
        QTest::addColumn<QString>("reason");
        QTest::newRow("writable") << QString() << QString();
        QTest::newRow("a size limit lets no byte in") << "size limit" << "the file would be larger than the system allows";
        QTest::newRow("no permission") << "permissions" << "permission denied";
    }
    void gameFolders()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, reason);
        const QString gameRoot = m_setup->instance->gameRoot();
        // The folder must exist before its permissions can be taken away.
        QVERIFY(FS::ensureFolderPathExists(gameRoot));
        if (refusal == QLatin1String("permissions")) {
            // Read and execute without write: the folder can still be listed, but no entry can be
            // created in it.
            QVERIFY(QFile::setPermissions(gameRoot, QFile::ReadOwner | QFile::ExeOwner));
            // Root is not held back by permission bits, so the refusal cannot be staged; the bits
            // are put back before the skip.
            if (QFileInfo(gameRoot).isWritable() && ::geteuid() == 0) {
                QFile::setPermissions(gameRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("permissions do not stop this user");
            }
        }
        auto task = taskWith<CreateGameFolders>();
        bool succeeded = false;
        {
            // Only one row needs the limit, hence the optional. It ends with this block, so the
            // launch runs under it and the checks do not.
            std::optional<FileSizeLimit> limit;
            if (refusal == QLatin1String("size limit")) {
                limit.emplace(0);
                QVERIFY(limit->active());
            }
            succeeded = run(*task);
        }
        // Comes before the checks, because a failing check returns at once and would leave the
        // folder read-only.
        QFile::setPermissions(gameRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(succeeded, refusal.isEmpty());
        // Hidden files are listed too, so a leftover probe file cannot go unnoticed. Folders are
        // left out, since a successful run creates some.
        QCOMPARE(QDir(gameRoot).entryList(QDir::Files | QDir::Hidden), QStringList());
        if (refusal.isEmpty()) {
            QVERIFY(QFileInfo(FS::PathCombine(gameRoot, QStringLiteral("server-resource-packs"))).isDir());
            return;
        }
        // Both values go into one arg() call, which fills the places in a single pass; a percent
        // sign in the path cannot disturb the reason.
        const QString expected = QStringLiteral("The game folder %1 cannot be written: %2. Check the folder's permissions and the free space on its disk.")
                                     .arg(QDir::toNativeSeparators(gameRoot), reason);
        QCOMPARE(task->failReason(), expected);
        QVERIFY(logRows(*task->getLogModel()).contains(expected));
        // A size limit on files does not by itself forbid new folders, so this shows that the step
        // stops before it creates any.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(gameRoot, QStringLiteral("server-resource-packs"))));
    }

    // The first check runs Java and keeps what it learnt; the next launch of the same binary
    // reads it back without starting Java.
    void javaCheckCachesRecord()
    {
        const QString java = systemJava();
        if (java.isEmpty())
            QSKIP("no Java on this machine");
        JavaUtils::setStandaloneLocations(QStringLiteral(TH_JARS_DIR "/JavaCheck.jar"), m_setup->dir.filePath(QStringLiteral("java")));
        auto settings = m_setup->instance->settings();
        // The keys start without a value, so the first launch finds no record and has to run the
        // check.
        for (const char *key : {"JavaPath", "OverrideJavaLocation", "JavaSignature", "JavaVersion", "JavaArchitecture",
                                "JavaRealArchitecture", "JavaVendor"})
            settings->registerSetting(QString::fromLatin1(key), QVariant());
        settings->set(QStringLiteral("JavaPath"), java);

        auto first = taskWith<CheckJava>();
        QVERIFY(run(*first));
        QVERIFY(logRows(*first->getLogModel()).contains(QStringLiteral("Checking Java version...")));
        // The values depend on the Java found on this machine, so only the signature's length and
        // a non-empty version are checked.
        QCOMPARE(settings->get(QStringLiteral("JavaSignature")).toString().size(), 40);
        QVERIFY(!settings->get(QStringLiteral("JavaVersion")).toString().isEmpty());

        auto second = taskWith<CheckJava>();
        // Started directly and not through run(): no event loop turns between these two lines, so
        // success here means the step did not wait for a process.
        second->start();
        QVERIFY(second->wasSuccessful());
        const QStringList log = logRows(*second->getLogModel());
        QVERIFY(!log.contains(QStringLiteral("Checking Java version...")));
        QVERIFY(log.last().startsWith(QStringLiteral("Java is version ")));
    }

    void javaCheckMissingBinary()
    {
        auto settings = m_setup->instance->settings();
        settings->registerSetting(GlobalSettingKeys::JavaPath);
        // With the override on, the message speaks of the instance's settings.
        settings->registerSetting(InstanceSettingKeys::OverrideJavaLocation, true);
        settings->set(QStringLiteral("JavaPath"), QStringLiteral("/nonexistent/java"));
        auto task = taskWith<CheckJava>();
        QVERIFY(!run(*task));
        // The fail reason is the short form; the advice on what to change is in the first log
        // line.
        QCOMPARE(task->failReason(), QStringLiteral("Java path is not valid."));
        QCOMPARE(logRows(*task->getLogModel()).first(),
                 QStringLiteral("The Java binary \"/nonexistent/java\" couldn't be found. Please fix the Java path override in the "
                                "instance's settings or disable it."));
    }
};

QTEST_GUILESS_MAIN(LaunchStepsTest)
#include "tst_LaunchSteps.moc"
