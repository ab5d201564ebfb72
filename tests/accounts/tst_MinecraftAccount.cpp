/*
 * Checks how an account derives its ids, fills a launch session, decides whether it needs a
 * refresh, draws a face from its skin and reports activity. Accounts come from the static
 * factories, and several tests then force a situation by writing into the data that
 * accountDataForSignIn() exposes before they read the outcome through the public methods. Each
 * test builds its own accounts, so the order in which they run does not matter.
 */
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "accounts/MinecraftAccount.h"

namespace {

// Encodes in memory, giving the bytes in the form that profile.skin.data holds.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

class MinecraftAccountTest : public QObject {
    Q_OBJECT

private slots:
    // The ids are fixed values because they depend on the name alone. Each has a 3 at the start of
    // its third group, which marks a name-based MD5 UUID.
    void offlineUuid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("uuid");
        QTest::newRow("Player") << "Player" << "a01e3843-e521-3998-958a-f459800e4d11";
        QTest::newRow("Steve") << "Steve" << "5627dd98-e6be-3c21-b8a8-e92344183641";
        // Names outside the dialog's rule (allowed there on request) are taken as UTF-8.
        QTest::newRow("Cyrillic") << QString::fromUtf8("Игрок_1") << "dac3cdbd-17d8-3b25-99db-678f7eb4419f";
    }
    void offlineUuid()
    {
        QFETCH(QString, name);
        QFETCH(QString, uuid);
        QCOMPARE(MinecraftAccount::uuidFromUsername(name).toString(QUuid::WithoutBraces), uuid);
        auto account = MinecraftAccount::createOffline(name);
        // The profile id is the same UUID without dashes: a01e3843-e521-... becomes
        // a01e3843e521...
        QCOMPARE(account->profileId(), QString(uuid).remove('-'));
    }

    void freshOfflineAccount()
    {
        auto account = MinecraftAccount::createOffline("Player");
        QCOMPARE(account->accountState(), AccountState::Unchecked);
        QVERIFY(!account->shouldRefresh());
        QCOMPARE(account->internalId().size(), 32);
        // Unlike the profile id, the internal id does not follow from the name, so two accounts
        // called Player stay distinct.
        QVERIFY(account->internalId() != MinecraftAccount::createOffline("Player")->internalId());
        auto session = std::make_shared<AuthSession>();
        account->fillSession(session);
        QCOMPARE(session->accessToken, "0");
        QCOMPARE(session->userType, "offline");
        // Built as "token:", the access token, a colon and the profile id. An offline account has
        // "0" in the token's place.
        QCOMPARE(session->session, "token:0:a01e3843e5213998958af459800e4d11");
        QCOMPARE(session->uuid, "a01e3843e5213998958af459800e4d11");
        QCOMPARE(session->serializeUserProperties(), "{}");
        QCOMPARE(account->accountData().gameToken.extra.value("userName").toString(), "Player");
        QCOMPARE(account->accountData().gameToken.extra.value("clientToken").toString().size(), 32);
    }

    void sessionWithoutProfile()
    {
        auto account = MinecraftAccount::createBlankMSA();
        auto session = std::make_shared<AuthSession>();
        account->fillSession(session);
        QCOMPARE(session->playerName, "No Minecraft profile");
        // With no profile, the placeholder name also serves as the input for the UUID, so the
        // session still gets a well-formed one.
        QCOMPARE(session->uuid, MinecraftAccount::uuidFromUsername("No Minecraft profile").toString(QUuid::Id128));
        QCOMPARE(session->userType, "msa");
        QCOMPARE(session->session, "-");

        account->accountDataForSignIn()->gameToken.token = "tok";
        account->fillSession(session);
        // The part after the last colon is the profile id, which is empty here. The UUID derived
        // from the placeholder name does not appear in it.
        QCOMPARE(session->session, "token:tok:");

        // Going offline replaces the name and drops the token from the session, yet the user type
        // stays that of the account.
        QVERIFY(session->MakeOffline("Alex"));
        QCOMPARE(session->session, "-");
        QCOMPARE(session->accessToken, "0");
        QCOMPARE(session->playerName, "Alex");
        QCOMPARE(session->userType, "msa");
    }

    void brandedAccount()
    {
        auto account = MinecraftAccount::createVarno("Steve", "site-token", "/opt/agent.jar");
        auto session = std::make_shared<AuthSession>();
        account->fillSession(session);
        QCOMPARE(session->accessToken, "site-token");
        QCOMPARE(session->authAgentPath, "/opt/agent.jar");
        // The token reaches the session, but the saved JSON has no "ygg" entry for it.
        QVERIFY(!account->saveToJson().contains("ygg"));
    }

    void displayName_data()
    {
        // The enum travels as an int, so the table needs no metatype for it.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::newRow("working") << int(AccountState::Working) << "Steve";
        QTest::newRow("ready") << int(AccountState::Ready) << "Steve";
        QTest::newRow("errored") << int(AccountState::Errored) << "⚠ Steve";
        QTest::newRow("gone") << int(AccountState::Gone) << "⚠ Steve";
    }
    void displayName()
    {
        QFETCH(int, state);
        QFETCH(QString, shown);
        auto account = MinecraftAccount::createOffline("Steve");
        account->accountDataForSignIn()->state = AccountState(state);
        QCOMPARE(account->displayName(), shown);
    }

