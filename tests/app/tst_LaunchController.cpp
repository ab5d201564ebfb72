/*
 * Drives LaunchController through account choice, launch mode, profiler and console handling to
 * its final task state. Before each test, init() builds a fresh instance, account list and set of
 * prompts. A test then adjusts the prompts, the settings or the instance's outcome, and
 * makeController() hands them to a new controller. In most tests run() starts that controller and
 * waits for its end, after which the state, the session left on the instance and the questions
 * noted by the prompts are compared. The Java argument check is also tested directly, with no
 * controller.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "ui/java/JavaCommon.h"
#include "app/LaunchController.h"
#include "core/INISettingsObject.h"
#include "instances/BaseInstance.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "launch/PrintServers.h"
#include "launch/TextPrint.h"
#include "launch/tools/BaseProfilerFactory.h"
#include "LaunchFakes.h"
#include "ui/instancewindow/InstanceWindow.h"

// The controller's decisions, driven with a stand-in instance whose launch records what the
// controller put in front of it (LaunchFakes.h), real account objects in the states under test,
// and answers given in place of the dialogs.
namespace {

// How the stand-in profiler answers when the launch asks it to attach.
enum class ProfilerAnswer { CheckFails, Ready, CannotStart };

// Answers the attach request at once, from inside beginProfilingImpl(), so no external tool is
// started and the signal arrives before the call returns.
class FakeProfiler final : public BaseProfiler {
    Q_OBJECT
public:
    FakeProfiler(ProfilerAnswer answer, BaseInstance *instance, QObject *parent)
        : BaseProfiler(nullptr, instance, parent), m_answer(answer)
    {}

protected:
    // Emits exactly one signal per call. CheckFails would also take the abort branch, but the
    // launch is expected to stop at the factory's check, before a profiler is created.
    void beginProfilingImpl(LaunchTask *) override
    {
        if (m_answer == ProfilerAnswer::Ready)
            emit readyToLaunch(QStringLiteral("attach to port 4242"));
        else
            emit abortLaunch(QStringLiteral("no agent"));
    }

private:
    ProfilerAnswer m_answer;
};

// The check and the profilers it creates share one answer. Together with the counter this lets a
// test tell a launch stopped at the check from one stopped by the profiler itself.
class FakeProfilerFactory final : public BaseProfilerFactory {
public:
    explicit FakeProfilerFactory(ProfilerAnswer answer) : m_answer(answer) {}
    // Stays 0 when the check fails or the launch is managed.
    int created = 0;

    // Ends up in the text shown for a failed check: "Profiler check for Fake failed: no folder
    // set".
    QString name() const override { return QStringLiteral("Fake"); }
    void registerSettings(SettingsObjectPtr) override {}
    BaseExternalTool *createTool(BaseInstance *instance, QObject *parent) override
    {
        ++created;
        return new FakeProfiler(m_answer, instance, parent);
    }
    // On failure the reason is written through error, so the caller must pass a valid pointer; on
    // success the string is left untouched.
    bool check(QString *error) override
    {
        if (m_answer != ProfilerAnswer::CheckFails)
            return true;
        *error = QStringLiteral("no folder set");
        return false;
    }
    // The path is ignored, so both overloads give the same verdict.
    bool check(const QString &, QString *error) override { return check(error); }

private:
    ProfilerAnswer m_answer;
};

// One call of the chooseOfflineName prompt, kept so that its wording and suggested name can be
// compared after the run.
struct NameQuestion {
    QString title;
    QString message;
    QString suggestion;
};

}  // namespace

// The members are shared by all tests and set up again by init(). m_dir is the exception: it lives
// as long as the test object, so cleanup() does not remove files a test has written there.
class LaunchControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Handed to makeFakeInstance(), which makes the instance on top of it. The console options are
    // set here, not on the instance.
    std::shared_ptr<SettingsObject> m_globalSettings;
    SettingsObjectPtr m_settings;
    // Owned here and lent to the controllers as a raw pointer. The controllers are locals of the
    // test functions, so the instance is reset after those locals are gone.
    std::unique_ptr<FakeInstance> m_instance;
    std::unique_ptr<AccountList> m_accounts;
    QList<NameQuestion> m_nameQuestions;
    // What the name prompt returns: a string is the name entered, nullopt a cancelled question.
    std::optional<QString> m_nameAnswer;
    QStringList m_reauthQuestions;
    LaunchController::Prompts m_prompts;

    // Prompts are handed over here, so a test puts its own answers into m_prompts before calling
    // this.
    shared_qobject_ptr<LaunchController> makeController()
    {
        auto controller = makeShared<LaunchController>();
        controller->setInstance(m_instance.get());
        controller->setAccounts(m_accounts.get());
        controller->setPrompts(m_prompts);
        return controller;
    }

    // Steve and Alex, both signed in, with no default chosen yet.
    std::pair<MinecraftAccount::Ptr, MinecraftAccount::Ptr> addTwoReadyAccounts()
    {
        auto steve = microsoftAccount(QStringLiteral("Steve"), AccountState::Ready);
        auto alex = microsoftAccount(QStringLiteral("Alex"), AccountState::Ready);
        m_accounts->addAccount(steve);
        m_accounts->addAccount(alex);
        return {steve, alex};
    }

    // Runs the controller to its end and gives its final state.
    Task::State run(LaunchController &controller)
    {
        // Connected before start(), because a launch can end inside that call and its signal would
        // otherwise be missed.
        QSignalSpy finished(&controller, &Task::finished);
        controller.start();
        // Waiting after the signal has already come would sit out the full 10 seconds. If the
        // controller does not end in that time, its unfinished state is returned and the caller's
        // comparison fails.
        if (finished.isEmpty())
            finished.wait(10000);
        return controller.getState();
    }

private slots:
    // Qt Test calls this before each test function and, for tests with a _data function, before
    // each row, so no row sees the accounts or answers of the one before. If a check in here
    // fails, the test itself is not run.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_instance = makeFakeInstance(m_dir.path(), m_globalSettings);
        QVERIFY(m_instance);
        m_settings = m_instance->settings();
        m_accounts = std::make_unique<AccountList>();
        m_nameQuestions.clear();
        m_nameAnswer = QStringLiteral("Steve");
        m_reauthQuestions.clear();

        // The defaults stay in place for prompts not replaced below, such as setupProfile,
        // confirmKill and showConsole. A test that leads the controller to one of those sets its
        // own answer first.
        m_prompts = LaunchController::defaultPrompts();
        // Applies the real argument rules, without the message box, so a launch with bad arguments
        // is refused for the true reason.
        m_prompts.checkJvmArgs = [](const QString &args, QWidget *) { return JavaCommon::jvmArgsProblem(args) == JavaCommon::JvmArgsProblem::None; };
        // m_nameAnswer is read when the question is asked, not now, so a test can still change the
        // answer after init().
        m_prompts.chooseOfflineName = [this](const QString &title, const QString &message, const QString &suggestion, QWidget *) {
            m_nameQuestions.append({title, message, suggestion});
            return m_nameAnswer;
        };
        // Answers as a cancelled choice: no account, and nothing to keep as default.
        m_prompts.selectAccount = [](AccountList *, const QString &, QWidget *) { return std::pair<MinecraftAccount::Ptr, bool>{nullptr, false}; };
        // Declines after noting the reason, so an account that needs a new sign-in ends the launch
        // unless a test replaces this answer.
        m_prompts.askReauthenticate = [this](const QString &reason, QWidget *) {
            m_reauthQuestions << reason;
            return false;
        };
        m_prompts.showError = [](const QString &, const QString &, QWidget *) {};
    }
    // Runs after failed tests too. The instance goes first, while the account list and the
    // settings held here still exist.
    void cleanup()
    {
        m_instance.reset();
        m_accounts.reset();
        m_settings.reset();
        m_globalSettings.reset();
    }

    // With no account at all, the controller asks for a name to create an offline one. Cancelling
    // counts as the player's abort, not as a failure, and must leave neither an account nor a
    // launch task behind.
    void noAccountCancelled()
    {
        m_nameAnswer = std::nullopt;
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::AbortedByUser);
        QCOMPARE(m_nameQuestions.size(), 1);
        QCOMPARE(m_nameQuestions.first().message, QStringLiteral("Please enter your desired username to add your offline account."));
        QCOMPARE(m_accounts->count(), 0);
        QVERIFY(!m_instance->getLaunchTask());
    }

    // The name entered becomes a new account, the default account and the player name of the
    // session. The actual mode is Offline although the test did not ask for it, because the
    // account itself is an offline one.
    void noAccountMakesOfflineAccount()
    {
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(m_accounts->count(), 1);
        QVERIFY(m_accounts->defaultAccount());
        QCOMPARE(m_accounts->defaultAccount()->profileName(), QStringLiteral("Steve"));
        QCOMPARE(controller->actualLaunchMode(), LaunchMode::Offline);
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Steve"));
        // An offline account asked to launch normally may still fetch game files.
        QVERIFY(m_instance->lastSession->networkAllowed);
        QCOMPARE(m_nameQuestions.size(), 1);  // only the new-account question, no name question
    }

    // Steve is the default in every row, so only the row naming Alex can show that the instance's
    // own choice goes first. "Nobody-id" matches neither account and must not stop the launch.
    void accountChoice_data()
    {
        QTest::addColumn<QString>("instanceAccountId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("instance account wins") << "Alex-id" << "Alex";
        QTest::newRow("unknown id falls back to default") << "Nobody-id" << "Steve";
        QTest::newRow("empty id uses default") << "" << "Steve";
    }
    void accountChoice()
    {
        QFETCH(QString, instanceAccountId);
        QFETCH(QString, expected);
        const auto [steve, alex] = addTwoReadyAccounts();
        m_accounts->setDefaultAccount(steve);
        // m_settings is the instance's own settings object, so the controller finds this id when
        // it looks at the instance.
        m_settings->set(QStringLiteral("InstanceAccountId"), instanceAccountId);
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(controller->accountToUse()->profileName(), expected);
        QCOMPARE(controller->actualLaunchMode(), LaunchMode::Normal);
        QVERIFY(m_nameQuestions.isEmpty());
    }

    void accountAskedForWithoutDefault_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("useAsDefault");
        QTest::newRow("chosen and kept as default") << true << true;
        QTest::newRow("chosen for this launch only") << true << false;
        QTest::newRow("cancelled") << false << false;
    }
    // Accounts exist but none is the default, so the controller has to ask. The flag returned with
    // the account decides only whether the choice is remembered; this launch uses Alex either way.
    void accountAskedForWithoutDefault()
    {
        QFETCH(bool, chosen);
        QFETCH(bool, useAsDefault);
        const auto [steve, alex] = addTwoReadyAccounts();
        QStringList asked;
        m_prompts.selectAccount = [&](AccountList *, const QString &message, QWidget *) {
            asked << message;
            // A null account means cancelled; the second value asks to keep the account as
            // default.
            return std::pair<MinecraftAccount::Ptr, bool>{chosen ? alex : nullptr, useAsDefault};
        };
        auto controller = makeController();
        QCOMPARE(run(*controller), chosen ? Task::State::Succeeded : Task::State::AbortedByUser);
        QCOMPARE(asked, QStringList{QStringLiteral("Which account would you like to use?")});
        // Covers all three rows: Alex is the default exactly when the flag was set. For "chosen
        // for this launch only" both sides are false.
        QCOMPARE(m_accounts->defaultAccount() == alex, useAsDefault);
        if (chosen)
            QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Alex"));
        else
            QVERIFY(!m_instance->getLaunchTask());
    }

    // Agreeing to sign in again puts the new account in the place of the expired one: the count
    // stays 1 and the default moves to it. The same launch then goes on online. The differing
    // name, Steve2, shows that the session was made from the new account.
    void reauthenticationReplacesTheAccount()
    {
        auto steve = microsoftAccount(QStringLiteral("Steve"), AccountState::Expired);
        m_accounts->addAccount(steve);
        m_accounts->setDefaultAccount(steve);
        auto renewed = microsoftAccount(QStringLiteral("Steve2"), AccountState::Ready);
        m_prompts.askReauthenticate = [this](const QString &reason, QWidget *) {
            m_reauthQuestions << reason;
            return true;
        };
        m_prompts.newMicrosoftAccount = [&](QWidget *) { return renewed; };
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(m_reauthQuestions, QStringList{QStringLiteral("'Steve' has expired and needs to be reauthenticated")});
        QCOMPARE(m_accounts->count(), 1);
        QCOMPARE(m_accounts->defaultAccount(), renewed);
        QCOMPARE(controller->accountToUse(), renewed);
        QCOMPARE(controller->actualLaunchMode(), LaunchMode::Normal);
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Steve2"));
    }

    void missingGameProfileNeedsSetUp_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("set up") << true;
        QTest::newRow("declined") << false;
    }
    void missingGameProfileNeedsSetUp()
    {
        QFETCH(bool, accepted);
        auto account = microsoftAccount(QStringLiteral("Steve"), AccountState::Ready);
        // Without a profile id the account is signed in but has no game profile, so its Ready
        // state alone must not let the launch through.
        account->accountDataForSignIn()->profile.id.clear();
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        int setUps = 0;
        m_prompts.setupProfile = [&](const MinecraftAccount::Ptr &, QWidget *) {
            ++setUps;
            return accepted;
        };
        auto controller = makeController();
        QCOMPARE(run(*controller), accepted ? Task::State::Succeeded : Task::State::AbortedByUser);
        // One question is enough even when accepted: this prompt leaves the id empty, and the
        // controller goes on after the yes without asking again.
        QCOMPARE(setUps, 1);
        QCOMPARE(bool(m_instance->getLaunchTask()), accepted);
    }

    void killIsConfirmedFirst()
    {
        auto account = microsoftAccount(QStringLiteral("Steve"), AccountState::Ready);
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        int asked = 0;
        m_prompts.confirmKill = [&](QWidget *) {
            ++asked;
            return false;
        };
        // Leaves the launch task unfinished, so there is something to kill. run() is not used
        // here, as it would wait for an end that does not come.
        m_instance->outcome = LaunchOutcome::KeepRunning;
        auto controller = makeController();
        // Nothing to kill before the launch task exists.
        QVERIFY(controller->abort());
        QCOMPARE(asked, 0);
        controller->start();
        // The task pointer is tested first because it is null until the controller has made the
        // task. Waiting for proceeded makes sure the launch is past its preparation before the
        // kill is tried.
        QTRY_VERIFY_WITH_TIMEOUT(m_instance->fakeTask() && m_instance->fakeTask()->proceeded, 10000);
        // A declined confirmation makes abort() return false and must leave both the controller
        // and the launch task running.
        QVERIFY(!controller->abort());
        QCOMPARE(asked, 1);
        QVERIFY(controller->isRunning());
        QVERIFY(!m_instance->fakeTask()->isFinished());
    }

    // Account state, wanted mode and task state travel as ints and are cast back in the test. Each
    // row pairs the account's state and the player's wishes with the mode that results and the
    // question, if one is asked.
    void launchModeDecision_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("wantedMode");
        QTest::addColumn<QString>("offlineName");
        QTest::addColumn<int>("expectedState");
        QTest::addColumn<int>("expectedMode");
        QTest::addColumn<QString>("expectedTitle");  // empty: no name question
        QTest::addColumn<QString>("expectedMessage");
        const int ready = int(AccountState::Ready), working = int(AccountState::Working);
        const int normal = int(LaunchMode::Normal), offline = int(LaunchMode::Offline);
        const int succeeded = int(Task::State::Succeeded), aborted = int(Task::State::AbortedByUser);
        QTest::newRow("ready, online") << ready << normal << QString() << succeeded << normal << QString() << QString();
        QTest::newRow("ready, asked offline") << ready << offline << QString() << succeeded << offline << "Player name"
                                              << "Choose your offline mode player name";
        QTest::newRow("ready, offline with a given name") << ready << offline << "Given" << succeeded << offline << QString() << QString();
        // The one row where the mode used differs from the mode wanted: the account is not ready,
        // so Normal turns into Offline and the reason is put in front of the usual name question.
        QTest::newRow("still working falls back offline")
            << working << normal << QString() << succeeded << offline << "No internet connection"
            << "You are not connected to the Internet, launching in offline mode.\n\nChoose your offline mode player name";
        // The rows that abort carry a mode only to fill the column; the test returns before
        // comparing it.
        QTest::newRow("expired, reauthentication declined")
            << int(AccountState::Expired) << normal << QString() << aborted << normal << QString() << QString();
        QTest::newRow("gone, reauthentication declined") << int(AccountState::Gone) << normal << QString() << aborted << normal << QString() << QString();
        QTest::newRow("disabled, reauthentication declined")
            << int(AccountState::Disabled) << normal << QString() << aborted << normal << QString() << QString();
    }
    void launchModeDecision()
    {
        QFETCH(int, state);
        QFETCH(int, wantedMode);
        QFETCH(QString, offlineName);
        QFETCH(int, expectedState);
        QFETCH(int, expectedMode);
        QFETCH(QString, expectedTitle);
        QFETCH(QString, expectedMessage);
        auto account = microsoftAccount(QStringLiteral("Steve"), AccountState(state));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        // Differs from the suggested name, Steve, so a launch that took the suggestion instead of
        // the answer would be noticed.
        m_nameAnswer = QStringLiteral("Chosen");
        auto controller = makeController();
        controller->setLaunchMode(LaunchMode(wantedMode));
        controller->setOfflineName(offlineName);
        QCOMPARE(int(run(*controller)), expectedState);
        if (expectedState != int(Task::State::Succeeded)) {
            QCOMPARE(m_reauthQuestions.size(), 1);
            // The question for a disabled account is allowed to leave out the account's name.
            QVERIFY(m_reauthQuestions.first().contains(QLatin1String("Steve")) || state == int(AccountState::Disabled));
            QVERIFY(!m_instance->getLaunchTask());
            return;
        }
        QCOMPARE(int(controller->actualLaunchMode()), expectedMode);
        if (expectedTitle.isEmpty()) {
            QVERIFY(m_nameQuestions.isEmpty());
        } else {
            QCOMPARE(m_nameQuestions.size(), 1);
            QCOMPARE(m_nameQuestions.first().title, expectedTitle);
            QCOMPARE(m_nameQuestions.first().message, expectedMessage);
            QCOMPARE(m_nameQuestions.first().suggestion, QStringLiteral("Steve"));
        }
        if (expectedMode == int(LaunchMode::Offline)) {
            // A name set beforehand replaces the question: "Given" is used as it is, while an
            // empty name leads to the prompt and its answer, "Chosen".
            const QString name = offlineName.isEmpty() ? QStringLiteral("Chosen") : offlineName;
            QCOMPARE(m_instance->lastSession->playerName, name);
            // An offline session carries "0" as its token even though the account is a signed-in
            // one, and the network is closed to it because offline mode was the result for a
            // Microsoft account.
            QCOMPARE(m_instance->lastSession->accessToken, QStringLiteral("0"));
            QVERIFY(!m_instance->lastSession->networkAllowed);
        }
    }

    // An offline account already has its player name, so it is not asked for one in a mode where a
    // Microsoft account would be. The network is closed here because offline mode was asked for,
    // unlike in noAccountMakesOfflineAccount().
    void offlineAccountNeverAsked()
    {
        auto account = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        auto controller = makeController();
        controller->setLaunchMode(LaunchMode::Offline);
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QVERIFY(m_nameQuestions.isEmpty());
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Notch"));
        QVERIFY(!m_instance->lastSession->networkAllowed);
    }

    void logLinesInFrontOfTheLaunch_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("modeLine");
        QTest::addColumn<bool>("resolves");
        QTest::newRow("online") << int(LaunchMode::Normal) << "Launched instance in online mode\n" << true;
        QTest::newRow("offline") << int(LaunchMode::Offline) << "Launched instance in offline mode\n" << false;
    }
    // Reads back, in order, what was put in front of the game: the version line, the mode line
    // and, online only, the resolve step. In the offline row the name question is answered with
    // the Steve set by init().
    void logLinesInFrontOfTheLaunch()
    {
        QFETCH(int, mode);
        QFETCH(QString, modeLine);
        QFETCH(bool, resolves);
        auto account = microsoftAccount(QStringLiteral("Steve"), AccountState::Ready);
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        auto controller = makeController();
        controller->setLaunchMode(LaunchMode(mode));
        QCOMPARE(run(*controller), Task::State::Succeeded);
        const QStringList recorded = m_instance->fakeTask()->recorded;
        QVERIFY2(recorded.value(0).startsWith(QLatin1String("Torvella Varno version: ")), qPrintable(recorded.join('|')));
        // value() gives an empty string past the end of the list, so a launch that recorded too
        // little fails the comparison instead of stopping the test program.
        QCOMPARE(recorded.value(1), modeLine);
        QCOMPARE(recorded.value(2).startsWith(QLatin1String("<resolve ")), resolves);
        QCOMPARE(recorded.last(), QStringLiteral("<game started>"));
    }

    void managedLaunch()
    {
        auto account = microsoftAccount(QStringLiteral("Steve"), AccountState::Ready);
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        auto controller = makeController();
        controller->setManaged(true);
        // Starts as true, so the last check passes only if the slot ran and found the game not yet
        // going.
        bool proceededBeforeSignal = true;
        // The flag has to be sampled during the signal: once run() returns, the launch has gone on
        // and the order can no longer be seen.
        connect(controller.get(), &LaunchController::managedGameStarted, this,
                [this, &proceededBeforeSignal] { proceededBeforeSignal = m_instance->fakeTask()->proceeded; });
        QSignalSpy started(controller.get(), &LaunchController::managedGameStarted);
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(started.size(), 1);
        QVERIFY(!proceededBeforeSignal);
    }

    void profilerAttachesBeforeTheGame_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("managed");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("gameStarted");
        QTest::addColumn<QStringList>("shown");
        const int succeeded = int(Task::State::Succeeded), failed = int(Task::State::Failed);
        QTest::newRow("ready: the player is told, then the game starts")
            << int(ProfilerAnswer::Ready) << false << succeeded << true << QStringList{QStringLiteral("ready: attach to port 4242")};
        QTest::newRow("cannot start") << int(ProfilerAnswer::CannotStart) << false << failed << false
                                      << QStringList{QStringLiteral("failed: no agent")};
        QTest::newRow("check fails") << int(ProfilerAnswer::CheckFails) << false << failed << false
                                     << QStringList{QStringLiteral("Error!: Profiler check for Fake failed: no folder set")};
        // The profiler would refuse to start if it were asked, so a launch that succeeds without a
        // message shows that it was left out.
        QTest::newRow("managed launch never attaches one") << int(ProfilerAnswer::CannotStart) << true << succeeded << true << QStringList();
    }
    void profilerAttachesBeforeTheGame()
    {
        QFETCH(int, answer);
        QFETCH(bool, managed);
        QFETCH(int, state);
        QFETCH(bool, gameStarted);
        QFETCH(QStringList, shown);
        auto account = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        QStringList prompts;
        // The three prompts write to one list under different prefixes, so a single comparison
        // checks which of them were called, with what text and in what order.
        m_prompts.profilerReady = [&prompts](const QString &message, QWidget *) { prompts << QStringLiteral("ready: ") + message; };
        m_prompts.profilerFailed = [&prompts](const QString &message) { prompts << QStringLiteral("failed: ") + message; };
        m_prompts.showError = [&prompts](const QString &title, const QString &text, QWidget *) { prompts << title + QStringLiteral(": ") + text; };
        // The controller is given only a pointer. Declared before the controller, the factory is
        // destroyed after it.
        FakeProfilerFactory factory{ProfilerAnswer(answer)};
        auto controller = makeController();
        controller->setManaged(managed);
        controller->setProfiler(&factory);
        QSignalSpy aborted(controller.get(), &Task::aborted);

        QCOMPARE(int(run(*controller)), state);
        QCOMPARE(prompts, shown);
        // The launch task exists even when the profiler's check fails, unlike in the launches
        // stopped at the account, so it can be read here without a null test.
        QCOMPARE(m_instance->fakeTask()->proceeded, gameStarted);
        // The launch task is ended, but the controller reports the profiler's failure, once.
        QCOMPARE(aborted.size(), 0);
        if (state == int(Task::State::Failed))
            QCOMPARE(controller->failReason(), QStringLiteral("Profiler startup failed!"));
        // The whole condition in front of the question mark decides: 1 for an unmanaged launch
        // whose check passed, even if the profiler then could not start, and 0 for a failed check
        // or a managed launch.
        QCOMPARE(factory.created, !managed && answer != int(ProfilerAnswer::CheckFails) ? 1 : 0);
    }

    void failuresReachTheController_data()
    {
        QTest::addColumn<QString>("jvmArgs");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("bad java arguments") << "-Xmx2G" << int(LaunchOutcome::Succeed) << "Invalid Java arguments specified. Please fix this first.";
        QTest::newRow("game failed") << "" << int(LaunchOutcome::Fail) << "The game crashed.";
    }
    // The first row fails before the game: its outcome is Succeed, so the refusal can only come
    // from the arguments. In the second the empty arguments pass and the failure comes from the
    // launch itself.
    void failuresReachTheController()
    {
        QFETCH(QString, jvmArgs);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        auto account = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        m_settings->set(QStringLiteral("JvmArgs"), jvmArgs);
        m_instance->outcome = LaunchOutcome(outcome);
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Failed);
        QCOMPARE(controller->failReason(), reason);
    }

    // The profile is read again at each launch; a damaged one stops every launch, not only the
    // first one of the process.
    void damagedProfileStopsEveryLaunch()
    {
        auto account = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        // Replaces the file after init() has made the instance, so only a fresh read at launch can
        // notice the damage.
        QFile cfg(m_dir.filePath(QStringLiteral("instance.cfg")));
        QVERIFY(cfg.open(QIODevice::WriteOnly));
        // The fourth line, "[Damaged", lacks its closing bracket, which is the line named in the
        // expected message.
        QVERIFY(cfg.write("[General]\nConfigVersion=1.3\nJvmArgs=\"-Xmx1G\"\n[Damaged\nname=x\n") > 0);
        cfg.close();
        for (int launch = 1; launch <= 2; ++launch) {
            // Each call covers one message, and an expected message that does not come fails the
            // test. Setting both again in each round therefore proves that the second launch read
            // the file too.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("A format error occurred while loading INI file"));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Malformed line 4 in"));
            auto controller = makeController();
            QCOMPARE(run(*controller), Task::State::Failed);
            QCOMPARE(controller->failReason(), QStringLiteral("Couldn't load the instance profile."));
            QVERIFY2(!m_instance->lastSession, qPrintable(QString::number(launch)));
        }
    }

    void consoleWindow_data()
    {
        QTest::addColumn<bool>("fromItsWindow");
        QTest::addColumn<bool>("managed");
        QTest::addColumn<bool>("showConsole");
        QTest::addColumn<bool>("showOnError");
        QTest::addColumn<int>("outcome");
        // The pages asked of showConsole, in order. A list holding one empty string is a call that
        // names no page; an empty list means no call.
        QTest::addColumn<QStringList>("opened");
        const int ok = int(LaunchOutcome::Succeed), crash = int(LaunchOutcome::Fail);
        QTest::newRow("defaults, game ends well") << false << false << false << true << ok << QStringList();
        QTest::newRow("defaults, game fails: the console page") << false << false << false << true << crash
                                                                << QStringList{QStringLiteral("console")};
        QTest::newRow("show console at start") << false << false << true << false << ok << QStringList{QString()};
        // The first entry comes from the start of the game, the second from its failure.
        QTest::newRow("both, game fails") << false << false << true << true << crash << QStringList{QString(), QStringLiteral("console")};
        QTest::newRow("managed launch never opens it") << false << true << true << true << crash << QStringList();
        // Launched from its own window, which shows its console when the game starts.
        QTest::newRow("from its window, show console at start") << true << false << true << false << ok << QStringList();
        // The same settings and outcome as "both, game fails", but with one entry instead of two:
        // the start asks for nothing, while the failure still asks for the console page.
        QTest::newRow("from its window, game fails: raised at the console") << true << false << true << true << crash
                                                                            << QStringList{QStringLiteral("console")};
    }
    void consoleWindow()
    {
        QFETCH(bool, fromItsWindow);
        QFETCH(bool, managed);
        QFETCH(bool, showConsole);
        QFETCH(bool, showOnError);
        QFETCH(int, outcome);
        QFETCH(QStringList, opened);
        auto account = MinecraftAccount::createOffline(QStringLiteral("Notch"));
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        m_globalSettings->set(QStringLiteral("ShowConsole"), showConsole);
        m_globalSettings->set(QStringLiteral("ShowConsoleOnError"), showOnError);
        m_instance->outcome = LaunchOutcome(outcome);
        QStringList pages;
        // A failed QCOMPARE returns from the lambda only, so the page is not noted and the run
        // goes on; the test is marked as failed all the same.
        m_prompts.showConsole = [&](BaseInstance *instance, const QString &page) {
            QCOMPARE(instance, m_instance.get());
            pages << page;
        };
        auto controller = makeController();
        controller->setManaged(managed);
        std::unique_ptr<InstanceWindow> window;
        if (fromItsWindow) {
            // The instance's own window as parent widget is what marks the launch as coming from
            // there.
            window = std::make_unique<InstanceWindow>(m_instance.get());
            controller->setParentWidget(window.get());
        }
        // The final state is not compared, since some rows end in a crash; the pages alone decide.
        run(*controller);
        QCOMPARE(pages, opened);
    }

    // Built without makeController(), so accounts are missing as well; the reason reported must
    // still be the missing instance.
    void noInstance()
    {
        auto controller = makeShared<LaunchController>();
        QCOMPARE(run(*controller), Task::State::Failed);
        QCOMPARE(controller->failReason(), QStringLiteral("No instance specified!"));
    }

    void jvmArguments_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<int>("problem");
        const int none = int(JavaCommon::JvmArgsProblem::None), memory = int(JavaCommon::JvmArgsProblem::MemoryOption),
                  version = int(JavaCommon::JvmArgsProblem::VersionOption);
        QTest::newRow("empty") << "" << none;
        QTest::newRow("Xmx") << "-Xmx2G" << memory;
        // The option is found anywhere in the text, even as the value of another one.
        QTest::newRow("Xms inside a word") << "-Dfoo=-Xms512m" << memory;
        QTest::newRow("PermSize") << "-XX:PermSize=128m" << memory;
        QTest::newRow("MaxHeapSize real option") << "-XX:MaxHeapSize=2g" << memory;
        QTest::newRow("MaxHeapSize old spelling") << "-XX-MaxHeapSize" << memory;
        QTest::newRow("InitialHeapSize") << "-XX:InitialHeapSize=1G" << memory;
        // Contains the word PermSize and is still accepted, so the check must not search for that
        // bare word.
        QTest::newRow("MaxPermSize alone") << "-XX:MaxPermSize=256m" << none;
        QTest::newRow("version") << "-version:1.8" << version;
        // The version option stands first in the text, so the result depends on the kind of
        // problem and not on the order.
        QTest::newRow("memory wins over version") << "-version:1.8 -Xmx1G" << memory;
        QTest::newRow("harmless") << "-XX:+UseG1GC -Dfile.encoding=UTF-8" << none;
    }
    // Calls the same function as the checkJvmArgs prompt from init(), where any result other than
    // None refuses the launch.
    void jvmArguments()
    {
        QFETCH(QString, args);
        QFETCH(int, problem);
        QCOMPARE(int(JavaCommon::jvmArgsProblem(args)), problem);
    }
};

// The macro creates a QApplication here, which the InstanceWindow in consoleWindow() needs. The
// moc file is included below because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(LaunchControllerTest)
#include "tst_LaunchController.moc"
