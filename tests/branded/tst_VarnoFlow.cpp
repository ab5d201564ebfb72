/*
 * Drives VarnoFlow through sign-in, updates, Play, closing and settings, with a recording host and
 * a local fake site in place of the real ones. Each test builds a fresh folder and site, creates
 * the flow with makeFlow(), often jumps to a state with putInState(), then presses a button or
 * emits a host signal. The flow's signals fill the recorder lists, and these are compared with the
 * expected rows, so the order of states counts as well as the last one. Routes, answers and files
 * have to be in place before the step that reads them.
 */
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "BrandedTestSupport.h"
#include "FakeVarnoHost.h"
#include "branded/VarnoFlow.h"
#include "branded/VarnoGameBranding.h"
#include "branded/VarnoResourcePacks.h"
#include "branded/VarnoUpdateCheck.h"
#include "core/Config.h"
#include "instances/GameLikeInstance.h"
#include "instances/InstanceList.h"
#include "support/TestFiles.h"

// The branded window's course without a window: the flow driven through a fake host, with the
// branded site a local fake. What is asserted is where the flow went (the states in order),
// what it asked of its host and what it told the player.
namespace {

using State = VarnoFlow::State;

// Length is part of what is tested: this token is accepted in playOrder(), while the "token" row
// of playStepFailures() cuts it to 42 characters and expects a refusal.
const QByteArray Token = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJK-_0123";  // 43 characters
// The mixed case matters: the "nickname" row answers with "steve_tv" and expects the session to be
// refused.
const QString Nickname = QStringLiteral("Steve_TV");
// The host gets this path as its session address and the fake site routes the POST to it, so both
// sides have to use the same constant.
const QString SessionPath = QStringLiteral("/api/launcher/minecraft-session/");
// The nickname is written out here a second time, so a change to Nickname has to be made in this
// text too.
const QString ReadyWithPack = QStringLiteral("Ваш игровой ник · Steve_TV");

// Turns states into numbers so that a recorded course can be compared with a QList<int> column of
// a data table.
QList<int> ints(const QList<State> &states)
{
    QList<int> out;
    for (State state : states)
        out << int(state);
    return out;
}

// The defaults give the answer that the flow accepts. Each failure row changes one argument, so
// with status 401 the body is still a good one and the status alone causes the refusal.
FakeReply gameSession(const QString &nickname = Nickname, const QByteArray &token = Token, int status = 200)
{
    return FakeReply::json(QJsonDocument(QJsonObject{{"accessToken", QString::fromLatin1(token)}, {"nickname", nickname}}), status);
}

}  // namespace

// The order inside a test is fixed by what the helpers use: m_answer before makeFlow(), which
// installs the asker; makeFlow() before addPack(), which needs the host's instance list; and
// putInState() last, because it drops what was recorded on the way.
class VarnoFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Replaced before each test, so routes and recorded requests do not carry over from one data
    // row to the next.
    std::unique_ptr<FakeSite> m_site;
    // The guarded pointer turns null when the flow is deleted, so cleanup() can delete it without
    // asking whether a test got as far as creating one.
    QPointer<VarnoFlow> m_flow;
    // Set by makeFlow() and not reset in init(), so a test must not use it before its own
    // makeFlow() call.
    FakeVarnoHost *m_host = nullptr;
    // One entry for each stateChanged signal, repeats included: a refused game session is expected
    // to leave 7, 10, 0, 0.
    QList<State> m_states;
    // Keeps texts that were shown for a moment and then replaced, which reading the flow at the
    // end of a test would miss.
    QStringList m_primaryTexts;
    QList<VarnoFlow::Attention> m_attention;
    // One string for each question asked: title, text, accept text, reject text and the default
    // button's text, joined by " / ".
    QStringList m_questions;
    // The player's answer to the flow's questions; unset: nobody is there to ask.
    std::optional<bool> m_answer;

    FakeWebService &site() { return m_site->service; }

    // The base pack as an installed instance; returns its game folder.
    QString addPack()
    {
        // Needs m_host, so makeFlow() comes first. The instance is written straight to disk, and
        // the flow can find it once the list has been loaded again.
        const QString instances = m_dir->filePath("instances");
        TestInstances::writeInstance(instances, "varno",
                                     "name=Torvella Varno\nInstanceType=OneSix\nManagedPack=true\nManagedPackType=ftb\nManagedPackID=23\n"
                                     "ManagedPackVersionID=99\n");
        // Also creates missing parents. The tests put the revision record, the lock file and the
        // logs below this folder.
        QDir().mkpath(QDir(instances).filePath("varno/minecraft"));
        // Without the reload the host's list would not know the folder written above, and Play
        // would ask for an install.
        m_host->instances()->loadList();
        return QDir(instances).filePath("varno/minecraft");
    }

    // The pack's resource packs as a finished set-up leaves them.
    static void resourcePacksSetUp(const QString &game)
    {
        // A failing QVERIFY returns from this helper only, and the calling test goes on. With the
        // record in place Play skips the resource pack step: "pack current" runs 7, 10, 11, 6, and
        // the same pack without it runs 7, 9, 10, 11, 6.
        QVERIFY(TestFiles::write(QDir(game).filePath("config/torvella-resource-packs-v5"), "4\n"));
    }

    // Reads m_answer once to decide whether the flow gets an asker, so a test that wants questions
    // answered sets it before this call. The recorders are connected before the flow is started,
    // so the first state is caught as well.
    void makeFlow(bool session = true, const QString &nickname = Nickname)
    {
        m_host = new FakeVarnoHost(m_dir->path(), site().url(SessionPath));
        m_host->session = session;
        m_host->nickname = nickname;
        m_flow = new VarnoFlow(m_host);
        // Flow and test live in one thread, so the slot runs inside the emit and the list is
        // complete as soon as a call into the flow returns.
        connect(m_flow.data(), &VarnoFlow::stateChanged, this, [this](State state) { m_states << state; });
        connect(m_flow.data(), &VarnoFlow::primaryTextChanged, this, [this](const QString &text) { m_primaryTexts << text; });
        connect(m_flow.data(), &VarnoFlow::attentionWanted, this, [this](VarnoFlow::Attention attention) { m_attention << attention; });
        // Without an asker the flow has to decide alone, which rows such as "nobody to ask" rely
        // on.
        if (m_answer) {
            m_flow->setAsker([this](const VarnoFlow::Question &question) {
                // The last part repeats the text of the default button, so a comparison of the
                // string also checks which button is the default.
                m_questions << question.title + " / " + question.text + " / " + question.acceptText + " / " + question.rejectText + " / "
                        + (question.acceptIsDefault ? question.acceptText : question.rejectText);
                // The value is read when the question comes, and each question in a test gets the
                // same answer.
                return *m_answer;
            });
        }
    }

    // The flow in `state`, with what it did to get there forgotten.
    void putInState(State state)
    {
        // Sets the state directly, skipping the steps that normally lead to it. The clearing comes
        // afterwards because the change itself fills the recorders. Questions, opened addresses
        // and launches are kept.
        m_flow->setState(state);
        m_states.clear();
        m_primaryTexts.clear();
        m_attention.clear();
        m_host->calls.clear();
    }

    // Lets the update check that the test started answer.
    void waitForTheUpdateCheck()
    {
        // The first wait shows that the request reached the site, the second that the flow has
        // dealt with the answer. Both run the event loop, which the network code needs to make
        // progress.
        QTRY_VERIFY(!site().requests("GET", "/updates/releases.json").isEmpty());
        // The check is found as a child object of the flow, so it has to stay somewhere below the
        // flow in the object tree.
        QTRY_VERIFY(!m_flow->findChild<VarnoUpdateCheck *>()->inFlight());
    }