    void shouldRefresh_data()
    {
        QTest::addColumn<int>("certainty");
        QTest::addColumn<qint64>("expiresIn");  // seconds from now; 0: no expiry, issued now
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("expected");
        // An absent token is not refreshed even when its expiry has passed.
        QTest::newRow("absent") << int(Certainty::Absent) << qint64(-5) << false << false;
        // A full day is left, yet a token that is merely stored still asks for a refresh.
        QTest::newRow("stored") << int(Certainty::Stored) << qint64(86400) << false << true;
        QTest::newRow("issued now, no expiry") << int(Certainty::Confirmed) << qint64(0) << false << false;
        QTest::newRow("43199 s left") << int(Certainty::Confirmed) << qint64(43199) << false << true;
        // The limit is 43200 seconds, or 12 hours. The 5 extra seconds cover the time between
        // setting the expiry and checking it; with exactly 43200 the remainder would slip below
        // the limit.
        QTest::newRow("43200 s left") << int(Certainty::Confirmed) << qint64(43205) << false << false;
        QTest::newRow("expired") << int(Certainty::Confirmed) << qint64(-10) << false << true;
        // Being in use outweighs the expiry, so a running session does not trigger a refresh.
        QTest::newRow("expired but in use") << int(Certainty::Confirmed) << qint64(-10) << true << false;
    }
    void shouldRefresh()
    {
        QFETCH(int, certainty);
        QFETCH(qint64, expiresIn);
        QFETCH(bool, inUse);
        QFETCH(bool, expected);
        auto account = MinecraftAccount::createBlankMSA();
        AccountData *data = account->accountDataForSignIn();
        data->certainty = Certainty(certainty);
        data->gameToken.issueTime = QDateTime::currentDateTimeUtc();
        if (expiresIn != 0)
            data->gameToken.expiry = QDateTime::currentDateTimeUtc().addSecs(expiresIn);
        QSignalSpy changed(account.get(), &MinecraftAccount::changed);
        if (inUse) {
            account->incrementUses();
            account->incrementUses();
            // Two uses give one signal: it marks the step from unused to used, not each increment.
            QCOMPARE(changed.count(), 1);
        }
        QCOMPARE(account->shouldRefresh(), expected);
        if (inUse) {
            account->decrementUses();
            account->decrementUses();
            account->decrementUses();  // one too many: the count stays at zero
            QCOMPARE(account->useCount(), quint64(0));
            // The second signal comes when the count falls from 1 to 0. The surplus decrement adds
            // none.
            QCOMPARE(changed.count(), 2);
        }
    }

    void face()
    {
        QImage skin(64, 32, QImage::Format_ARGB32);
        // A new QImage has undefined pixels. Clearing them also keeps the right half of the hat
        // layer see-through, so the red below shows there.
        skin.fill(Qt::transparent);
        QPainter painter(&skin);
        painter.fillRect(8, 8, 8, 8, Qt::red);
        painter.fillRect(40, 8, 4, 8, Qt::blue);  // hat layer over the left half
        painter.end();
        auto account = MinecraftAccount::createOffline("Steve");
        account->accountDataForSignIn()->profile.skin.data = png(skin);
        const QImage face = account->getFace(64, 32);
        // The face stays square and takes the smaller side, 32. Its 8 skin pixels grow by 4 each
        // way, so the 4 blue columns fill x 0 to 15 and red remains from 16 to 31.
        QCOMPARE(face.size(), QSize(32, 32));
        QCOMPARE(face.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(face.pixelColor(31, 31), QColor(Qt::red));

        // Undecodable skin data gives a null image, which callers have to expect.
        account->accountDataForSignIn()->profile.skin.data = "not a png";
        QVERIFY(account->getFace(24, 24).isNull());
    }

    void offlineRefreshSucceedsAtOnce()
    {
        auto account = MinecraftAccount::createOffline("Steve");
        QSignalSpy activity(account.get(), &MinecraftAccount::activityChanged);
        auto flow = account->refresh();
        // The account counts as active from refresh() on, before the flow has been started.
        QVERIFY(account->isActive());
        QCOMPARE(account->refresh(), flow);  // the running flow is handed out again
        flow->start();
        // No waiting is needed, since an offline flow has finished by the time start() returns.
        QVERIFY(flow->wasSuccessful());
        QCOMPARE(flow->getStatus(), "Authentication task succeeded.");
        QCOMPARE(account->accountState(), AccountState::Ready);
        QCOMPARE(account->accountData().certainty, Certainty::Confirmed);
        QVERIFY(!account->isActive());
        // One signal for becoming active and one for ending; the second refresh() call adds none.
        QCOMPARE(activity.count(), 2);
    }
};

// Filling rectangles on a QImage works without a QGuiApplication; drawing text in these tests
// would need one.
QTEST_GUILESS_MAIN(MinecraftAccountTest)
#include "tst_MinecraftAccount.moc"
