/*
 * Runs VarnoAuth against a local HTTP fake and checks the requests it sends, the signals it emits,
 * the timers it arms and the record it leaves in the store. A sign-in goes from a start request,
 * through a page opened in the browser, to polls that end in a session token; that token is then
 * saved, restored, used for authorised requests and dropped at sign-out or expiry. For every test
 * function and data row, init() builds a new fake site and picks an unused store path, so the
 * tests share no session. Routes have to be set before the call that triggers the request. Claims
 * that nothing was sent are checked after settle(), or straight after the call where the answer
 * comes synchronously.
 */
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "BrandedTestSupport.h"
#include "branded/VarnoAuth.h"
#include "core/SecretStore.h"

namespace {

// 40 + 3 = 43 characters, the length of 32 bytes in unpadded base64url. The tail holds both '-'
// and '_', so a check that allows letters and digits alone would refuse this good value.
const QString requestId = QStringLiteral("r").repeated(40) + QStringLiteral("-_9");
// An 8-character prefix and 43 further characters. The different last letter makes a cut-off copy
// differ from the whole token in more than its length.
const QString token = QStringLiteral("varnoid_") + QStringLiteral("T").repeated(42) + QStringLiteral("z");
const QString startText = QStringLiteral("Не удалось открыть вход через Torvella Varno. Попробуйте ещё раз.");
const QString goneText = QStringLiteral("Запрос на вход больше не действует. Откройте страницу входа снова.");
const QString confirmText = QStringLiteral("Не удалось подтвердить вход. Попробуйте ещё раз.");
const QString sessionEndedText = QStringLiteral("Сеанс Torvella ID закончился. Войдите снова.");
const QString profileText = QStringLiteral("Не удалось получить игровой профиль. Проверьте соединение и повторите попытку.");

// Text that is not JSON, or JSON that is not an object, gives an empty object, so a bad body shows
// up as absent keys in the comparisons that follow.
QJsonObject json(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The parameters are QJsonValue so that a data row can put a wrong type or a fraction into the
// answer, such as the number 5 as request or 1.5 as lifetime. The defaults form an answer that is
// accepted.
FakeReply startReply(const QJsonValue &request = requestId, const QJsonValue &code = QStringLiteral("123 456"),
                     const QJsonValue &expiresIn = 600)
{
    return FakeReply::json(compact({{QStringLiteral("request"), request}, {QStringLiteral("code"), code}, {QStringLiteral("expires_in"), expiresIn}}));
}

// The defaults form an accepted confirmation; the rows of pollAnswers spoil one value at a time,
// so a refusal can be traced to that value.
FakeReply confirmedReply(const QString &sessionToken = token, const QJsonValue &expiresIn = 3600,
                         const QString &name = QStringLiteral("Player"))
{
    return FakeReply::json(compact({{QStringLiteral("status"), QStringLiteral("confirmed")},
                                    {QStringLiteral("token"), sessionToken},
                                    {QStringLiteral("expires_in"), expiresIn},
                                    {QStringLiteral("name"), name}}));
}

}  // namespace

// Stands in for the desktop browser: records every address it is asked to open.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    // Outlives a single test, as the recorder is a member of the test object; init() has to clear
    // it.
    QList<QUrl> opened;
public slots:
    // Must stay a slot with this name: QDesktopServices finds the handler by the string "open"
    // given in init().
    void open(const QUrl &url) { opened.append(url); }
};