private slots:
    void initTestCase()
    {
        // Moves the standard paths to test locations, so a run does not touch the settings and
        // data of the person who starts it.
        QStandardPaths::setTestModeEnabled(true);
        // Set on the class, so once is enough for every list created later. It has to come before
        // the first loadList(), which needs the factory to make instances.
        InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);
    }

    // Qt Test calls this before each data row, not just once per function, so each row starts with
    // an empty folder and empty recorders.
    void init()
    {
        // Assigning the new directory destroys the previous one, and QTemporaryDir then removes
        // that folder from disk.
        m_dir = std::make_unique<QTemporaryDir>();
        m_site = std::make_unique<FakeSite>();
        QVERIFY(m_site->isListening());
        m_states.clear();
        m_primaryTexts.clear();
        m_attention.clear();
        m_questions.clear();
        // Otherwise a row without an answer would inherit the asker of the row before.
        m_answer.reset();
    }

    void cleanup()
    {
        // Runs after failed tests too. The flow goes first, so it is gone before the site it sends
        // requests to.
        delete m_flow;
        m_site.reset();
    }

    void startsFromTheStoredSession_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("halves");  // begin() and startChecks() in turn instead of start()
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("calls");
        // Without a session the start ends at the sign-in state and asks nothing of the host. With
        // one, the profile is asked for first.
        QTest::newRow("no session") << false << false << int(VarnoFlow::SignedOut) << QStringList{};
        QTest::newRow("stored session") << true << false << int(VarnoFlow::CheckingProfile) << QStringList{"refreshPlayerProfile"};
        QTest::newRow("no session, in halves") << false << true << int(VarnoFlow::SignedOut) << QStringList{};
        QTest::newRow("stored session, in halves") << true << true << int(VarnoFlow::CheckingProfile) << QStringList{"refreshPlayerProfile"};
    }

    // Starting in one go and starting in halves have to give the same states, calls and attention,
    // which is why the checks after the branch are shared.
    void startsFromTheStoredSession()
    {
        QFETCH(bool, session);
        QFETCH(bool, halves);
        QFETCH(int, state);
        QFETCH(QStringList, calls);
        makeFlow(session);
        if (halves) {
            // The first half takes the state and sends nothing to the site.
            m_flow->begin();
            // No event loop has run since begin(), so the state must have been set inside the
            // call.
            QCOMPARE(ints(m_states), QList<int>{state});
            QVERIFY(!m_flow->findChild<VarnoServerStatus *>()->inFlight());
            QVERIFY(!m_flow->findChild<VarnoUpdateCheck *>()->inFlight());
            m_flow->startChecks();
        } else {
            m_flow->start();
        }
        // In the halves rows this is the second look at the list: it still holds one entry, so
        // startChecks() must not change the state.
        QCOMPARE(ints(m_states), QList<int>{state});
        QCOMPARE(m_host->calls, calls);
        QCOMPARE(m_attention, QList<VarnoFlow::Attention>{VarnoFlow::Attention::FocusPrimary});
        // The server status and the update check go out at once, one request each.
        QTRY_COMPARE(site().requests("GET", "/api/status/").size(), 1);
        // The answers do not matter here, just that one request of each kind has arrived at the
        // site.
        QTRY_COMPARE(site().requests("GET", "/updates/releases.json").size(), 1);
    }

    // A request to the site that gets no answer at all puts the status line right at once: it
    // went on saying the server is online until its own timer came round, half a minute later.
    void siteGoneRefreshesTheStatus_data()
    {
        QTest::addColumn<QString>("gone");  // the request that finds the site gone
        QTest::newRow("the update check") << "/updates/releases.json";
        QTest::newRow("the game session") << SessionPath;
    }
    // Brings the flow to a known "online" line, then makes the site drop connections and expects
    // the line to change because of the failed request.
    void siteGoneRefreshesTheStatus()
    {
        QFETCH(QString, gone);
        // These numbers come back in the first status line: 3 players of 40 give "3 / 40".
        site().route("GET", "/api/status/", FakeReply::json(QJsonDocument(QJsonObject{{"online", true}, {"players", 3}, {"maxPlayers", 40}})));
        // Revision 3 here and in the record below make the pack current, so Play gets past the
        // update step and reaches the game session request.
        serveManifest(site(), 3, {{"mods/a.jar", "alpha"}});
        site().route("POST", SessionPath, gameSession());
        makeFlow();
        QStringList statuses;
        connect(m_flow.data(), &VarnoFlow::serverStatusChanged, this, [&statuses](const QString &text) { statuses << text; });
        const QString game = addPack();
        QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), "3"));
        resourcePacksSetUp(game);
        m_flow->start();
        // The whole list is compared, so exactly one status text may have come by now. That fixes
        // index 1 for the next one.
        QTRY_COMPARE(statuses, QStringList{QStringLiteral("●  Онлайн  ·  3 / 40 игроков")});
        // The start's own check has to finish before the routes change. Still under way, it could
        // meet the dropped connection and refresh the status in the row that is about the game
        // session.
        waitForTheUpdateCheck();

        FakeReply dropped;
        dropped.delivery = FakeReply::Delivery::Dropped;
        // The status request is dropped as well, so the refresh has no answer to show and the line
        // has to become "unknown".
        site().route("GET", "/api/status/", dropped);
        site().route(gone == SessionPath ? "POST" : "GET", gone, dropped);
        // From the ready state the primary button means Play, which leads to the POST in the game
        // session row.
        putInState(VarnoFlow::Ready);
        if (gone == SessionPath)
            m_flow->primaryAction();
        else
            m_flow->checkUpdates(false, false);
        // value(1) gives an empty string while there is no second entry, so polling does not go
        // out of range. The 15 seconds stay below the half minute of the status timer, so the
        // timer should not be what makes the test pass.
        QTRY_COMPARE_WITH_TIMEOUT(statuses.value(1), QStringLiteral("○  Статус неизвестен"), 15000);
    }

    // Each state with each thing the player can press: where the flow goes and what it asks of
    // the sign-in client. States 0 to 2 come without a session, the others with one.
    void userActions_data()
    {
        // States are written as the enum's numbers, in the row names too. A state added in the
        // middle of the enum shifts these rows and those of the other tables.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("endState");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("opened");  // a path on the site; empty: nothing opened

        const QStringList none;
        const QStringList signOut{"signOut"};
        // The state stays at 0 after the press: the move to 1 comes when the host reports
        // waitingForBrowser, as the first row of hostSignals_data() shows.
        QTest::newRow("00 primary") << 0 << false << "primary" << 0 << QStringList{"signIn"} << "";
        QTest::newRow("01 primary reopens the page") << 1 << false << "primary" << 1 << QStringList{"signIn"} << "";
        QTest::newRow("02 primary") << 2 << false << "primary" << 2 << none << "";
        QTest::newRow("03 primary") << 3 << true << "primary" << 3 << none << "";
        QTest::newRow("04 primary opens the profile page") << 4 << true << "primary" << 4 << none << "/account/#profile";
        QTest::newRow("05 primary checks again") << 5 << true << "primary" << 3 << QStringList{"refreshPlayerProfile"} << "";
        // The press finds the session gone, so the flow asks the host to sign out and ends at 0
        // instead of checking the profile at 3.
        QTest::newRow("05 primary, session gone") << 5 << false << "primary" << 0 << signOut << "";
        QTest::newRow("06 primary checks for updates") << 6 << true << "primary" << 7 << none << "";
        // While a check, an update, an install or the game is under way, the primary button does
        // nothing.
        for (int state = 7; state <= 11; ++state)
            QTest::addRow("%02d primary", state) << state << true << "primary" << state << none << "";

        QTest::newRow("00 account") << 0 << false << "account" << 0 << none << "";
        // An unfinished sign-in is cancelled, not signed out: there is no session yet that could
        // end.
        QTest::newRow("01 account cancels") << 1 << false << "account" << 0 << QStringList{"cancel"} << "";
        QTest::newRow("02 account cancels") << 2 << false << "account" << 0 << QStringList{"cancel"} << "";
        for (int state = 3; state <= 7; ++state)
            QTest::addRow("%02d account signs out", state) << state << true << "account" << 0 << signOut << "";
        // The session ends, but the update, the install or the game goes on.
        for (int state = 8; state <= 11; ++state)
            QTest::addRow("%02d account signs out, work goes on", state) << state << true << "account" << state << signOut << "";

        QTest::newRow("04 nickname check") << 4 << true << "nickname" << 3 << QStringList{"refreshPlayerProfile"} << "";
        QTest::newRow("04 nickname check, session gone") << 4 << false << "nickname" << 0 << signOut << "";
    }

    // Performs one press and compares right after it, with no event loop in between. For "06
    // primary" this catches state 7 before the update check can be answered.
    void userActions()
    {
        QFETCH(int, state);
        QFETCH(bool, session);
        QFETCH(QString, action);
        QFETCH(int, endState);
        QFETCH(QStringList, calls);
        QFETCH(QString, opened);
        makeFlow(session);
        putInState(State(state));
        if (action == "primary")
            m_flow->primaryAction();
        else if (action == "account")
            m_flow->accountAction();
        else
            m_flow->refreshPlayerProfile();
        QCOMPARE(int(m_flow->state()), endState);
        QCOMPARE(m_host->calls, calls);
        // The list must hold exactly the expected address or nothing, so an extra page opened by a
        // press fails the row.
        QCOMPARE(m_host->opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(BuildConfig.siteUrl + opened)});
    }

    // The sign-in client's and the application's signals in the states they arrive in.
    void hostSignals_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("error");  // empty: the message is no error
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("attention");  // -1: none

        // The attention column is an int so that -1 can stand for "none", which the enum values
        // are converted to sit beside.
        const int focus = int(VarnoFlow::Attention::FocusPrimary);
        const int show = int(VarnoFlow::Attention::ShowIfHidden);
        const int forward = int(VarnoFlow::Attention::BringForward);
        const QStringList none;
        const QString launchFailed = QStringLiteral("Ошибка запуска Minecraft: Java crashed");
        QTest::newRow("browser opened") << 0 << false << "" << QByteArray("waitingForBrowser") << none << QList<int>{1} << "" << none << -1;
        QTest::newRow("code exchanged") << 1 << false << "" << QByteArray("exchangingCode") << none << QList<int>{2} << "" << none << -1;
        // A finished sign-in leads on to the profile check and brings the window forward, since
        // the player has been in the browser.
        QTest::newRow("signed in") << 2 << true << "" << QByteArray("signedIn") << none << QList<int>{3} << ""
                                   << QStringList{"refreshPlayerProfile"} << forward;
        QTest::newRow("signed in, session lapsed") << 2 << false << "" << QByteArray("signedIn") << none << QList<int>{0} << ""
                                                   << QStringList{"signOut"} << forward;
        // The signal's argument is an error text, and empty means success. After success the
        // nickname decides: with one the flow goes to 6, without one to 4.
        QTest::newRow("profile with nickname") << 3 << true << Nickname << QByteArray("playerProfileLoaded") << QStringList{""} << QList<int>{6}
                                               << "" << none << focus;
        QTest::newRow("profile without nickname") << 3 << true << "" << QByteArray("playerProfileLoaded") << QStringList{""} << QList<int>{4}
                                                  << "" << none << focus;
        QTest::newRow("profile failed") << 3 << true << "" << QByteArray("playerProfileLoaded") << QStringList{"Сайт не ответил."}
                                        << QList<int>{5} << "Сайт не ответил." << none << focus;
        // Compare the two rows below: from 6 the flow goes to 0, while at 8 and 11 the sign-out
        // changes no state and the work goes on.
        QTest::newRow("signed out when ready") << 6 << true << Nickname << QByteArray("signedOut") << none << QList<int>{0} << "" << none << -1;
        QTest::newRow("signed out during a pack update") << 8 << true << Nickname << QByteArray("signedOut") << none << QList<int>{} << ""
                                                         << none << -1;
        QTest::newRow("signed out while the game runs") << 11 << true << Nickname << QByteArray("signedOut") << none << QList<int>{} << ""
                                                        << none << -1;
        QTest::newRow("sign-in failed") << 6 << false << "" << QByteArray("failed") << QStringList{"Вход отменён на сайте."} << QList<int>{0}
                                        << "Вход отменён на сайте." << none << show;
        // A sign-in error that arrives during an install is dropped: no state change, no message
        // and no attention.
        QTest::newRow("sign-in failed during an install") << 9 << true << Nickname << QByteArray("failed") << QStringList{"ignored"}
                                                          << QList<int>{} << "" << none << -1;
        QTest::newRow("game started") << 10 << true << Nickname << QByteArray("managedGameStarted") << none << QList<int>{11} << "" << none
                                      << -1;
        // The argument tells a normal end from a failed one. Empty gives state 6 without an error;
        // "Java crashed" in the next row gives 6 with that text behind the launch error prefix.
        QTest::newRow("game ended") << 11 << true << Nickname << QByteArray("managedLaunchFinished") << QStringList{""} << QList<int>{6}
                                    << "" << none << show;
        QTest::newRow("launch failed") << 10 << true << Nickname << QByteArray("managedLaunchFinished") << QStringList{"Java crashed"}
                                       << QList<int>{6} << launchFailed << none << show;
        // The session is looked at again when the game ends. Without one the flow goes to 0
        // instead of 6, and here it does so without asking the host to sign out.
        QTest::newRow("game ended, session gone") << 11 << false << Nickname << QByteArray("managedLaunchFinished") << QStringList{""}
                                                  << QList<int>{0} << "" << none << show;
    }

    // Emits one host signal in a given state and compares the states, message, host calls and
    // attention that follow.
    void hostSignals()
    {
        QFETCH(int, state);
        QFETCH(bool, session);
        QFETCH(QString, nickname);
        QFETCH(QByteArray, signal);
        QFETCH(QStringList, arguments);
        QFETCH(QList<int>, states);
        QFETCH(QString, error);
        QFETCH(QStringList, calls);
        QFETCH(int, attention);
        makeFlow(session, nickname);
        putInState(State(state));
        // A signal can be invoked by its name, which lets the table choose it. The call has to
        // match the signature, so the QString argument is passed just for rows that have one. A
        // name or signature that does not match returns false, which the next check catches.
        const bool invoked = arguments.isEmpty() ? QMetaObject::invokeMethod(m_host, signal.constData())
                                                 : QMetaObject::invokeMethod(m_host, signal.constData(), Q_ARG(QString, arguments.first()));
        QVERIFY(invoked);
        QCOMPARE(ints(m_states), states);
        QCOMPARE(m_flow->messageIsError(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(m_flow->message(), error);
        QCOMPARE(m_host->calls, calls);
        // Looks at the last request for attention, or at -1 when there was none.
        QCOMPARE(m_attention.isEmpty() ? -1 : int(m_attention.last()), attention);
    }

    // Play from the ready state, step by step: the update check, the base pack's install, the
    // pack update, the resource packs, the game session, the launch, the game and its end.
    void playOrder_data()
    {
        QTest::addColumn<bool>("installed");       // the base pack is there before Play
        QTest::addColumn<QString>("revision");     // its revision file; empty: none
        QTest::addColumn<FakeReply>("manifest");
        QTest::addColumn<bool>("resourcePacks");   // set up already
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("revisionAfter");
        QTest::addColumn<QString>("message");

        // The same revision and files that playOrder() serves as objects, so an update that reads
        // this manifest can download what it lists.
        const QByteArray three = manifestJson(3, {{"mods/a.jar", "alpha"}, {"config/b.cfg", "beta"}});
        const QStringList session{"requestMinecraftSession"};
        const QStringList installAndSession{"createBasePackInstall", "requestMinecraftSession"};
        // A 404 for the manifest counts as "nothing published", not as an error: Play goes from
        // the install at 9 straight to 10. No revision record is written, and "<missing>" is what
        // reading the absent file gives.
        QTest::newRow("first launch, nothing published") << false << "" << FakeReply::statusOnly(404) << true << QList<int>{7, 9, 10, 11, 6}
                                                         << installAndSession << "<missing>" << ReadyWithPack;
        // A freshly installed pack has no record and is updated at 8 within the same Play, which
        // then goes on to the launch. An update of a pack that was there already stops at 6.
        QTest::newRow("first launch, pack updated on the way")
            << false << "" << FakeReply::json(three) << true << QList<int>{7, 9, 8, 10, 11, 6} << installAndSession << "3" << ReadyWithPack;
        QTest::newRow("pack current") << true << "3" << FakeReply::json(three) << true << QList<int>{7, 10, 11, 6} << session << "3"
                                      << ReadyWithPack;
        // State 9 serves for the set-up of the resource packs as well as for the base pack's
        // install, so its presence alone does not mean an install.
        QTest::newRow("resource packs set up first") << true << "3" << FakeReply::json(three) << false << QList<int>{7, 9, 10, 11, 6}
                                                     << session << "3" << ReadyWithPack;
        // An update that Play finds ends ready: the player presses again for the new pack.
        QTest::newRow("pack behind") << true << "2" << FakeReply::json(three) << true << QList<int>{7, 8, 6} << QStringList{} << "3"
                                     << ReadyWithPack;
        // A record of -3 does not count as revision 3, so the pack is updated again although 3 is
        // the published revision, and the record ends as "3".
        QTest::newRow("interrupted update of the revision") << true << "-3" << FakeReply::json(three) << true << QList<int>{7, 8, 6}
                                                            << QStringList{} << "3" << ReadyWithPack;
    }

    // Runs Play from start to end. The test plays the parts of the install job and of the game by
    // finishing the held task and emitting the host's signals.
    void playOrder()
    {
        QFETCH(bool, installed);
        QFETCH(QString, revision);
        QFETCH(FakeReply, manifest);
        QFETCH(bool, resourcePacks);
        QFETCH(QList<int>, states);
        QFETCH(QStringList, calls);
        QFETCH(QString, revisionAfter);
        QFETCH(QString, message);
        // Comes before the next route on purpose: it serves a manifest and the files, and the
        // row's own manifest then takes the place of the first. The other way round, the 404 row
        // would be served revision 3.
        serveManifest(site(), 3, {{"mods/a.jar", "alpha"}, {"config/b.cfg", "beta"}});
        site().route("GET", "/updates/releases.json", manifest);
        site().route("POST", SessionPath, gameSession());
        makeFlow();
        QString game;
        // Lays out the pack either before Play or, for a first launch, at the moment the install
        // is about to finish. A failing QVERIFY inside returns from the lambda only.
        const auto prepare = [&] {
            game = addPack();
            if (!revision.isEmpty())
                QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), revision.toUtf8()));
            if (resourcePacks)
                resourcePacksSetUp(game);
            else  // the texture pack is in place; its selection and the font pack are not
                QVERIFY(TestFiles::write(QDir(game).filePath("resourcepacks/Classic Faithful 32x/pack.mcmeta"), "{}"));
        };
        if (installed)
            prepare();
        // The task stays running until the test ends it, which gives time to look at state 9 and
        // its progress. The raw pointer is kept because the host holds the task from the next line
        // on.
        auto *install = new HeldTask(true);
        m_host->install.reset(install);
        putInState(VarnoFlow::Ready);
        QSignalSpy progress(m_flow.data(), &VarnoFlow::progressChanged);

        m_flow->primaryAction();
        // The pack has to be on disk and in the list before succeed(), because the flow looks for
        // it when the job ends. An install that ends well but leaves no pack is the "install finds
        // nothing" failure.
        if (!installed) {
            QTRY_COMPARE(m_flow->state(), VarnoFlow::InstallingPack);
            install->setProgress(1, 4);
            QCOMPARE(progress.last(), (QVariantList{qint64(1), qint64(4)}));
            prepare();
            install->succeed();
        }
        // Rows without state 10 stop at an update and must not launch. The others wait here for
        // the launch, since the session request is answered through the event loop.
        if (states.contains(VarnoFlow::PreparingGame)) {
            QTRY_COMPARE_WITH_TIMEOUT(m_host->launches.size(), 1, 20000);
            // The arguments in order: server address, nickname, session token and the absolute
            // path of the agent file inside the game folder.
            QCOMPARE(m_host->launches.first(), (QStringList{BuildConfig.gameServerAddress, Nickname, QString::fromLatin1(Token),
                                                            QDir(game).absoluteFilePath(VarnoGameBranding::AuthAgentPath)}));
            // The game folder was prepared for the server before the launch.
            QVERIFY(QFileInfo::exists(QDir(game).filePath("servers.dat")));
            QVERIFY(!VarnoResourcePacks::needsSetup(game));
            // No game process exists, so the test reports its start and its end itself. The first
            // signal gives state 11, the second with an empty error gives 6.
            emit m_host->managedGameStarted();
            emit m_host->managedLaunchFinished(QString());
        }
        // Polled until the list equals the row, so a missing, extra or reordered state runs into
        // the time limit.
        QTRY_COMPARE_WITH_TIMEOUT(ints(m_states), states, 20000);
        QCOMPARE(m_host->calls, calls);
        // The set-up of the resource packs says so on the primary button, over its state's text.
        QCOMPARE(m_primaryTexts.contains(QStringLiteral("Подготавливаем ресурсы")), !resourcePacks);
        QCOMPARE(m_flow->message(), message);
        QVERIFY(!m_flow->messageIsError());
        QCOMPARE(QString::fromUtf8(TestFiles::read(QDir(game).filePath(".torvella-pack-revision"))), revisionAfter);
        // The lock file must be gone once Play is over, or it could stand in the way of the next
        // update.
        QVERIFY(!QFileInfo::exists(QDir(game).filePath(".torvella-pack-update.lock")));
    }

    // The base pack that the instance list kept without its settings (a damaged file set aside)
    // is known again by its revision record, repaired in place and played from its own folder,
    // and the ready state says so once. Without the record, or with settings of its own, an
    // instance is not taken for the pack.
    void damagedPackIsRepairedInPlace_data()
    {
        // The three rows vary two conditions, unreadable settings and a revision record. Only the
        // row with both counts as the pack.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("repaired");
        QTest::newRow("the pack, its settings damaged") << "damaged" << true;
        QTest::newRow("settings damaged, no revision record") << "damaged, no record" << false;
        QTest::newRow("an instance of the player's with a revision record") << "healthy" << false;
    }
    void damagedPackIsRepairedInPlace()
    {
        QFETCH(QString, folder);
        QFETCH(bool, repaired);
        // The published revision equals the record written below, so a recognised pack is not
        // updated and goes on to the launch.
        serveManifest(site(), 3, {{"mods/a.jar", "alpha"}});
        site().route("POST", SessionPath, gameSession());
        makeFlow();
        const QString instances = m_dir->filePath("instances");
        // 600 random bytes take the place of the settings file, so nothing in it can identify the
        // pack. The "healthy" row gets readable settings that do not mark the instance as a
        // managed pack.
        QVERIFY(TestInstances::writeInstance(instances, "Torvella Varno",
                                             folder == "healthy" ? QByteArray("name=Mine\nInstanceType=OneSix\n") : TestFiles::randomBytes(600, 1)));
        const QString game = QDir(instances).filePath("Torvella Varno/minecraft");
        if (folder != "damaged, no record")
            QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), "3"));
        resourcePacksSetUp(game);
        // Stands for the player's own data. It is read back at the end to show that the repair
        // left the folder's contents alone.
        QVERIFY(TestFiles::write(QDir(game).filePath("saves/World/level.dat"), "the world"));
        // The files are written first, because the list has to find the settings and the record in
        // place when it loads.
        m_host->instances()->loadList();
        m_host->install.reset(new HeldTask(true));
        m_flow->start();
        putInState(VarnoFlow::Ready);

        const QString notice = QStringLiteral("Файл настроек сборки был повреждён. Сборка восстановлена в той же папке: миры, настройки и "
                                              "скриншоты на месте.");
        // Comparing the truth of the match with the flag checks both directions: the notice must
        // appear for the repaired pack and must not appear in the other rows.
        QCOMPARE(m_flow->message() == notice, repaired);
        QCOMPARE(bool(m_flow->installedPack()), repaired);
        m_flow->primaryAction();
        // An instance that is not taken for the pack makes Play ask for a new install, and the row
        // ends there with the held task still open.
        if (!repaired) {
            QTRY_COMPARE(m_host->calls, QStringList{"createBasePackInstall"});
            return;
        }
        QCOMPARE(m_flow->installedPack()->name(), QStringLiteral("Torvella Varno"));
        // The repaired pack must use the old folder, not a copy of it, as the worlds are in there.
        QCOMPARE(m_flow->installedPack()->gameRoot(), game);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->launches.size(), 1, 20000);
        QCOMPARE(m_host->launches.first().value(3), QDir(game).absoluteFilePath(VarnoGameBranding::AuthAgentPath));
        // The exact list also shows that no install was asked for on the way to the launch.
        QCOMPARE(m_host->calls, QStringList{"requestMinecraftSession"});
        QCOMPARE(TestFiles::read(QDir(game).filePath("saves/World/level.dat")), QByteArray("the world"));
        // Still a single instance: the repair must not add a second one beside it.
        QCOMPARE(m_host->instances()->rowCount(), 1);
        // The next ready state is the usual one.
        putInState(VarnoFlow::Ready);
        QCOMPARE(m_flow->message(), ReadyWithPack);
    }

    // Play without a session, or without a nickname, starts nothing.
    void playNeedsSessionAndNickname_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("no session") << false << Nickname << QList<int>{0} << QStringList{"signOut"};
        // A missing nickname leads back to the profile check rather than to an error, since the
        // player may have set one on the site in the meantime.
        QTest::newRow("no nickname") << true << "" << QList<int>{3} << QStringList{"refreshPlayerProfile"};
    }

    void playNeedsSessionAndNickname()
    {
        QFETCH(bool, session);
        QFETCH(QString, nickname);
        QFETCH(QList<int>, states);
        QFETCH(QStringList, calls);
        makeFlow(session, nickname);
        putInState(VarnoFlow::Ready);
        // Called directly, without the update check that the primary button makes first, so the
        // recorded states start with the reaction to what is missing.
        m_flow->play();
        QCOMPARE(ints(m_states), states);
        QCOMPARE(m_host->calls, calls);
    }


    // Each step of Play failing: the states the flow went through, what it said, what it asked
    // and where the pack's revision stands. The base pack is at revision 3 with its resource
    // packs set up, unless the fault says otherwise.
    void playStepFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("error");  // empty: the message is no error
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("launched");
        QTest::addColumn<QString>("revisionAfter");  // empty: there is no pack

        const QStringList none;
        const QStringList session{"requestMinecraftSession"};
        const QStringList install{"createBasePackInstall"};
        // Both calls in this order: the site's answer to the request makes the flow sign out.
        const QStringList sessionEnded{"requestMinecraftSession", "signOut"};
        const QString notInstalled = QStringLiteral("Не удалось установить сборку. Попробуйте ещё раз. Подробности в журнале.");
        const QString refused = QStringLiteral("Не удалось подтвердить доступ к серверу. Попробуйте ещё раз.");
        const QString ended = QStringLiteral("Сеанс Torvella ID закончился. Войдите снова.");
        const QString launchFailed = QStringLiteral("Ошибка запуска Minecraft: Java crashed");

        // Answered with status 500, which is an error, unlike the 404 in playOrder_data(), which
        // means that nothing is published.
        QTest::newRow("update check") << "check" << QList<int>{7, 6} << "Не удалось проверить обновления. Повторите попытку." << none << false
                                      << "3";
        // The host has no install job to give, so state 9 is not entered. The rows with a job pass
        // through 9 before they fail.
        QTest::newRow("install not in this build") << "no install" << QList<int>{7, 6} << notInstalled << install << false << "";
        QTest::newRow("install failed") << "install fails" << QList<int>{7, 9, 6} << notInstalled << install << false << "";
        QTest::newRow("install left no pack") << "install finds nothing" << QList<int>{7, 9, 6} << notInstalled << install << false << "";
        // An abort is the player's own choice, so the flow returns to 6 without an error message.
        QTest::newRow("install aborted") << "install aborted" << QList<int>{7, 9, 6} << "" << install << false << "";
        // The pack is at 2 and the site offers 3. With the game running the update is refused
        // before state 8, and the record stays at 2.
        QTest::newRow("update while the game runs") << "running, behind" << QList<int>{7, 6} << "Закройте Minecraft, чтобы обновить сборку."
                                                    << none << false << "2";
        QTest::newRow("update lock held") << "lock" << QList<int>{7, 6}
                                          << "Не удалось начать обновление. Проверьте, не открыт ли лаунчер в другом окне." << none << false
                                          << "2";
        QTest::newRow("update cache is a file") << "cache" << QList<int>{7, 6}
                                                << "Не удалось подготовить папку обновления. Проверьте доступ к папке игры." << none << false
                                                << "2";
        // State 8 has been entered by the time the download fails, but the record keeps 2, so the
        // next Play finds the pack behind and tries again.
        QTest::newRow("update download") << "download" << QList<int>{7, 8, 6} << "Не удалось скачать обновление сборки. Повторите попытку."
                                         << none << false << "2";
        // A folder where the manifest removes a file: the apply refuses before it touches anything.
        QTest::newRow("update apply") << "apply" << QList<int>{7, 8, 6} << "Не удалось применить обновление сборки. Повторите попытку."
                                      << none << false << "2";
        QTest::newRow("resource packs, nobody to ask") << "textures" << QList<int>{7, 9, 6} << "" << none << false << "3";
        QTest::newRow("resource packs, cancelled") << "textures, cancel" << QList<int>{7, 9, 6} << "" << none << false << "3";
        // After the failed set-up the flow returns to 6, asks, and goes on to 10 on "play". The
        // course ends at 10 because the test reports neither a start nor an end of the game.
        QTest::newRow("resource packs, played anyway") << "textures, play" << QList<int>{7, 9, 6, 10} << "" << session << true << "3";
        QTest::newRow("resource packs, no answer, played anyway") << "textures, play, no answer" << QList<int>{7, 9, 6, 10} << "" << session << true
                                                                  << "3";
        QTest::newRow("resource packs, wrong file, played anyway") << "textures, play, wrong file" << QList<int>{7, 9, 6, 10} << "" << session
                                                                   << true << "3";
        // Here the pack is current, so Play gets past the update step and stops because the pack
        // is running. "running, behind" stops earlier and with another message.
        QTest::newRow("pack busy") << "running" << QList<int>{7, 6} << "Клиент сейчас занят. Попробуйте чуть позже." << none << false << "3";
        QTest::newRow("branding") << "branding" << QList<int>{7, 6}
                                  << "Не удалось обновить оформление Minecraft. Проверьте доступ к папке игры." << none << false << "3";
        QTest::newRow("game session not asked") << "no session request" << QList<int>{7, 10, 6} << refused << session << false << "3";
        // Signing out moves to the signed-out state once more, when the client says it has.
        QTest::newRow("game session refused") << "401" << QList<int>{7, 10, 0, 0} << ended << sessionEnded << false << "3";
        // The site's answer is a good one with status 200, but the player's session is gone when
        // it arrives, and the flow treats this like a 401.
        QTest::newRow("session lapsed during the request") << "lapsed" << QList<int>{7, 10, 0, 0} << ended << sessionEnded << false << "3";
        QTest::newRow("game session for another nickname") << "nickname" << QList<int>{7, 10, 6} << refused << session << false << "3";
        QTest::newRow("game session token too short") << "token" << QList<int>{7, 10, 6} << refused << session << false << "3";
        // The launch is counted although it is refused, because the host did receive the request.
        QTest::newRow("launch refused") << "launch refused" << QList<int>{7, 10, 6} << "Не удалось запустить клиент. Подробности в журнале."
                                        << session << true << "3";
        QTest::newRow("launch failed") << "launch failed" << QList<int>{7, 10, 6} << launchFailed << session << true << "3";
        // The same message as for a failed launch; just the state before differs, 11 here and 10
        // above.
        QTest::newRow("game crashed") << "game crashed" << QList<int>{7, 10, 11, 6} << launchFailed << session << true << "3";
    }

    // One body for all the rows: the name in "fault" selects the routes, files and host settings
    // to change, and everything else stays as in a Play that works. New rows have to mind the
    // prefixes "install", "textures" and "running", which are matched with startsWith().
    void playStepFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QList<int>, states);
        QFETCH(QString, error);
        QFETCH(QStringList, calls);
        QFETCH(bool, launched);
        QFETCH(QString, revisionAfter);
        const bool installs = fault.startsWith("install") || fault == "no install";
        const bool textures = fault.startsWith("textures");
        // The plain "textures" row does not match, so it has no asker. "textures, cancel" answers
        // false, and the rows that begin with "textures, play" answer true. This has to be settled
        // before makeFlow().
        if (fault.startsWith("textures, "))
            m_answer = fault.startsWith("textures, play");

        // For "apply" the manifest also tells the flow to remove config/folder, which the test
        // creates as a directory further down. The routes after this call replace single answers
        // of the ones it sets up.
        serveManifest(site(), 3, {{"mods/a.jar", "alpha"}}, 0, fault == "apply" ? QStringList{"config/folder"} : QStringList{});
        if (fault == "check")
            site().route("GET", "/updates/releases.json", FakeReply::statusOnly(500));
        // Objects are addressed by the SHA-256 of their content, so this hits the one file of the
        // manifest while the manifest itself is still served.
        if (fault == "download")
            site().route("GET", "/updates/objects/" + sha256("alpha").toHex(), FakeReply::statusOnly(404));
        FakeReply session = gameSession(fault == "nickname" ? QStringLiteral("steve_tv") : Nickname, fault == "token" ? Token.left(42) : Token,
                                        fault == "401" ? 401 : 200);
        // Holds the answer back, so that it arrives well after the session was switched off on
        // entry to state 10.
        if (fault == "lapsed")
            session.delayMs = 300;
        site().route("POST", SessionPath, session);
        // The texture pack's download fails.
        if (textures) {
            // A closed port answers nothing at all.
            const QUrl url = fault.endsWith("no answer") ? QUrl("http://127.0.0.1:9/texture.zip") : site().url("/texture.zip");
            // The three variables point the texture download at the fake site, or at a port where
            // nobody answers, in place of the built-in address.
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL", url.toString().toUtf8());
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256", sha256("a texture pack").toHex());
            // The length of "a texture pack", the text whose hash is set above. The "wrong file"
            // row serves "another pack!", 13 bytes, so neither size nor hash fits.
            qputenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE", "14");
            site().route("GET", "/texture.zip",
                         fault.endsWith("wrong file") ? FakeReply::text("another pack!", 200, "application/zip") : FakeReply::statusOnly(404));
        }
        // Runs on each way out, also when a failed check returns early, so the variables do not
        // reach the next row. Unsetting one that was not set does nothing.
        const auto restore = qScopeGuard([] {
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_URL");
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SHA256");
            qunsetenv("TORVELLAHOLD_VARNO_TEXTURE_PACK_SIZE");
        });

        makeFlow();
        m_host->launchAccepted = fault != "launch refused";
        m_host->sessionRequests = fault != "no session request";
        // Stays null for "no install" and for the rows that have a pack, so later code can use it
        // to ask whether there is a job to end. The guarded pointer also shows when the job has
        // been deleted.
        QPointer<HeldTask> task = installs && fault != "no install" ? new HeldTask(true) : nullptr;
        m_host->install.reset(task.data());
        const QString game = installs ? QString() : addPack();
        // Opens the lock that the pack update takes. Creating the object locks nothing; just the
        // "lock" row takes it.
        QLockFile other(QDir(game).filePath(".torvella-pack-update.lock"));
        if (!installs) {
            // The record before Play is derived from the one expected afterwards: "2" means that
            // the pack is behind and must stay so, otherwise it starts and stays at 3.
            QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-pack-revision"), revisionAfter == "2" ? "2" : "3"));
            if (!textures)
                resourcePacksSetUp(game);
            if (fault == "lock")
                QVERIFY(other.tryLock(0));
            // A plain file occupies the name of the cache folder, so the folder cannot be created.
            if (fault == "cache")
                QVERIFY(TestFiles::write(QDir(game).filePath(".torvella-update-cache"), "not a folder"));
            if (fault == "apply")
                QVERIFY(QDir().mkpath(QDir(game).filePath("config/folder")));
            if (fault == "branding")
                QVERIFY(TestFiles::write(QDir(game).filePath("resources"), "a file where a folder belongs"));
            if (fault.startsWith("running"))
                m_flow->installedPack()->setRunning(true);
        }
        // Switches the session off at the moment state 10 is entered. Earlier, the flow would stop
        // before asking for the game session.
        if (fault == "lapsed") {
            connect(m_flow.data(), &VarnoFlow::stateChanged, this, [this](State state) {
                if (state == VarnoFlow::PreparingGame)
                    m_host->session = false;
            });
        }
        putInState(VarnoFlow::Ready);

        m_flow->primaryAction();
        // Ends the job as the row says. The last branch serves "install aborted", the one name not
        // tested above it.
        if (task) {
            QTRY_COMPARE(m_flow->state(), VarnoFlow::InstallingPack);
            if (fault == "install fails")
                task->fail();
            else if (fault == "install finds nothing")
                task->succeed();
            else
                task->abort();
        }
        // The failure is reported after the launch was recorded, since the flow has to be past the
        // session request for the message to belong to the launch.
        if (fault == "launch failed" || fault == "game crashed") {
            QTRY_COMPARE_WITH_TIMEOUT(m_host->launches.size(), 1, 20000);
            if (fault == "game crashed")
                emit m_host->managedGameStarted();
            emit m_host->managedLaunchFinished(QStringLiteral("Java crashed"));
        }
        if (launched)
            QTRY_COMPARE_WITH_TIMEOUT(m_host->launches.size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(ints(m_states), states, 20000);
        QCOMPARE(m_flow->messageIsError(), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(m_flow->message(), error);
        QCOMPARE(m_host->calls, calls);
        // Checked after the states have settled, so a launch that should not have happened is seen
        // in the rows that expect none.
        QCOMPARE(m_host->launches.size(), launched ? 1 : 0);
        // The download text must show in the texture rows and in no other, as the others have
        // their resource packs set up or have no pack.
        QCOMPARE(m_primaryTexts.contains(QStringLiteral("Скачиваем текстуры")), textures);
        // What the player reads says what to do, never the address or the status.
        const QString textureTrouble = fault.endsWith("no answer")
                                           ? "Сервер с текстурами не отвечает. Проверьте подключение к интернету и повторите попытку."
                                           : "Сервер не прислал текстуры. Попробуйте позже.";
        // The accept text appears twice in the expected string: once as the button and once as the
        // default.
        QCOMPARE(m_questions, m_answer ? QStringList{"Наборы ресурсов / Не удалось подготовить текстуры и шрифт.\n" + textureTrouble
                                                     + " / Играть с текущими текстурами / Отмена / Играть с текущими текстурами"}
                                       : QStringList{});
        // Rows without a pack have no folder to look at. The job is polled for, as it may be
        // deleted later through the event loop; for "no install" the pointer was null from the
        // start.
        if (game.isEmpty()) {
            // The install job went with its end.
            QTRY_VERIFY(task.isNull());
            return;
        }
        QCOMPARE(QString::fromUtf8(TestFiles::read(QDir(game).filePath(".torvella-pack-revision"))), revisionAfter);
        // Lets go of the test's own lock, so that a lock file found by the next check would be one
        // the flow left. Unlocking a lock that was not taken does nothing.
        other.unlock();
        QVERIFY(!QFileInfo::exists(QDir(game).filePath(".torvella-pack-update.lock")));
    }

    // The question that stops Play for a newer launcher, and where each answer leads: the
    // self-updater when the build has one, else the site's download page.
    void launcherUpdateQuestion_data()
    {
        QTest::addColumn<bool>("updater");
        QTest::addColumn<QString>("answer");  // "nobody": no asker installed
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("opened");
        QTest::newRow("self-updater") << true << "update" << QStringList{"triggerUpdateCheck"} << "";
        QTest::newRow("download page") << false << "update" << QStringList{} << "/download/";
        QTest::newRow("later") << true << "later" << QStringList{} << "";
        QTest::newRow("nobody to ask") << false << "nobody" << QStringList{} << "";
    }

    void launcherUpdateQuestion()
    {
        QFETCH(bool, updater);
        QFETCH(QString, answer);
        QFETCH(QStringList, calls);
        QFETCH(QString, opened);
        if (answer != "nobody")
            m_answer = answer == "update";
        // No pack revision and no files, just a launcher build one above the running one, so the
        // launcher itself is what is out of date.
        serveManifest(site(), 0, {}, BuildConfig.buildNumber + 1);
        makeFlow();
        m_host->updater = updater;
        // The message below names the new version, which the flow knows once this check has been
        // answered.
        m_flow->checkUpdates(false, false);
        waitForTheUpdateCheck();
        putInState(VarnoFlow::CheckingUpdates);

        m_flow->requireLauncherUpdate();
        // The flow is back at ready whatever the answer was, so the player can press again.
        QCOMPARE(ints(m_states), QList<int>{VarnoFlow::Ready});
        QCOMPARE(m_flow->message(), QStringLiteral("Обновите лаунчер до версии %1, чтобы начать игру.").arg(BuildConfig.buildNumber + 1));
        QVERIFY(!m_flow->messageIsError());
        // Updating is the default button. With nobody to ask, no question is recorded and the flow
        // neither updates nor opens a page.
        QCOMPARE(m_questions, m_answer ? QStringList{"Доступно обновление / Вышла новая версия Torvella Varno. Обновите лаунчер, чтобы начать "
                                                     "игру. / Обновить лаунчер / Позже / Обновить лаунчер"}
                                       : QStringList{});
        QCOMPARE(m_host->calls, calls);
        QCOMPARE(m_host->opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(site().baseUrl() + opened)});
    }

    // What closing the view comes to in each state, with and without a job that runs: the
    // sign-in and the work go on hidden, a job that cannot stop keeps the view.
    void closeRequests_data()
    {
        // The states here are set without the work that belongs to them. Rows with a job add a
        // real held task, because the answer depends on whether it can be aborted.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("job");  // "" none, else the base pack's install: "abortable" or "stuck"
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("calls");

        const int close = int(VarnoFlow::CloseAnswer::Close);
        const int hide = int(VarnoFlow::CloseAnswer::Hide);
        const int stay = int(VarnoFlow::CloseAnswer::Stay);
        const QStringList cancel{"cancel"};
        QTest::newRow("00") << 0 << "" << close << cancel;
        QTest::newRow("01 sign-in in the browser") << 1 << "" << hide << QStringList{};
        QTest::newRow("02 sign-in being created") << 2 << "" << hide << QStringList{};
        for (int state = 3; state <= 7; ++state)
            QTest::addRow("%02d", state) << state << "" << close << cancel;
        for (int state = 8; state <= 11; ++state)
            QTest::addRow("%02d work without a job", state) << state << "" << hide << QStringList{};
        // Closing aborts the job and then closes with a cancel. The next row has a job that
        // refuses the abort, so the view stays and nothing is cancelled.
        QTest::newRow("09 install aborted") << 9 << "abortable" << close << cancel;
        QTest::newRow("09 install that cannot stop") << 9 << "stuck" << stay << QStringList{};
        // The job is aborted here too, but the state is 10, so the view hides and there is no
        // cancel.
        QTest::newRow("10 job aborted, game being prepared") << 10 << "abortable" << hide << QStringList{};
    }

    void closeRequests()
    {
        QFETCH(int, state);
        QFETCH(QString, job);
        QFETCH(int, answer);
        QFETCH(QStringList, calls);
        // States from the profile check on belong to a signed-in player, the earlier ones to
        // nobody.
        makeFlow(state >= VarnoFlow::CheckingProfile);
        QPointer<HeldTask> task;
        if (!job.isEmpty()) {
            // The argument says whether the task lets itself be aborted.
            task = new HeldTask(job == "abortable");
            m_host->install.reset(task.data());
            // No pack is installed, so play() asks the host for the install and starts it within
            // the call. The task is therefore running on the next line without any waiting.
            putInState(VarnoFlow::Ready);
            m_flow->play();
            QVERIFY(task->isRunning());
        }
        // Replaces the state while the job goes on running, which is how the state 10 row gets a
        // job.
        putInState(State(state));
        QCOMPARE(int(m_flow->closeRequested()), answer);
        QCOMPARE(m_host->calls, calls);
        // Shows that closing really ended the job that can be aborted and left the other one
        // running.
        if (task)
            QCOMPARE(task->getState(), job == "abortable" ? Task::State::AbortedByUser : Task::State::Running);
    }

    // The log button opens the game's own log once the game has started, else the launcher's.
    void logAction_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("gameLog");
        // The game's log needs a pack, a game started under this flow and a file on disk. Each of
        // the other rows lacks at least one of them and falls back to the launcher's log.
        QTest::newRow("game started, log written") << true << true << true << true;
        QTest::newRow("game started, no log yet") << true << true << false << false;
        QTest::newRow("log of an earlier run") << true << false << true << false;
        QTest::newRow("no pack") << false << true << false << false;
    }

    void logAction()
    {
        QFETCH(bool, pack);
        QFETCH(bool, started);
        QFETCH(bool, written);
        QFETCH(bool, gameLog);
        makeFlow();
        const QString game = pack ? addPack() : QString();
        if (written)
            QVERIFY(TestFiles::write(QDir(game).filePath("logs/latest.log"), "[main/INFO]: started\n"));
        // The signal alone is enough to make the flow count the game as started; no launch comes
        // before it.
        if (started)
            emit m_host->managedGameStarted();
        // Drops calls made so far, so the list below holds just what openLog() asks for.
        m_host->calls.clear();
        m_flow->openLog();
        QCOMPARE(m_host->opened, gameLog ? QList<QUrl>{QUrl::fromLocalFile(QDir(game).filePath("logs/latest.log"))} : QList<QUrl>{});
        QCOMPARE(m_host->calls, gameLog ? QStringList{} : QStringList{"showLogWindow"});
    }

    // Saving the settings: the initial memory never stays above the maximum.
    void gameSettingsAreSaved_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<int>("minimumAfter");
        // With the initial memory at 2048, a maximum of 1024 pulls it down to 1024. A maximum of
        // 4096 leaves it at 2048 and does not raise it.
        QTest::newRow("below the initial memory") << 1024 << true << 1024;
        QTest::newRow("above the initial memory") << 4096 << false << 2048;
    }

    void gameSettingsAreSaved()
    {
        QFETCH(int, maximum);
        QFETCH(bool, fullscreen);
        QFETCH(int, minimumAfter);
        makeFlow();
        auto settings = m_host->settings();
        // A fixed starting value, so the expected minimum does not depend on the setting's
        // default.
        settings->set("MinMemAlloc", 2048);
        m_flow->saveGameSettings({maximum, fullscreen});
        QCOMPARE(settings->get("MaxMemAlloc").toInt(), maximum);
        QCOMPARE(settings->get("MinMemAlloc").toInt(), minimumAfter);
        QCOMPARE(settings->get("VarnoFullscreen").toBool(), fullscreen);
        // Read back through the flow as well, to show that reading and saving use the same
        // settings.
        QCOMPARE(m_flow->gameSettings().maxMemory, maximum);
        QCOMPARE(m_flow->gameSettings().fullscreen, fullscreen);
    }
};

// No widget is made, but the launch writes the branding textures, and drawing their text takes
// the Gui application: the font database is the platform's.
int main(int argc, char *argv[])
{
    // Created before the test object and so destroyed after it, which keeps it alive for
    // everything the tests do with events, network and fonts.
    QGuiApplication application(argc, argv);
    VarnoFlowTest test;
    // The result is the process's exit code: 0 when the tests pass, non-zero when any fail.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VarnoFlow.moc"
