/*
 * Takes a launch through the dialogs it opens and checks how it ended, which account it used and
 * which player name reached the instance's session. A test arms whenModal with its answer, then
 * calls run, which starts the controller and waits; the armed timer fires while the dialog is open
 * and answers it there. What the dialog showed comes back through locals captured by reference and
 * is compared after run has returned. Accounts, settings, services and instance are built anew for
 * each test, so nothing added to the account list is carried over.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "LaunchFakes.h"
#include "accounts/AccountList.h"
#include "accounts/AuthFixture.h"
#include "accounts/MinecraftAccount.h"
#include "app/LaunchController.h"
#include "core/INISettingsObject.h"
#include "instances/BaseInstance.h"
#include "instances/TestInstanceFixtures.h"
#include "support/ui/ModalAnswerer.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "ui/dialogs/MSALoginDialog.h"
#include "ui/dialogs/ProfileSelectDialog.h"
#include "ui/dialogs/ProfileSetupDialog.h"

// The launch controller with its own dialogs: each question a launch asks is answered in the
// dialog the player would see, by keys and clicks, and the launch goes on with the answer.
namespace {

// Runs `act` on the dialog of type T once it is the active modal window. The check runs from a
// timer inside that dialog's own event loop, so `act` may wait there.
template <typename T>
void whenModal(QObject *context, std::function<void(T *)> act)
{
    // Has to be armed before the launch starts: the dialog holds the launch in its own event loop
    // until it closes, so code after that call comes too late to answer it.
    auto *timer = new QTimer(context);
    timer->setInterval(5);
    // Both captures are copies, because whenModal has returned and its parameters are gone by the
    // time of the first tick.
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // No modal window, or one of another type, gives null here, and the timer looks again 5 ms
        // later.
        if (!dialog)
            return;
        // Stopped before act runs, since act may spin the event loop and another tick would then
        // answer the same dialog twice. deleteLater is used because the timer is still emitting
        // the signal this lambda handles.
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

// A signed-in Microsoft account whose game token the profile service sees.
MinecraftAccount::Ptr accountWithToken(const QString &name, AccountState state)
{
    auto account = microsoftAccount(name, state);
    // Put straight into the account's data; gameProfileSetUp finds it again in the Authorization
    // header as "Bearer game-token".
    account->accountDataForSignIn()->gameToken.token = QStringLiteral("game-token");
    return account;
}

// The button box is found by object name, so a dialog passed here must have one called buttonBox.
// The result is null if the box lacks that standard button.
QPushButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

}  // namespace

// QTest runs init and cleanup around each data row as well as each plain test, so a row starts
// with an empty account list. m_dir is one folder for the whole run.
class LaunchControllerPromptsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<FakeAuthServices> m_services;
    std::shared_ptr<SettingsObject> m_globalSettings;
    std::unique_ptr<FakeInstance> m_instance;
    std::unique_ptr<AccountList> m_accounts;

    // The controller gets raw pointers, so the instance and the account list must outlive it. They
    // do, as cleanup resets them after the test's local controller has gone. No account or launch
    // mode is set here; a test that needs one sets it before run.
    shared_qobject_ptr<LaunchController> makeController()
    {
        auto controller = makeShared<LaunchController>();
        controller->setInstance(m_instance.get());
        controller->setAccounts(m_accounts.get());
        return controller;
    }
    Task::State run(LaunchController &controller)
    {
        // The spy is attached before start because the launch can end inside it, while dialogs are
        // answered in nested event loops. The signal is then already recorded, and waiting for
        // another would use up the 30 seconds. After a timeout the state is returned as it stands,
        // and the caller's comparison reports it.
        QSignalSpy finished(&controller, &Task::finished);
        controller.start();
        if (finished.isEmpty())
            finished.wait(30000);
        return controller.getState();
    }

private slots:
    // In test mode QStandardPaths gives separate folders, which keeps the run away from the user's
    // own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_app = std::make_unique<TestApplication>();
        m_services = std::make_unique<FakeAuthServices>();
        QVERIFY(m_services->start());
        m_instance = makeFakeInstance(m_dir.path(), m_globalSettings);
        QVERIFY(m_instance);
        m_accounts = std::make_unique<AccountList>();
    }
    void cleanup()
    {
        // The instance goes before the global settings it was made with. The TestApplication was
        // made first and goes last, so the other fixtures do not outlive it.
        m_instance.reset();
        m_accounts.reset();
        m_globalSettings.reset();
        m_services.reset();
        m_app.reset();
        // Set by expiredAccountSignedInAgain. Removing it here rather than there also covers a
        // check that fails and returns from that test early.
        qunsetenv("TORVELLAHOLD_MSA_REDIRECT");
    }

    // No usable account: the player names an offline account, or cancels the launch.
    void offlineAccountNamed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("named") << "Notch" << true;
        // Types the same name as the row above, to show that text already in the field adds no
        // account when the dialog is cancelled.
        QTest::newRow("cancelled") << "Notch" << false;
    }
    void offlineAccountNamed()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QString message, title;
        whenModal<ChooseOfflineNameDialog>(this, [&](ChooseOfflineNameDialog *dialog) {
            // Copied now and compared after run, when the dialog has closed. A QCOMPARE that
            // failed here would leave only the lambda, with the dialog still open and unanswered.
            title = dialog->windowTitle();
            message = dialog->findChild<QLabel *>(QStringLiteral("label"))->text();
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("usernameTextBox")), typed);
            if (ok)
                QVERIFY(UiShots::save(dialog, QStringLiteral("dialogs"), QStringLiteral("ChooseOfflineNameDialog-new-account")));
            QTest::mouseClick(standardButton(dialog, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        auto controller = makeController();
        QCOMPARE(run(*controller), ok ? Task::State::Succeeded : Task::State::AbortedByUser);
        QCOMPARE(title, QStringLiteral("Player name"));
        QCOMPARE(message, QStringLiteral("Please enter your desired username to add your offline account."));
        QCOMPARE(m_accounts->count(), ok ? 1 : 0);
        // Cancelling leaves the list empty, so there is a default account to read in the named row
        // alone. There the one typed name did two things: it became the default account and the
        // player name of the session.
        if (ok) {
            QCOMPARE(m_accounts->defaultAccount()->profileName(), typed);
            QCOMPARE(m_instance->lastSession->playerName, typed);
        }
    }

    // Asked for offline play with a signed-in account: the name field offers the account's name.
    void offlineNameForASignedInAccount()
    {
        auto steve = accountWithToken(QStringLiteral("Steve"), AccountState::Ready);
        m_accounts->addAccount(steve);
        // With a default set, the launch does not ask which account to use. The answer armed below
        // waits for the name dialog alone and would leave an account dialog standing.
        m_accounts->setDefaultAccount(steve);
        QString offered;
        whenModal<ChooseOfflineNameDialog>(this, [&](ChooseOfflineNameDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("usernameTextBox"));
            offered = field->text();
            // The offered name is valid as it stands: OK is enabled before anything is typed.
            QVERIFY(standardButton(dialog, QDialogButtonBox::Ok)->isEnabled());
            // Typed keys replace a selection; without it they would be added to the offered
            // "Steve".
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("Alt_Steve"));
            // Return in the field accepts the dialog, which covers the keyboard way beside the
            // click on OK in offlineAccountNamed.
            QTest::keyClick(field, Qt::Key_Return);
        });
        auto controller = makeController();
        controller->setLaunchMode(LaunchMode::Offline);
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(offered, QStringLiteral("Steve"));
        // The typed name counts for the session, although the account it was launched with is
        // called Steve.
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Alt_Steve"));
        QCOMPARE(controller->actualLaunchMode(), LaunchMode::Offline);
    }

    // No default account: the player picks one in the account dialog.
    void accountPicked_data()
    {
        QTest::addColumn<bool>("tickDefault");
        QTest::newRow("for this launch") << false;
        QTest::newRow("as the default") << true;
    }
    void accountPicked()
    {
        QFETCH(bool, tickDefault);
        auto steve = accountWithToken(QStringLiteral("Steve"), AccountState::Ready);
        auto alex = accountWithToken(QStringLiteral("Alex"), AccountState::Ready);
        // Neither account is made the default, and that is what brings up the account dialog. The
        // order matters too: Alex is added second and so sits in row 1, the row clicked below.
        m_accounts->addAccount(steve);
        m_accounts->addAccount(alex);
        QString message;
        // Starts as true so that the check after the launch fails if the lambda did not run.
        bool instanceBoxShown = true;
        whenModal<ProfileSelectDialog>(this, [&](ProfileSelectDialog *dialog) {
            message = dialog->findChild<QLabel *>(QStringLiteral("msgLabel"))->text();
            // isVisible is true only while the window itself is shown, so it is read here; after
            // the dialog has closed it would be false in any case.
            instanceBoxShown = dialog->findChild<QCheckBox *>(QStringLiteral("instDefaultCheck"))->isVisible();
            if (tickDefault)
                dialog->findChild<QCheckBox *>(QStringLiteral("globalDefaultCheck"))->click();
            auto *view = dialog->findChild<QListView *>(QStringLiteral("view"));
            // visualRect is in viewport coordinates, so the clicks go to the viewport and not to
            // the view.
            const QPoint second = view->visualRect(view->model()->index(1, 0)).center();
            // The click selects the row and the double click accepts it, so no button of the
            // dialog is needed.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second);
        });
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(message, QStringLiteral("Which account would you like to use?"));
        QVERIFY(!instanceBoxShown);
        QCOMPARE(controller->accountToUse(), alex);
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Alex"));
        // Unticked, the choice holds for this launch alone and Alex does not become the default;
        // ticked, he does. Comparing the two booleans covers both rows.
        QCOMPARE(m_accounts->defaultAccount() == alex, tickDefault);
    }

    // A single account is not taken on its own: without a default the dialog still asks. Escape
    // rejects it, and the launch has to end before the instance has made a launch task.
    void accountDialogCancelled()
    {
        m_accounts->addAccount(accountWithToken(QStringLiteral("Steve"), AccountState::Ready));
        whenModal<ProfileSelectDialog>(this, [](ProfileSelectDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::AbortedByUser);
        QVERIFY(!m_instance->getLaunchTask());
    }

    // A Microsoft account without a game profile: the player chooses a name at the profile
    // service, or gives up and the launch ends.
    void gameProfileSetUp_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("name chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void gameProfileSetUp()
    {
        QFETCH(bool, chosen);
        FakeWebService &web = m_services->web;
        // The GET answers the dialog's question whether the name is free, and the POST creates the
        // profile. Both have to be in place before the launch opens the dialog.
        web.route("GET", QStringLiteral("/minecraft/profile/name/Herobrine/available"), FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})")));
        web.route("POST", QStringLiteral("/minecraft/profile"), FakeReply::json(QByteArray(R"({"id":"new-id","name":"Herobrine"})")));
        auto account = accountWithToken(QStringLiteral("Steve"), AccountState::Ready);
        // The account stays Ready but has an empty profile id, and this is what makes the launch
        // ask for a game profile.
        account->accountDataForSignIn()->profile.id.clear();
        m_accounts->addAccount(account);
        m_accounts->setDefaultAccount(account);
        whenModal<ProfileSetupDialog>(this, [&](ProfileSetupDialog *dialog) {
            if (!chosen) {
                QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("nameEdit")), QStringLiteral("Herobrine"));
            // The name check is a web request, so its answer comes later and OK is clicked after
            // it has arrived. The wait spins the event loop inside the dialog, which works because
            // whenModal has already stopped its timer.
            QTRY_COMPARE_WITH_TIMEOUT(dialog->nameStatus(), ProfileSetupDialog::NameStatus::Available, 10000);
            QTest::mouseClick(standardButton(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        auto controller = makeController();
        QCOMPARE(run(*controller), chosen ? Task::State::Succeeded : Task::State::AbortedByUser);
        const QList<RecordedRequest> posts = web.requests("POST", QStringLiteral("/minecraft/profile"));
        // A chosen name is sent exactly once, and cancelling must send no creation request at all.
        QCOMPARE(posts.size(), chosen ? 1 : 0);
        if (chosen) {
            QCOMPARE(posts.first().body, QByteArray(R"({"profileName":"Herobrine"})"));
            QCOMPARE(posts.first().header("Authorization"), QByteArray("Bearer game-token"));
        }
        QCOMPARE(bool(m_instance->getLaunchTask()), chosen);
    }

    // An expired account signed in again through the Microsoft dialog's device code: the new
    // account takes the old one's place and the launch goes on with it.
    void expiredAccountSignedInAgain()
    {
        // Set before the launch starts, so that it is in place when the Microsoft dialog opens.
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "local");
        FakeWebService &web = m_services->web;
        // The interval is in seconds, so with 1 the token is asked for again soon after phoneDone
        // turns true.
        web.route("POST", QStringLiteral("/consumers/oauth2/v2.0/devicecode"),
                  FakeReply::json(QByteArray(R"({"device_code":"dev-code-secret","user_code":"ABCD123",)"
                                             R"( "verification_uri":"https:\/\/www.microsoft.com\/link","expires_in":900,"interval":1})")));
        bool phoneDone = false;
        // Until phoneDone is set, the reply is the standard device code error that tells the
        // client to keep polling; after that the tokens are handed out. The flag is captured by
        // reference, so the dialog's lambda can switch the reply while the launch is running.
        web.route("POST", QStringLiteral("/consumers/oauth2/v2.0/token"), [&phoneDone](const RecordedRequest &) {
            if (!phoneDone)
                return FakeReply::json(QByteArray(R"({"error":"authorization_pending"})"), 400);
            return FakeReply::json(QByteArray(R"({"token_type":"bearer","expires_in":3600,)"
                                              R"( "access_token":"msa-access-secret","refresh_token":"msa-refresh-secret"})"));
        });
        auto old = accountWithToken(QStringLiteral("Steve"), AccountState::Expired);
        // The old account carries the profile id of the fake services, so the sign-in that follows
        // is for the same player and can take its place.
        old->accountDataForSignIn()->profile.id = QString::fromLatin1(FakeAuthServices::profileId);
        m_accounts->addAccount(old);
        m_accounts->setDefaultAccount(old);

        // Two windows come up in turn: the message box about the failed refresh, answered with Yes
        // here, and then the Microsoft dialog. The answerer has to live until run returns.
        ModalAnswerer answerer({QMessageBox::Yes});
        whenModal<MSALoginDialog>(this, [&](MSALoginDialog *dialog) {
            // No button is pressed: once the code is on show, setting the flag lets the next poll
            // succeed, and the dialog finishes by itself.
            QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLabel *>(QStringLiteral("code"))->text() == QLatin1String("ABCD123"), 10000);
            phoneDone = true;
        });
        auto controller = makeController();
        QCOMPARE(run(*controller), Task::State::Succeeded);
        QCOMPARE(answerer.titles, QStringList{QStringLiteral("Account refresh failed")});
        QCOMPARE(m_accounts->count(), 1);
        const auto renewed = m_accounts->defaultAccount();
        // The renewed account is another object, not the old one refreshed in place. Together with
        // the count of 1 this shows that the old one left the list.
        QVERIFY(renewed && renewed != old);
        QCOMPARE(renewed->accountState(), AccountState::Ready);
        QCOMPARE(controller->accountToUse(), renewed);
        QCOMPARE(m_instance->lastSession->playerName, QStringLiteral("Steve"));
    }
};

QTEST_MAIN(LaunchControllerPromptsTest)
#include "tst_LaunchControllerPrompts.moc"