// The private helpers build the objects and read back what happened; the private slots are run by
// Qt Test. A slot ending in _data supplies the rows for the slot of the same name without the
// suffix.
class VarnoAuthTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced in init() and released in cleanup(), so recorded requests are counted per test and
    // per data row.
    std::unique_ptr<FakeSite> m_site;
    BrowserRecorder m_browser;
    QString m_storePath;

    // Builds a new store object on each call, all on the same path. What the tests read back
    // therefore comes from the disk and not from the memory of the store that VarnoAuth holds.
    std::unique_ptr<SecretStore> fileStore() const
    {
        return std::make_unique<SecretStore>(VarnoAuth::serviceIdentifier(), QStringLiteral("Torvella ID"), SecretStore::Backend::File,
                                             m_storePath);
    }
    std::unique_ptr<VarnoAuth> makeAuth() const { return std::make_unique<VarnoAuth>(fileStore(), nullptr); }
    // A failed read gives a non-empty marker object. Tests that expect a deleted record check
    // isEmpty(), and would otherwise take an unreadable store for an empty one.
    QJsonObject storedRecord() const
    {
        const auto data = fileStore()->read();
        return data ? json(*data) : QJsonObject{{QStringLiteral("unreadable"), true}};
    }
    void storeRecord(const QJsonObject &record) const { QVERIFY(fileStore()->write(compact(record))); }
    // Takes the bare action name: "start" selects the POST requests to /api/launcher/start/.
    QList<RecordedRequest> posts(const QString &action) const
    {
        return m_site->service.requests("POST", QStringLiteral("/api/launcher/") + action + QLatin1Char('/'));
    }

    // Brings a fresh object to the state where it waits for the player's confirmation.
    std::unique_ptr<VarnoAuth> waitingAuth()
    {
        // Only the start route is set here. A test that lets the poll timer fire has to set its
        // poll route before calling this, since the timer is already running on return.
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), startReply());
        auto auth = makeAuth();
        // The spy has to exist before signIn() so that the signal cannot be missed. On a timeout
        // the caller gets a null pointer and has to check it.
        QSignalSpy waiting(auth.get(), &VarnoAuth::waitingForBrowser);
        auth->signIn();
        if (!waiting.wait(10000))
            return nullptr;
        return auth;
    }
    // A request of our own answered by the fake: whatever the code under test had sent before
    // it has reached the fake by then, so a missing request is really missing.
    void settle()
    {
        // The sentinel is itself recorded by the fake, so a test that counts all requests after
        // settle() has to include it: a total of 1 means that the code under test sent nothing.
        m_site->service.route("GET", QStringLiteral("/sentinel"), FakeReply::text("ok"));
        std::unique_ptr<QNetworkReply> reply(m_site->network.get(QNetworkRequest(m_site->service.url(QStringLiteral("/sentinel")))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
    }

private slots:
    // Of two filter rules that match the same category the later one wins, so the qt.httpserver
    // exception has to stay behind the wildcard.
    void initTestCase()
    {
        // Every category on, as in a log made to report a problem, so that the leak checks hold
        // at every level. The fake site's own request dump is the test's, not the program's.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true\nqt.httpserver*=false"));
    }
    void cleanupTestCase() { QLoggingCategory::setFilterRules(QString()); }

    // Runs before each test function and again before each row of a data-driven one.
    void init()
    {
        // Sends QStandardPaths to its test locations, so that a lookup there does not reach the
        // real user's data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        // The random part gives every run of init() its own folder below the one temporary
        // directory. Nothing is created here: a test starts with no store, and
        // failedDeleteIsReported can ruin its folder without touching the next test.
        m_storePath = m_dir.filePath(QStringLiteral("store-%1/secrets.json").arg(QRandomGenerator::global()->generate()));
        m_site = std::make_unique<FakeSite>();
        QVERIFY(m_site->isListening());
        m_browser.opened.clear();
        // From here on an http address passed to QDesktopServices::openUrl lands in
        // m_browser.opened instead of starting a browser. The handler is global to the process,
        // hence the counterpart in cleanup().
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        m_site.reset();
    }

    // The whole successful path in one go: start, one pending poll, a confirming poll, the saved
    // record and its restoration by a second object. The checks follow that order, and the bodies
    // recorded by the fake are examined at the end.
    void signInThroughTheBrowser()
    {
        int polls = 0;
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), startReply());
        // The counter answers the first poll with pending and later ones with a confirmation, so
        // exactly two polls are expected below. The name carries outer blanks, a tab and double
        // blanks to show that it is trimmed and collapsed to "Игрок Один".
        m_site->service.route("POST", QStringLiteral("/api/launcher/poll/"), [&polls](const RecordedRequest &) {
            return ++polls == 1 ? FakeReply::json(QByteArray(R"({"status":"pending"})"))
                                : confirmedReply(token, 3600, QStringLiteral("  Игрок \t  Один  "));
        });
        // Created before the first VarnoAuth, so that its construction, the sign-in and the later
        // restoration are all captured for the scan at the end.
        LogCapture log;
        auto auth = makeAuth();
        QVERIFY(!auth->hasSession());
        QSignalSpy exchanging(auth.get(), &VarnoAuth::exchangingCode);
        QSignalSpy waiting(auth.get(), &VarnoAuth::waitingForBrowser);
        QSignalSpy signedIn(auth.get(), &VarnoAuth::signedIn);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);

        auth->signIn();
        // Checked without running the event loop: the signal has to come from within signIn(),
        // before any answer can arrive.
        QCOMPARE(exchanging.size(), 1);
        QVERIFY(waiting.wait(10000));
        QCOMPARE(auth->signInCode(), QStringLiteral("123 456"));
        // The request id travels in the part after '#', which a browser keeps to itself and does
        // not send to the server with the page request.
        QCOMPARE(m_browser.opened, (QList<QUrl>{QUrl(m_site->service.baseUrl() + QStringLiteral("/launcher/sign-in/#") + requestId)}));
        // The timer accessors give the set interval in milliseconds, or -1 while the timer is
        // idle. The 600 seconds of the start answer become 600000.
        QCOMPARE(auth->pollTimerInterval(), 2000);
        QCOMPARE(auth->requestExpiryInterval(), 600000);

        // Two polls at 2-second intervals need about 4 seconds, well inside the limit.
        QVERIFY(signedIn.wait(20000));
        QVERIFY(failed.isEmpty());
        QVERIFY(auth->hasSession());
        QCOMPARE(auth->accountName(), QStringLiteral("Игрок Один"));
        // Once signed in, the code and both timers of the request must be gone; only the session
        // timer goes on.
        QVERIFY(auth->signInCode().isEmpty());
        QCOMPARE(auth->pollTimerInterval(), -1);
        QCOMPARE(auth->requestExpiryInterval(), -1);
        // Not compared exactly, because time passes between the answer and this check. With a
        // lifetime of 3600 s the upper bound is 3600000 ms, and the lower one leaves 10 seconds of
        // slack.
        QVERIFY(auth->sessionTimerInterval() > 3590000 && auth->sessionTimerInterval() <= 3600000);

        const auto start = posts(QStringLiteral("start"));
        const auto poll = posts(QStringLiteral("poll"));
        QCOMPARE(start.size(), 1);
        QCOMPARE(poll.size(), 2);
        const QJsonObject startBody = json(start.first().body);
        const QJsonObject pollBody = json(poll.last().body);
        // The start request may carry nothing but the challenge. The verifier that it was made
        // from is first shown to the site in a poll.
        QCOMPARE(startBody.keys(), QStringList{QStringLiteral("challenge")});
        const QString verifier = pollBody.value(QStringLiteral("verifier")).toString();
        // The length needs its own check: '$' in the expression below also matches before a final
        // line break, so a 44-character value ending in one would pass that test.
        QCOMPARE(verifier.size(), 43);
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(verifier).hasMatch());
        // The S256 scheme of PKCE: the challenge is the SHA-256 of the verifier's ASCII text, not
        // of the bytes it encodes, in unpadded base64url. A digest of 32 bytes gives 43
        // characters.
        const QByteArray challenge = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        QCOMPARE(startBody.value(QStringLiteral("challenge")).toString(), QString::fromLatin1(challenge));
        QCOMPARE(pollBody.value(QStringLiteral("request")).toString(), requestId);
        QCOMPARE(pollBody.value(QStringLiteral("remember")), QJsonValue(true));
        // These requests precede the session, so there is no token to send; request and verifier
        // in the body identify the sign-in.
        for (const RecordedRequest &request : start + poll) {
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
            QVERIFY(!request.hasHeader("Authorization"));
        }

        // The record in the store, owner-only.
        const QJsonObject record = storedRecord();
        QCOMPARE(record.value(QStringLiteral("token")).toString(), token);
        QCOMPARE(record.value(QStringLiteral("name")).toString(), QStringLiteral("Игрок Один"));
        // The expiry is stored in whole seconds since the epoch, so the object's own value is cut
        // to seconds for the comparison.
        QCOMPARE(record.value(QStringLiteral("expires")).toInteger(), auth->sessionExpiry().toSecsSinceEpoch());
        // Exactly token, name and expires: neither the verifier nor the request id may end up in
        // the record.
        QCOMPARE(record.size(), 3);
        // Qt reports the rights of the current user next to those of the owner. Masking the user
        // bits leaves owner, group and others, and of these only the owner's read and write bits
        // may be set.
        QCOMPARE(QFile::permissions(m_storePath) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        // A new object (the next start) restores it.
        auto restored = makeAuth();
        // No signal is awaited: the constructor itself has to read the store.
        QVERIFY(restored->hasSession());
        QCOMPARE(restored->accountName(), QStringLiteral("Игрок Один"));

        // Token, verifier and request id are each enough to act for the player in some step, so
        // none may appear in a log line at any level.
        for (const QString &line : log.lines()) {
            QVERIFY2(!line.contains(token) && !line.contains(verifier) && !line.contains(requestId), qPrintable(line));
        }
    }

    // The rows mark the limits of a good answer: a whole number of seconds from 1 to 600, a code
    // of two groups of three digits with a blank between them, and a request id of 43 base64url
    // characters.
    void startReplyIsChecked_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("600 seconds") << startReply(requestId, QStringLiteral("123 456"), 600) << true;
        QTest::newRow("1 second") << startReply(requestId, QStringLiteral("000 000"), 1) << true;
        QTest::newRow("0 seconds") << startReply(requestId, QStringLiteral("123 456"), 0) << false;
        QTest::newRow("601 seconds") << startReply(requestId, QStringLiteral("123 456"), 601) << false;
        QTest::newRow("fractional lifetime") << startReply(requestId, QStringLiteral("123 456"), 1.5) << false;
        QTest::newRow("code without blank") << startReply(requestId, QStringLiteral("123456")) << false;
        // Catches a pattern whose end anchor tolerates a final line break.
        QTest::newRow("code with line end") << startReply(requestId, QStringLiteral("123 456\n")) << false;
        QTest::newRow("42-character request") << startReply(requestId.left(42)) << false;
        // 42 characters and a line break make 43 again, so the length is right and the refusal
        // must come from the character check. The slash row does the same with a character of
        // plain base64 that base64url replaces.
        QTest::newRow("request with line end") << startReply(requestId.left(42) + QLatin1Char('\n')) << false;
        QTest::newRow("request with a slash") << startReply(requestId.left(42) + QLatin1Char('/')) << false;
        QTest::newRow("request as number") << startReply(5) << false;
        // The body stays good and only the status changes, so the status alone has to cause the
        // refusal.
        FakeReply error = startReply();
        error.status = 500;
        QTest::newRow("HTTP 500 with a good body") << error << false;
        // A redirect counts as a failure and must not be followed; the test checks that /elsewhere
        // was not requested.
        FakeReply redirect = FakeReply::statusOnly(302).header("Location", "/elsewhere");
        QTest::newRow("redirect") << redirect << false;
        QTest::newRow("not JSON") << FakeReply::text("<html>") << false;
        FakeReply dropped;
        dropped.delivery = FakeReply::Delivery::Dropped;
        QTest::newRow("dropped connection") << dropped << false;
    }
    void startReplyIsChecked()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, accepted);
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), reply);
        auto auth = makeAuth();
        QSignalSpy waiting(auth.get(), &VarnoAuth::waitingForBrowser);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        auth->signIn();
        // Waits for either outcome, so that a wrong one fails at once in the checks below instead
        // of running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!waiting.isEmpty() || !failed.isEmpty(), 10000);
        if (accepted) {
            QCOMPARE(m_browser.opened.size(), 1);
            QVERIFY(failed.isEmpty());
        } else {
            // A refused answer leaves no trace: one failure, no page opened, no code, no timer,
            // and no cancel request, since no usable request id was received.
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed.first().first().toString(), startText);
            QVERIFY(m_browser.opened.isEmpty());
            QVERIFY(auth->signInCode().isEmpty());
            QCOMPARE(auth->pollTimerInterval(), -1);
            QVERIFY(posts(QStringLiteral("cancel")).isEmpty());
            QVERIFY(!m_site->service.requests("GET", QStringLiteral("/elsewhere")).size());
        }
    }

    // Three groups of answers: a 200 without a confirmation polls again after 2 seconds, a
    // disturbance that may pass polls again after 5, and the rest end the sign-in.
    void pollAnswers_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("nextPoll");      // -1: polling ended
        QTest::addColumn<QString>("failure");   // empty: none
        QTest::addColumn<bool>("cancelSent");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("pending") << FakeReply::json(QByteArray(R"({"status":"pending"})")) << 2000 << QString() << false << false;
        QTest::newRow("no status") << FakeReply::json(QByteArray("{}")) << 2000 << QString() << false << false;
        // The status is compared exactly, so another spelling counts as still pending and does not
        // sign in.
        QTest::newRow("confirmed in capitals") << FakeReply::json(QByteArray(R"({"status":"CONFIRMED"})")) << 2000 << QString() << false << false;
        // 500, 404 and a broken connection say nothing about the request itself, so polling goes
        // on, at the slower 5000 ms.
        QTest::newRow("HTTP 500") << FakeReply::statusOnly(500) << 5000 << QString() << false << false;
        QTest::newRow("HTTP 404") << FakeReply::statusOnly(404) << 5000 << QString() << false << false;
        FakeReply dropped;
        dropped.delivery = FakeReply::Delivery::Dropped;
        QTest::newRow("dropped") << dropped << 5000 << QString() << false << false;
        // With 400, 403 and 410 the site has given up the request. Polling ends, and there is
        // nothing left to cancel.
        QTest::newRow("HTTP 400") << FakeReply::statusOnly(400) << -1 << goneText << false << false;
        QTest::newRow("HTTP 403") << FakeReply::statusOnly(403) << -1 << goneText << false << false;
        QTest::newRow("HTTP 410") << FakeReply::statusOnly(410) << -1 << goneText << false << false;
        // 30 * 86400 = 2592000 seconds is the longest lifetime accepted; the next row is one
        // second over.
        QTest::newRow("30 days") << confirmedReply(token, 2592000) << -1 << QString() << false << true;
        // From here on the site has confirmed, but the answer cannot be used. The sign-in then
        // fails and a cancel is sent, so that the request does not stay confirmed on the site.
        QTest::newRow("30 days and a second") << confirmedReply(token, 2592001) << -1 << confirmText << true << false;
        QTest::newRow("no lifetime") << confirmedReply(token, 0) << -1 << confirmText << true << false;
        // mid(8) cuts off the right prefix and keeps the 43 characters behind it, so length and
        // characters are right and only the prefix is wrong.
        QTest::newRow("token with other prefix") << confirmedReply(QStringLiteral("varnoix_") + token.mid(8)) << -1 << confirmText << true << false;
        QTest::newRow("token too short") << confirmedReply(token.chopped(1)) << -1 << confirmText << true << false;
        QTest::newRow("token with line end") << confirmedReply(token + QLatin1Char('\n')) << -1 << confirmText << true << false;
    }
    void pollAnswers()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, nextPoll);
        QFETCH(QString, failure);
        QFETCH(bool, cancelSent);
        QFETCH(bool, signedIn);
        // Both routes are set before waitingAuth(), because it returns with the poll timer
        // running.
        m_site->service.route("POST", QStringLiteral("/api/launcher/poll/"), reply);
        m_site->service.route("POST", QStringLiteral("/api/launcher/cancel/"), FakeReply::json(QByteArray("{}")));
        auto auth = waitingAuth();
        QVERIFY(auth);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        QSignalSpy signedInSpy(auth.get(), &VarnoAuth::signedIn);

        // The first poll comes from the timer; until its answer is handled the timer is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!posts(QStringLiteral("poll")).isEmpty(), 10000);
        // A pending answer sets the same 2000 ms that applied before the poll, but as the timer is
        // idle in between, seeing 2000 again proves that the answer was handled. For -1 the value
        // alone proves nothing, since it also holds while the poll is in flight, so a signal is
        // required as well.
        QTRY_VERIFY_WITH_TIMEOUT(auth->pollTimerInterval() == nextPoll && (nextPoll != -1 || !failed.isEmpty() || !signedInSpy.isEmpty()),
                                 10000);
        QCOMPARE(failed.isEmpty(), failure.isEmpty());
        if (!failure.isEmpty())
            QCOMPARE(failed.first().first().toString(), failure);
        QCOMPARE(signedInSpy.size(), signedIn ? 1 : 0);
        QCOMPARE(auth->hasSession(), signedIn);
        // The cancel is sent without being awaited by the object, hence the retrying comparison.
        // It has to name the same request and verifier as the poll.
        if (cancelSent) {
            QTRY_COMPARE_WITH_TIMEOUT(posts(QStringLiteral("cancel")).size(), 1, 10000);
            const QJsonObject body = json(posts(QStringLiteral("cancel")).first().body);
            QCOMPARE(body.value(QStringLiteral("request")).toString(), requestId);
            QCOMPARE(body.value(QStringLiteral("verifier")).toString(),
                     json(posts(QStringLiteral("poll")).first().body).value(QStringLiteral("verifier")).toString());
            QVERIFY(!posts(QStringLiteral("cancel")).first().hasHeader("Authorization"));
        } else {
            // Only after the sentinel's round trip does an empty list show that no cancel was
            // sent.
            settle();
            QVERIFY(posts(QStringLiteral("cancel")).isEmpty());
        }
        if (nextPoll == -1)
            QVERIFY(auth->signInCode().isEmpty());
        // Only a completed sign-in may write a record. For the other rows the store was never
        // written, and reading it has to give empty data rather than a failure.
        QCOMPARE(storedRecord().isEmpty(), !signedIn);
    }

    // Calls signIn() in each state where a sign-in is not to start afresh: signed in, starting,
    // waiting, and waiting with a poll under way.
    void signInWhileBusy()
    {
        // Signed in: nothing happens.
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()},
                     {QStringLiteral("name"), QStringLiteral("P")}});
        {
            auto auth = makeAuth();
            QSignalSpy exchanging(auth.get(), &VarnoAuth::exchangingCode);
            auth->signIn();
            QCOMPARE(exchanging.size(), 0);
            settle();
            QVERIFY(posts(QStringLiteral("start")).isEmpty());
        }
        // The record has to go before the next object is built, or that object would restore the
        // session and ignore signIn() too.
        QVERIFY(fileStore()->remove());

        // Starting: a second call sends nothing more.
        FakeReply slow = startReply();
        // The delay holds the start request open, so the second signIn() meets it unanswered.
        slow.delayMs = 300;
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), slow);
        auto auth = makeAuth();
        QSignalSpy exchanging(auth.get(), &VarnoAuth::exchangingCode);
        QSignalSpy waiting(auth.get(), &VarnoAuth::waitingForBrowser);
        auth->signIn();
        auth->signIn();
        QVERIFY(waiting.wait(10000));
        QCOMPARE(exchanging.size(), 1);
        QCOMPARE(posts(QStringLiteral("start")).size(), 1);

        // Waiting: the page opens again, nothing is sent and the poll timer keeps its course.
        auth->signIn();
        // Counted right after the call: in this state the signal comes from within signIn(). The
        // equal addresses below show that the page belongs to the same request.
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(m_browser.opened.size(), 2);
        QCOMPARE(m_browser.opened.first(), m_browser.opened.last());
        QCOMPARE(posts(QStringLiteral("start")).size(), 1);
        QCOMPARE(auth->pollTimerInterval(), 2000);

        // With a poll in flight as well.
        FakeReply silent;
        // A silent route keeps the poll unanswered, so the object stays in the state under test
        // for as long as needed.
        silent.delivery = FakeReply::Delivery::Silent;
        m_site->service.route("POST", QStringLiteral("/api/launcher/poll/"), silent);
        // Called directly to have a poll in flight now, without the 2-second wait for the timer.
        auth->pollSignIn();
        auth->signIn();
        QCOMPARE(m_browser.opened.size(), 3);
        QCOMPARE(posts(QStringLiteral("start")).size(), 1);

        // Clearing drops the poll in flight; its answer never arrives.
        auth->clearSignIn();
        // Code, poll timer and expiry timer all have to be cleared together; a timer left running
        // would act on a request that is gone.
        QVERIFY(auth->signInCode().isEmpty());
        QCOMPARE(auth->pollTimerInterval(), -1);
        QCOMPARE(auth->requestExpiryInterval(), -1);
    }

    void browserThatCannotOpen()
    {
        // Without a handler, and without a GUI application in this test program, openUrl returns
        // false, which plays the part of a desktop with no usable browser.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), startReply());
        m_site->service.route("POST", QStringLiteral("/api/launcher/cancel/"), FakeReply::json(QByteArray("{}")));
        auto auth = makeAuth();
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        QSignalSpy waiting(auth.get(), &VarnoAuth::waitingForBrowser);
        auth->signIn();
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Не удалось открыть браузер. Проверьте браузер по умолчанию."));
        // The waiting state is announced only once the page is open, so it must not be reported
        // here.
        QVERIFY(waiting.isEmpty());
        // The site has already created the request by the time the browser fails, so it is told to
        // drop it.
        QTRY_COMPARE_WITH_TIMEOUT(posts(QStringLiteral("cancel")).size(), 1, 10000);
        QCOMPARE(json(posts(QStringLiteral("cancel")).first().body).value(QStringLiteral("request")).toString(), requestId);
        QCOMPARE(auth->pollTimerInterval(), -1);
    }

    // The lifetime of 1 second is shorter than the 2-second poll interval, so the expiry comes
    // before the first poll is due. The silent poll route makes sure that no answer could end the
    // wait in its place.
    void requestExpires()
    {
        m_site->service.route("POST", QStringLiteral("/api/launcher/start/"), startReply(requestId, QStringLiteral("111 222"), 1));
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        m_site->service.route("POST", QStringLiteral("/api/launcher/poll/"), silent);
        m_site->service.route("POST", QStringLiteral("/api/launcher/cancel/"), FakeReply::json(QByteArray("{}")));
        auto auth = makeAuth();
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        auth->signIn();
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Время ожидания истекло. Откройте страницу входа ещё раз."));
        QTRY_COMPARE_WITH_TIMEOUT(posts(QStringLiteral("cancel")).size(), 1, 10000);
        QCOMPARE(auth->pollTimerInterval(), -1);
        QVERIFY(!auth->hasSession());
    }

    // Separates records that are deleted from content that is left alone. A record with a token
    // that is expired, too far ahead or malformed is removed; data without any token, such as
    // garbage or an empty object, stays as it was.
    void restoreAtStart_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("deleted");
        const qint64 now = QDateTime::currentDateTimeUtc().toSecsSinceEpoch();
        const auto record = [](const QString &value, qint64 expires) {
            return compact({{QStringLiteral("token"), value}, {QStringLiteral("expires"), expires}, {QStringLiteral("name"), QStringLiteral("N")}});
        };
        QTest::newRow("a day left") << record(token, now + 86400) << true << false;
        // 31 days is more than the 30 that a sign-in can grant, so such an expiry cannot have come
        // from a good answer, for instance after the clock was set back.
        QTest::newRow("31 days ahead") << record(token, now + 31 * 86400) << false << true;
        QTest::newRow("expired a second ago") << record(token, now - 1) << false << true;
        QTest::newRow("token of the wrong form") << record(QStringLiteral("abc"), now + 86400) << false << true;
        // The time itself lies in the future; only its type is wrong. Text must not be converted
        // to a number.
        QTest::newRow("expiry as text") << compact({{QStringLiteral("token"), token}, {QStringLiteral("expires"), QString::number(now + 100)}})
                                        << false << true;
        QTest::newRow("not JSON") << QByteArray("garbage") << false << false;
        QTest::newRow("empty object") << QByteArray("{}") << false << false;
    }
    void restoreAtStart()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, restored);
        QFETCH(bool, deleted);
        QVERIFY(fileStore()->write(stored));
        auto auth = makeAuth();
        QCOMPARE(auth->hasSession(), restored);
        // A refused record must not leave its name behind: the name is shown only together with a
        // session.
        QCOMPARE(auth->accountName(), restored ? QStringLiteral("N") : QString());
        QCOMPARE(auth->sessionTimerInterval() != -1, restored);
        // Deleted means that the store can still be read and gives empty data, so a failed read is
        // not taken for a deletion.
        const auto left = fileStore()->read();
        QVERIFY(left);
        QCOMPARE(left->isEmpty(), deleted);
        if (!deleted)
            QCOMPARE(*left, stored);
        settle();
        // The one request is the sentinel. Restoring needs no contact with the site, and neither
        // does throwing away a bad record.
        QCOMPARE(m_site->service.requestCount(), 1);
    }

    // Three days would be 259200000 ms, but the timer is set for one day at most. The longest
    // session, 30 days or 2592000000 ms, would not even fit a 32-bit int, whose limit is
    // 2147483647.
    void longSessionTimerIsCapped()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(3).toSecsSinceEpoch()}});
        auto auth = makeAuth();
        QVERIFY(auth->hasSession());
        QCOMPARE(auth->sessionTimerInterval(), 86400000);
    }

    // toSecsSinceEpoch() cuts off the fraction, so between 1 and 2 seconds of the session remain:
    // enough for the first check, short enough to wait for.
    void sessionEndsAtItsExpiry()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addSecs(2).toSecsSinceEpoch()}});
        m_site->service.route("POST", QStringLiteral("/api/launcher/logout/"), FakeReply::json(QByteArray("{}")));
        auto auth = makeAuth();
        QVERIFY(auth->hasSession());
        QSignalSpy signedOut(auth.get(), &VarnoAuth::signedOut);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        QVERIFY(failed.wait(10000));
        // An expired session ends like a sign-out and adds a message: both signals come, the
        // record is deleted, and the site still receives a logout.
        QCOMPARE(signedOut.size(), 1);
        QCOMPARE(failed.first().first().toString(), sessionEndedText);
        QVERIFY(!auth->hasSession());
        QVERIFY(storedRecord().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(posts(QStringLiteral("logout")).size(), 1, 10000);
    }

    // A nickname is 3 to 16 characters by the rows given here: 2 and 17 are refused, 16 is
    // accepted. A null nickname is a good answer for a player who has none yet, whereas an absent
    // key is an error.
    void playerProfile_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("nickname");
        QTest::newRow("no nickname yet") << FakeReply::json(QByteArray(R"({"nickname":null})")) << true << QString();
        QTest::newRow("nickname") << FakeReply::json(QByteArray(R"({"nickname":"Steve_16"})")) << true << QStringLiteral("Steve_16");
        QTest::newRow("sixteen characters") << FakeReply::json(QByteArray(R"({"nickname":"abcdefghijklmnop"})")) << true
                                            << QStringLiteral("abcdefghijklmnop");
        QTest::newRow("too short") << FakeReply::json(QByteArray(R"({"nickname":"ab"})")) << false << QString();
        QTest::newRow("seventeen characters") << FakeReply::json(QByteArray(R"({"nickname":"abcdefghijklmnopq"})")) << false << QString();
        QTest::newRow("with a blank") << FakeReply::json(QByteArray(R"({"nickname":"ab cd"})")) << false << QString();
        QTest::newRow("number") << FakeReply::json(QByteArray(R"({"nickname":12345})")) << false << QString();
        QTest::newRow("missing") << FakeReply::json(QByteArray("{}")) << false << QString();
        // A 403 is a failed load and keeps the session; a 401 ends it, as profileRejectedSignsOut
        // shows.
        QTest::newRow("HTTP 403") << FakeReply::json(QByteArray(R"({"nickname":"Steve"})"), 403) << false << QString();
        QTest::newRow("HTTP 201") << FakeReply::json(QByteArray(R"({"nickname":"Steve"})"), 201) << false << QString();
        // Points back at the same path, so following it would raise the request count in
        // playerProfile() above 1.
        QTest::newRow("redirect") << FakeReply::statusOnly(302).header("Location", "/api/player/") << false << QString();
    }
    void playerProfile()
    {
        QFETCH(FakeReply, reply);
        QFETCH(bool, loaded);
        QFETCH(QString, nickname);
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()}});
        m_site->service.route("GET", QStringLiteral("/api/player/"), reply);
        auto auth = makeAuth();
        QSignalSpy profile(auth.get(), &VarnoAuth::playerProfileLoaded);
        // Two calls in a row have to share one request and give one signal: the second finds the
        // first still in flight.
        auth->refreshPlayerProfile();
        auth->refreshPlayerProfile();
        QVERIFY(profile.wait(10000));
        QCOMPARE(profile.size(), 1);
        // The signal's argument is the error text, empty on success. The session survives a failed
        // load, as checked below.
        QCOMPARE(profile.first().first().toString(), loaded ? QString() : profileText);
        QCOMPARE(auth->playerNickname(), nickname);
        QVERIFY(auth->hasSession());
        const auto requests = m_site->service.requests("GET", QStringLiteral("/api/player/"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("Authorization"), "Bearer " + token.toLatin1());
        // A GET has no body, so it carries the token but no content type.
        QVERIFY(!requests.first().hasHeader("Content-Type"));
    }

    void profileRejectedSignsOut()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()}});
        m_site->service.route("GET", QStringLiteral("/api/player/"), FakeReply::statusOnly(401));
        m_site->service.route("POST", QStringLiteral("/api/launcher/logout/"), FakeReply::json(QByteArray("{}")));
        auto auth = makeAuth();
        QSignalSpy signedOut(auth.get(), &VarnoAuth::signedOut);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        QSignalSpy profile(auth.get(), &VarnoAuth::playerProfileLoaded);
        auth->refreshPlayerProfile();
        QVERIFY(failed.wait(10000));
        QCOMPARE(signedOut.size(), 1);
        QCOMPARE(failed.first().first().toString(), sessionEndedText);
        // The sign-out stands in place of the profile result; a listener hears signedOut and
        // failed, and not playerProfileLoaded.
        QVERIFY(profile.isEmpty());
        QVERIFY(!auth->hasSession());

        // Without a session the profile is not asked for.
        auth->refreshPlayerProfile();
        settle();
        QCOMPARE(m_site->service.requests("GET", QStringLiteral("/api/player/")).size(), 1);
    }

    // Everything up to the logout check is compared without running the event loop. Sign-out has
    // to take effect locally at once and may not depend on the site's answer.
    void signOutForgetsTheSession()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()},
                     {QStringLiteral("name"), QStringLiteral("N")}});
        m_site->service.route("POST", QStringLiteral("/api/launcher/logout/"), FakeReply::json(QByteArray("{}")));
        auto auth = makeAuth();
        QSignalSpy signedOut(auth.get(), &VarnoAuth::signedOut);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        auth->signOut();
        QCOMPARE(signedOut.size(), 1);
        QVERIFY(failed.isEmpty());
        QVERIFY(!auth->hasSession());
        QVERIFY(auth->accountName().isEmpty());
        QCOMPARE(auth->sessionTimerInterval(), -1);
        QVERIFY(storedRecord().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(posts(QStringLiteral("logout")).size(), 1, 10000);
        const RecordedRequest logout = posts(QStringLiteral("logout")).first();
        // The object has already dropped the token when the request arrives, so it must be put
        // into the request before being forgotten.
        QCOMPARE(logout.header("Authorization"), "Bearer " + token.toLatin1());
        QCOMPARE(logout.body, QByteArray("{}"));

        // Again without a token: the signal, and nothing sent.
        auth->signOut();
        // The signal comes even without a session, so a caller can rely on it after each
        // signOut().
        QCOMPARE(signedOut.size(), 2);
        settle();
        QCOMPARE(posts(QStringLiteral("logout")).size(), 1);
    }

    void failedDeleteIsReported()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()}});
        auto auth = makeAuth();
        // The session has to be restored before the folder is ruined below, or there would be
        // nothing to sign out of.
        QVERIFY(auth->hasSession());
        // The store's folder turns into a file: nothing can be written there any more.
        const QString folder = QFileInfo(m_storePath).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder);
        // A plain file at the folder's path makes every path below it unusable. Unlike withdrawn
        // write rights, this also works when the tests run as root.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QSignalSpy signedOut(auth.get(), &VarnoAuth::signedOut);
        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        auth->signOut();
        // Sign-out goes through in memory although the record could not be removed, and the
        // failure is reported on top of it. The message has to name the entry, so that the user
        // can tell which one was left.
        QCOMPARE(signedOut.size(), 1);
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(QStringLiteral("Torvella ID")));
        QVERIFY(!auth->hasSession());
    }

    void gameSessionRequest()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()}});
        m_site->service.route("POST", QStringLiteral("/api/launcher/minecraft-session/"),
                              FakeReply::json(QByteArray(R"({"accessToken":"x","nickname":"Steve"})")));
        auto auth = makeAuth();
        // The caller owns the reply, hence the unique_ptr. A null pointer means that no request
        // was made, as in plainHttpSiteElsewhereGetsNothing.
        std::unique_ptr<QNetworkReply> reply(auth->requestMinecraftSession());
        QVERIFY(reply);
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(json(reply->readAll()).value(QStringLiteral("nickname")).toString(), QStringLiteral("Steve"));
        const RecordedRequest request = posts(QStringLiteral("minecraft-session")).first();
        QCOMPARE(request.header("Authorization"), "Bearer " + token.toLatin1());
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray("{}"));
    }

    // Only a 200 answer with a whole token carries a game session; the nickname is passed on for
    // the flow to compare with the player's.
    void gameSessionAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("networkError");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("reason");
        // 26 small letters, 11 capitals, '-' and '_', and 4 digits. left(42) plus one character
        // keeps the length and changes only the last character.
        const QByteArray good = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJK-_0123";  // 43 characters
        // The parameter hides the file-wide token: these rows deal with game session tokens, which
        // have no prefix.
        const auto answer = [](const QByteArray &token, bool withNickname = true) {
            QJsonObject object{{QStringLiteral("accessToken"), QString::fromLatin1(token)}};
            if (withNickname)
                object.insert(QStringLiteral("nickname"), QStringLiteral("Steve"));
            return QJsonDocument(object).toJson();
        };
        const QString noToken = QStringLiteral("the answer carries no game session token");
        QTest::newRow("session") << 200 << false << answer(good) << true << "Steve" << "";
        QTest::newRow("no nickname") << 200 << false << answer(good, false) << true << "" << "";
        // The body is good in this row and the next two, so the status or the network error alone
        // has to decide. Refused answers give no nickname either.
        QTest::newRow("status 201") << 201 << false << answer(good) << false << "" << "the site answered with status 201";
        QTest::newRow("status 403") << 403 << false << answer(good) << false << "" << "the site answered with status 403";
        QTest::newRow("network error") << 200 << true << answer(good) << false << "" << "the request failed";
        QTest::newRow("token one short") << 200 << false << answer(good.left(42)) << false << "" << noToken;
        QTest::newRow("token one long") << 200 << false << answer(good + "a") << false << "" << noToken;
        // toJson() escapes the line break, so the parser gets valid JSON and a 44-character
        // string; the refusal must come from the check of the token.
        QTest::newRow("token with a line break") << 200 << false << answer(good + "\n") << false << "" << noToken;
        QTest::newRow("token with a dot") << 200 << false << answer(good.left(42) + ".") << false << "" << noToken;
        QTest::newRow("token not a string") << 200 << false << QByteArray(R"({"accessToken":42,"nickname":"Steve"})") << false << ""
                                            << noToken;
        QTest::newRow("not JSON") << 200 << false << QByteArray("<html>") << false << "" << noToken;
        QTest::newRow("empty") << 200 << false << QByteArray() << false << "" << noToken;
    }
    void gameSessionAnswers()
    {
        QFETCH(int, status);
        QFETCH(bool, networkError);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(QString, nickname);
        QFETCH(QString, reason);
        QString refused;
        // Works on plain values, with no object, site or event loop. The reason is handed back
        // through the pointer and stays empty when the session is accepted.
        const auto session = VarnoAuth::parseGameSession(status, networkError, body, &refused);
        QCOMPARE(session.has_value(), accepted);
        QCOMPARE(refused, reason);
        if (session) {
            QCOMPARE(session->accessToken, QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJK-_0123"));
            QCOMPARE(session->nickname, nickname);
        }
    }

    // With such an address neither the token nor a sign-in may leave the program. The record is
    // valid, so the refusals are not due to an absent session.
    void plainHttpSiteElsewhereGetsNothing()
    {
        storeRecord({{QStringLiteral("token"), token},
                     {QStringLiteral("expires"), QDateTime::currentDateTimeUtc().addDays(1).toSecsSinceEpoch()}});
        FakeSite::useInsecureAddress();
        auto auth = makeAuth();
        QVERIFY(!auth->requestMinecraftSession());
        QSignalSpy profile(auth.get(), &VarnoAuth::playerProfileLoaded);
        auth->refreshPlayerProfile();
        // The error comes from within the call, as no event loop has run since. The same goes for
        // signIn() below.
        QCOMPARE(profile.size(), 1);
        QCOMPARE(profile.first().first().toString(), profileText);
        // Needed before signIn(), which does nothing while a session exists.
        auth->signOut();

        QSignalSpy failed(auth.get(), &VarnoAuth::failed);
        auth->signIn();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), startText);
        QVERIFY(m_browser.opened.isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed; browserThatCannotOpen relies on this too.
// The .moc include has to follow because the Q_OBJECT classes are defined in a .cpp.
QTEST_GUILESS_MAIN(VarnoAuthTest)
#include "tst_VarnoAuth.moc"
