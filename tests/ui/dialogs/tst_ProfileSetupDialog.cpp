/*
 * Types names into the profile setup dialog and checks its status, message, icon and buttons along
 * with the requests that reach a fake web service. init starts the service and puts its address
 * into the environment before a test creates its dialog, and each test registers its routes before
 * typing, because the availability check goes out by itself some time after the last edit. Tests
 * that need the result of exec() queue the input on a zero timer; the others show the dialog and
 * wait with the QTRY macros, which keep the event loop running so that replies can arrive.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QIcon>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "accounts/AuthFixture.h"
#include "accounts/MinecraftAccount.h"
#include "support/FakeWebService.h"
#include "support/ui/BuiltInIconTheme.h"
#include "support/ui/RussianTexts.h"
#include "support/ui/UiShots.h"
#include "ui/dialogs/ProfileSetupDialog.h"

namespace {

// The name is filled in with arg(): for Steve the path is /minecraft/profile/name/Steve/available.
// Routes and recorded requests are both looked up by it.
const QString availabilityPath = QStringLiteral("/minecraft/profile/name/%1/available");

// Gives an account that is ready and has a token but no profile name or id set. The token's text
// matters, since the tests expect it after "Bearer " in the Authorization header.
MinecraftAccount::Ptr accountWithoutProfile()
{
    auto account = MinecraftAccount::createBlankMSA();
    AccountData *data = account->accountDataForSignIn();
    data->gameToken.token = QStringLiteral("game-token");
    data->state = AccountState::Ready;
    return account;
}

}  // namespace

// The name setup against a fake profile service: the delayed availability check, its answers,
// the profile creation and its failures, typed and clicked as a player does.
class ProfileSetupDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<FakeWebService> m_web;
    std::unique_ptr<BuiltInIconTheme> m_iconTheme;

    static QLineEdit *nameField(ProfileSetupDialog &dialog) { return dialog.findChild<QLineEdit *>(QStringLiteral("nameEdit")); }
    static QLabel *errorLabel(ProfileSetupDialog &dialog) { return dialog.findChild<QLabel *>(QStringLiteral("errorLabel")); }
    static QPushButton *button(ProfileSetupDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        // The box is used unchecked, so the dialog must keep the object name buttonBox.
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }
    // The theme name of the status icon at the front of the name field.
    static QString statusIcon(ProfileSetupDialog &dialog)
    {
        // The status icon is an action of the line edit. Actions whose icon name does not begin
        // with "status-" are passed over, and the first match is returned.
        const QList<QAction *> actions = nameField(dialog)->actions();
        for (QAction *action : actions) {
            if (action->icon().name().startsWith(QLatin1String("status-")))
                return action->icon().name();
        }
        // No status icon at all gives an empty string, which equals none of the names the tests
        // expect.
        return {};
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // statusIcon() compares icon names, and those come with icons that are taken from a theme.
        m_iconTheme = std::make_unique<BuiltInIconTheme>();
        // The service's own reasons, which it writes in its language.
        RussianTexts::allowNames({QStringLiteral("Name taken"), QStringLiteral("Try a shorter name"), QStringLiteral("Fish & chips")});
    }
    void cleanupTestCase() { m_iconTheme.reset(); }

    void init()
    {
        // Made anew for each data row, so request counts start from nothing and no route is left
        // from the row before.
        m_app = std::make_unique<TestApplication>();
        m_web = std::make_unique<FakeWebService>();
        QVERIFY(m_web->start());
        // Comes after a successful start, so the address belongs to a running service.
        qputenv("TORVELLAHOLD_GAME_SERVICES_URL", m_web->baseUrl().toUtf8());
    }
    void cleanup()
    {
        // Undone in the reverse order of init, so the variable never names a service that has
        // already stopped.
        qunsetenv("TORVELLAHOLD_GAME_SERVICES_URL");
        m_web.reset();
        m_app.reset();
    }

    void tooShortOrRefusedCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("expected");
        // Two characters are one short of the minimum of three, so the name counts as incomplete.
        QTest::newRow("two characters") << "ab" << 0 << "ab";
        // A field emptied again is treated like a short name: it shows the same message, although
        // an untouched empty field shows none.
        QTest::newRow("all deleted") << "abc" << 3 << "";
        // The field refuses the hyphen as it is typed, so "a-b" arrives as "ab".
        QTest::newRow("hyphen cannot be typed") << "a-b" << 0 << "ab";
        // Seventeen letters are typed and the field keeps sixteen, up to p; fourteen backspaces
        // then leave "ab".
        QTest::newRow("no seventeenth character") << "abcdefghijklmnopq" << 14 << "ab";
    }
    void tooShortOrRefusedCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(QString, expected);
        ProfileSetupDialog dialog(accountWithoutProfile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Before the first edit the field is empty too, but the player is not yet told off for it.
        QVERIFY(!errorLabel(dialog)->isVisible());
        QTest::keyClicks(nameField(dialog), typed);
        // Checks the cut at sixteen characters before the backspaces remove the evidence.
        if (typed.size() > 16)
            QCOMPARE(nameField(dialog)->text(), typed.left(16));
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(nameField(dialog), Qt::Key_Backspace);
        QCOMPARE(nameField(dialog)->text(), expected);
        QCOMPARE(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Incomplete);
        QVERIFY(errorLabel(dialog)->isVisible());
        QCOMPARE(errorLabel(dialog)->text(), ProfileSetupDialog::tr("Name is too short - must be between 3 and 16 characters long."));
        QCOMPARE(statusIcon(dialog), QStringLiteral("status-yellow"));
        QVERIFY(!button(dialog, QDialogButtonBox::Ok)->isEnabled());
        // The hyphen row also ends with "ab", so the typed text is what singles out the one row to
        // save.
        if (backspaces == 0 && typed == QLatin1String("ab"))
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ProfileSetupDialog-short")));
    }

    void availabilityAnswers_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("nameStatus");
        QTest::addColumn<QString>("message");  // empty: hidden
        QTest::addColumn<QString>("icon");
        // The statuses travel as plain int, so the enum needs no metatype declaration; the test
        // converts back the same way when it compares.
        const int available = int(ProfileSetupDialog::NameStatus::Available), refused = int(ProfileSetupDialog::NameStatus::Refused),
                  failed = int(ProfileSetupDialog::NameStatus::CheckFailed);
        QTest::newRow("available") << 200 << QByteArray(R"({"status":"AVAILABLE"})") << available << QString() << "status-good";
        QTest::newRow("duplicate") << 200 << QByteArray(R"({"status":"DUPLICATE"})") << refused
                                   << ProfileSetupDialog::tr("Minecraft profile with name %1 already exists.").arg("Steve_1") << "status-bad";
        QTest::newRow("not allowed") << 200 << QByteArray(R"({"status":"NOT_ALLOWED"})") << refused << ProfileSetupDialog::tr("The name %1 is not allowed.").arg("Steve_1")
                                     << "status-bad";
        // The status word is compared with its case, so "available" is unknown and is shown to the
        // player as it came.
        QTest::newRow("lower case is another status") << 200 << QByteArray(R"({"status":"available"})") << failed
                                                      << ProfileSetupDialog::tr("Unhandled profile name status: %1").arg("available") << "status-bad";
        // A body that cannot be parsed, one without the status member and one whose status is a
        // number all end in the same message, with INVALID in place of the word.
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << failed << ProfileSetupDialog::tr("Unhandled profile name status: %1").arg("INVALID")
                                  << "status-bad";
        QTest::newRow("no status member") << 200 << QByteArray(R"({"state":"AVAILABLE"})") << failed
                                          << ProfileSetupDialog::tr("Unhandled profile name status: %1").arg("INVALID") << "status-bad";
        QTest::newRow("status not a string") << 200 << QByteArray(R"({"status":1})") << failed << ProfileSetupDialog::tr("Unhandled profile name status: %1").arg("INVALID")
                                             << "status-bad";
        // The body says AVAILABLE, but the HTTP error counts first, so the check has failed and
        // the name is not taken as free.
        QTest::newRow("server error") << 500 << QByteArray(R"({"status":"AVAILABLE"})") << failed << ProfileSetupDialog::tr("Failed to check name availability.")
                                      << "status-bad";
        QTest::newRow("refused token") << 401 << QByteArray() << failed << ProfileSetupDialog::tr("Failed to check name availability.") << "status-bad";
    }
    void availabilityAnswers()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(int, nameStatus);
        QFETCH(QString, message);
        QFETCH(QString, icon);
        m_web->route("GET", availabilityPath.arg("Steve_1"), FakeReply::json(body, httpStatus));
        ProfileSetupDialog dialog(accountWithoutProfile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(nameField(dialog), QStringLiteral("Steve_1"));
        // Read straight after typing, with no wait in between: the name is long enough, its check
        // is pending, and no message from before may stand there.
        QCOMPARE(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Waiting);
        QVERIFY(!errorLabel(dialog)->isVisible());
        // The first wait covers the pause before the request is sent, the second the time until
        // its answer has been handled. The limit is generous so that a slow machine does not fail
        // the test.
        QTRY_COMPARE_WITH_TIMEOUT(m_web->requestCount(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(dialog.nameStatus() != ProfileSetupDialog::NameStatus::Waiting, 10000);

        QCOMPARE(int(dialog.nameStatus()), nameStatus);
        QCOMPARE(errorLabel(dialog)->isVisible(), !message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(errorLabel(dialog)->text(), message);
        QCOMPARE(statusIcon(dialog), icon);
        // OK is enabled for a free name alone; a refused name and a failed check both keep it off.
        QCOMPARE(button(dialog, QDialogButtonBox::Ok)->isEnabled(), nameStatus == int(ProfileSetupDialog::NameStatus::Available));
        // Under the field room for a two-line answer and no more; an answer shows whole.
        const auto *buttons = dialog.findChild<QDialogButtonBox *>();
        // Measures from the bottom of the field to the top of the buttons. With a line spacing of
        // 16 and a layout spacing of 6, for example, up to 4 * 16 + 2 * 6 = 76 pixels are allowed.
        const int gap = buttons->geometry().top() - nameField(dialog)->geometry().bottom();
        QVERIFY2(gap <= 4 * dialog.fontMetrics().lineSpacing() + 2 * dialog.layout()->spacing(), qPrintable(QString::number(gap)));
        // heightForWidth() is what the wrapped text needs at the label's present width; a lower
        // label would cut the message off.
        if (!message.isEmpty())
            QVERIFY(errorLabel(dialog)->height() >= errorLabel(dialog)->heightForWidth(errorLabel(dialog)->width()));

        // first() needs a non-empty list, which the wait for one request above has made sure of.
        const RecordedRequest request = m_web->requests("GET", availabilityPath.arg("Steve_1")).first();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer game-token"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        if (nameStatus == int(ProfileSetupDialog::NameStatus::Available))
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ProfileSetupDialog-available")));
        // Only the message for a taken name begins this way, so one data row is saved.
        if (message.startsWith(QLatin1String("Minecraft profile")))
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ProfileSetupDialog-duplicate")));
    }

    // Typing on within the second postpones the check: one request, for the whole name.
    void oneCheckAfterTheLastEdit()
    {
        m_web->route("GET", availabilityPath.arg("Steve"), FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})")));
        ProfileSetupDialog dialog(accountWithoutProfile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // "Ste" has three characters and could already be checked, so a check that was not
        // postponed by the next keys would go out for it.
        QTest::keyClicks(nameField(dialog), QStringLiteral("Ste"));
        QTest::keyClicks(nameField(dialog), QStringLiteral("ve"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Available, 10000);
        // Counted only after the name is reported available, so a request for the shorter name
        // would have been sent by then.
        QCOMPARE(m_web->requestCount(), 1);
        QCOMPARE(m_web->requests().first().path, availabilityPath.arg("Steve"));
    }

    // An answer that comes back after the player typed on is for a name no longer in the field:
    // it is dropped, the field's name is checked, and OK sends only that name.
    void lateAnswerForAnEarlierName()
    {
        FakeReply slow = FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})"));
        // Long enough that the answer for Alpha is still outstanding when the B is typed.
        slow.delayMs = 1500;
        m_web->route("GET", availabilityPath.arg("Alpha"), slow);
        m_web->route("GET", availabilityPath.arg("AlphaB"), FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})")));
        m_web->route("POST", QStringLiteral("/minecraft/profile"), FakeReply::statusOnly(200));
        ProfileSetupDialog dialog(accountWithoutProfile());
        // exec() blocks, so the whole conversation runs from this timer inside the dialog's event
        // loop and ends with the click that starts the creation.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClicks(nameField(dialog), QStringLiteral("Alpha"));
            // Waits until the first check has really reached the service. Typing the B sooner
            // would only postpone the check, and there would be no late answer to test.
            QTRY_COMPARE_WITH_TIMEOUT(m_web->requests("GET", availabilityPath.arg("Alpha")).size(), 1, 10000);
            QTest::keyClicks(nameField(dialog), QStringLiteral("B"));
            QTRY_COMPARE_WITH_TIMEOUT(m_web->requests("GET", availabilityPath.arg("AlphaB")).size(), 1, 10000);
            // The status may come only from the answer for AlphaB, since the edit put the dialog
            // back to waiting for the name now in the field.
            QTRY_COMPARE_WITH_TIMEOUT(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Available, 10000);
            QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const QList<RecordedRequest> posts = m_web->requests("POST", QStringLiteral("/minecraft/profile"));
        QCOMPARE(posts.size(), 1);
        // The body is compared byte for byte, so it has to be compact JSON with this one member.
        QCOMPARE(posts.first().body, QByteArray(R"({"profileName":"AlphaB"})"));
    }

    // The late answer said yes for the earlier name, the field's name is taken: OK stays off.
    void lateYesDoesNotEnableOk()
    {
        FakeReply slow = FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})"));
        slow.delayMs = 1500;
        m_web->route("GET", availabilityPath.arg("Alpha"), slow);
        // The two names get opposite answers, so it shows which of them the dialog acted on.
        m_web->route("GET", availabilityPath.arg("AlphaB"), FakeReply::json(QByteArray(R"({"status":"DUPLICATE"})")));
        ProfileSetupDialog dialog(accountWithoutProfile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(nameField(dialog), QStringLiteral("Alpha"));
        // As in the test before, the request for Alpha must be under way before the name changes.
        QTRY_COMPARE_WITH_TIMEOUT(m_web->requests("GET", availabilityPath.arg("Alpha")).size(), 1, 10000);
        QTest::keyClicks(nameField(dialog), QStringLiteral("B"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Refused, 10000);
        // The message names AlphaB, which shows that the refusal belongs to the field's present
        // text.
        QCOMPARE(errorLabel(dialog)->text(), ProfileSetupDialog::tr("Minecraft profile with name %1 already exists.").arg("AlphaB"));
        QVERIFY(!button(dialog, QDialogButtonBox::Ok)->isEnabled());
    }

    void creationSucceeds()
    {
        m_web->route("GET", availabilityPath.arg("Steve"), FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})")));
        m_web->route("POST", QStringLiteral("/minecraft/profile"), FakeReply::json(QByteArray(R"({"id":"abc","name":"Steve"})")));
        ProfileSetupDialog dialog(accountWithoutProfile());
        // The name must be reported available before Return is pressed, since the dialog creates a
        // profile only for a name it has checked.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClicks(nameField(dialog), QStringLiteral("Steve"));
            QTRY_COMPARE_WITH_TIMEOUT(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Available, 10000);
            // Return in the name field has to work like a click on OK.
            QTest::keyClick(nameField(dialog), Qt::Key_Return);
        });
        // The dialog accepts by itself once the service has answered the creation with success;
        // nothing else here closes it.
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        const RecordedRequest post = m_web->requests("POST", QStringLiteral("/minecraft/profile")).first();
        QCOMPARE(post.body, QByteArray(R"({"profileName":"Steve"})"));
        // The creation request carries the same token and JSON headers as the availability check.
        QCOMPARE(post.header("Authorization"), QByteArray("Bearer game-token"));
        QCOMPARE(post.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(post.header("Accept"), QByteArray("application/json"));
    }

    void creationFails_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // The tags are taken out and a full stop is added, so "<b>Name taken</b>" is shown as
        // "Name taken." after the fixed words.
        QTest::newRow("the service's reason, in markup")
            << 400 << QByteArray(R"({"path":"/minecraft/profile","error":"FORBIDDEN","errorMessage":"<b>Name taken</b>"})")
            << ProfileSetupDialog::tr("The server did not create the profile: %1").arg("Name taken.");
        // The reason already ends in an exclamation mark, so no full stop follows it.
        QTest::newRow("a reason that ends its own sentence")
            << 400 << QByteArray(R"({"path":"/minecraft/profile","error":"FORBIDDEN","errorMessage":"<p>Try a <i>shorter</i> name!</p>"})")
            << ProfileSetupDialog::tr("The server did not create the profile: %1").arg("Try a shorter name!");
        // The entity is decoded to a plain ampersand, and the label's plain text format then shows
        // it as it is.
        QTest::newRow("an entity stays a character")
            << 400 << QByteArray(R"({"path":"/minecraft/profile","error":"FORBIDDEN","errorMessage":"Fish &amp; chips"})")
            << ProfileSetupDialog::tr("The server did not create the profile: %1").arg("Fish & chips.");
        // With no reason to quote, the player gets a general sentence; the word in the error
        // member is not shown.
        QTest::newRow("no errorMessage")
            << 400 << QByteArray(R"({"path":"/minecraft/profile","error":"FORBIDDEN"})")
            << ProfileSetupDialog::tr("The server did not create the profile. Try again later.");
        // The member is there, but nothing is left of it once the tag is removed, so it counts as
        // having no reason.
        QTest::newRow("an empty errorMessage")
            << 400 << QByteArray(R"({"path":"/minecraft/profile","error":"FORBIDDEN","errorMessage":"<br>"})")
            << ProfileSetupDialog::tr("The server did not create the profile. Try again later.");
        // An HTML error page is not quoted either and ends in the same general sentence.
        QTest::newRow("not JSON") << 503 << QByteArray("<html><body><h1>503 Service Unavailable</h1></body></html>")
                                  << ProfileSetupDialog::tr("The server did not create the profile. Try again later.");
    }
    // The player reads the server's reason as a sentence; the status, the address and the raw
    // reply are for the log.
    void creationFails()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_web->route("GET", availabilityPath.arg("Steve"), FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})")));
        FakeReply refusal = FakeReply::json(body, httpStatus);
        // Keeps the request open long enough to look at the buttons and press OK a second time
        // before the answer comes.
        refusal.delayMs = 300;
        m_web->route("POST", QStringLiteral("/minecraft/profile"), refusal);
        ProfileSetupDialog dialog(accountWithoutProfile());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(nameField(dialog), QStringLiteral("Steve"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog.nameStatus(), ProfileSetupDialog::NameStatus::Available, 10000);

        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        // Checked with no wait after the click: Cancel must be off as soon as the request starts.
        // Its coming back on is the sign used below that the answer has been handled.
        QVERIFY(!button(dialog, QDialogButtonBox::Cancel)->isEnabled());
        // A second press while the request runs sends nothing more.
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(button(dialog, QDialogButtonBox::Cancel)->isEnabled(), 10000);
        // Two presses, one request. The count is taken after the first answer, when a second
        // request would already have been recorded.
        QCOMPARE(m_web->requests("POST", QStringLiteral("/minecraft/profile")).size(), 1);
        // A failed creation leaves the dialog open, so the player can try again or pick another
        // name.
        QVERIFY(dialog.isVisible());

        QLabel *label = errorLabel(dialog);
        QVERIFY(label->isVisible());
        // The text comes from the server, so the label must not interpret it as rich text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), shown);
        // No tick beside a refusal; OK still sends the same name again.
        QCOMPARE(statusIcon(dialog), QStringLiteral("status-bad"));
        QVERIFY(button(dialog, QDialogButtonBox::Ok)->isEnabled());
        if (QTest::currentDataTag() == QLatin1String("the service's reason, in markup"))
            QVERIFY(UiShots::save(&dialog, QStringLiteral("dialogs"), QStringLiteral("ProfileSetupDialog-creation-failed")));
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
        // The count includes the first attempt, so two means that the repeated press sent exactly
        // one more.
        QTRY_COMPARE_WITH_TIMEOUT(m_web->requests("POST", QStringLiteral("/minecraft/profile")).size(), 2, 10000);
        // Waits for the second answer as well, so no request is still running when the dialog is
        // destroyed at the end of the function.
        QTRY_VERIFY_WITH_TIMEOUT(button(dialog, QDialogButtonBox::Cancel)->isEnabled(), 10000);
    }

    void escapeWhileCheckingRejects()
    {
        FakeReply slow = FakeReply::json(QByteArray(R"({"status":"AVAILABLE"})"));
        // Holds the answer back for three seconds, so Escape arrives while the check is still
        // open.
        slow.delayMs = 3000;
        m_web->route("GET", availabilityPath.arg("Steve"), slow);
        ProfileSetupDialog dialog(accountWithoutProfile());
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClicks(nameField(dialog), QStringLiteral("Steve"));
            // The request must have reached the service first; an earlier Escape would only test
            // closing before any check was sent.
            QTRY_COMPARE_WITH_TIMEOUT(m_web->requestCount(), 1, 10000);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // An open check must not hold the dialog: exec() returns with a rejection, not with a wait
        // for the name's answer.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(ProfileSetupDialogTest)
#include "tst_ProfileSetupDialog.moc"
