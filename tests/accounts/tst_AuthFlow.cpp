/*
 * Runs whole Microsoft sign-ins and refreshes against a fake web service on this machine, then
 * checks the requests sent, the account data left behind and the log. Before each test init builds
 * new fake services, whose routes let a silent refresh succeed; a test replaces just the routes it
 * needs, starts a flow and waits for its end or aborts it. verifyChain holds the checks shared by
 * the successful sign-ins. A message handler collects the log lines meanwhile, and cleanup fails
 * the test when one of them holds a known secret.
 */
#include <QCryptographicHash>
#include <QMutex>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "AuthFixture.h"
#include "accounts/AccountList.h"
#include "accounts/MinecraftAccount.h"
#include "accounts/OAuthRedirects.h"
#include "accounts/steps/MSADeviceCodeStep.h"

namespace {

// Every log line of the run, whatever its category, to prove that no secret reaches the log.
QMutex logMutex;
// Guarded by logMutex, because Qt can call a message handler from several threads. takeLeakedLine
// empties it, so it holds the lines logged since the last cleanup.
QStringList logLines;
// The handler that was active before initTestCase. It still gets the messages above debug level
// and is put back in cleanupTestCase.
QtMessageHandler previousHandler = nullptr;

// Stores each message with its category in front. Debug lines are kept for the search but not
// passed on, as the output would otherwise be flooded with every category switched on.
void captureMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block releases the lock before the previous handler is called. QMutex is not
        // recursive, so a handler that logged something itself would otherwise block forever.
        QMutexLocker locker(&logMutex);
        // A message can come without a category, in which case the pointer is null and an empty
        // text takes its place.
        logLines.append(QString::fromLatin1(context.category ? context.category : "") + ": " + message);
    }
    if (type != QtDebugMsg)
        previousHandler(type, context, message);
}

// The search knows just these strings. A new secret in a fake reply has to be added here as well,
// or its way into the log goes unnoticed.
const QStringList secrets = {"msa-access-secret", "msa-refresh-secret", "xbox-user-secret", "xsts-secret",
                             "game-secret",       "dev-code-secret",    "auth-code-secret", "cookie-secret",
                             FakeAuthServices::userHash};

// The first captured line that holds a secret; empty when none does. Clears the capture.
QString takeLeakedLine()
{
    QMutexLocker locker(&logMutex);
    // Taking the lines and clearing the capture is one step under the lock, so the early return
    // below cannot leave lines behind that would be blamed on the next test.
    const QStringList lines = std::exchange(logLines, {});
    for (const QString &line : lines) {
        for (const QString &secret : secrets) {
            if (line.contains(secret))
                return line;
        }
    }
    return {};
}

// Reads a form-encoded request body as a query, so that single fields can be compared whatever
// their order.
QUrlQuery form(const RecordedRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.body));
}

// A body that is not JSON gives an empty object, so the comparisons on it fail instead of
// crashing.
QJsonObject jsonBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// An account with a past sign-in. The values "old-game", "stored-id" and "Stored" differ from what
// the fake services hand out, so a later check can tell whether a flow replaced them or left them
// alone.
MinecraftAccount::Ptr storedMicrosoftAccount()
{
    auto account = FakeAuthServices::storedAccount();
    AccountData *data = account->accountDataForSignIn();
    data->gameToken.token = "old-game";
    data->profile.id = "stored-id";
    data->profile.name = "Stored";
    return account;
}

// Starts the flow and waits for its end, successful or not. It returns false just when the flow is
// still running after 30 seconds, so callers have to check success themselves.
bool runToEnd(const shared_qobject_ptr<AuthFlow> &flow)
{
    QSignalSpy finished(flow.get(), &Task::finished);
    flow->start();
    // A flow can end inside start(). Its signal has been emitted by then and wait() would sit out
    // the full time for another one, so the state is asked first.
    return flow->isFinished() || finished.wait(30000);
}

}  // namespace

// The tests go through the account's login and refresh, as a caller would. A step or a flow is
// built by hand just where a single step or a second flow over the same data is the subject.
class AuthFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    // Declared after m_app and therefore destroyed before it, the same order that cleanup follows.
    std::unique_ptr<FakeAuthServices> m_services;

    // The requests of the Xbox and game steps and what they leave in the account, after any
    // Microsoft sign-in.
    void verifyChain(const MinecraftAccount::Ptr &account)
    {
        FakeWebService &web = m_services->web;
        // Taking the first request needs a list that is not empty, so callers check that the flow
        // succeeded before they come here. A comparison that fails returns from this helper alone;
        // the test is marked as failed but the caller goes on.
        const RecordedRequest user = web.requests("POST", "/user/authenticate").first();
        QCOMPARE(user.header("x-xbl-contract-version"), QByteArray("1"));
        QCOMPARE(user.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(user.header("Accept"), QByteArray("application/json"));
        const QJsonObject userBody = jsonBody(user);
        // The ticket is the Microsoft access token behind the prefix "d=", which shows that the
        // token of the sign-in just made reached the Xbox step.
        QCOMPARE(userBody["Properties"]["RpsTicket"].toString(), "d=msa-access-secret");
        QCOMPARE(userBody["Properties"]["AuthMethod"].toString(), "RPS");
        QCOMPARE(userBody["Properties"]["SiteName"].toString(), "user.auth.xboxlive.com");
        QCOMPARE(userBody["RelyingParty"].toString(), "http://auth.xboxlive.com");
        QCOMPARE(userBody["TokenType"].toString(), "JWT");

        const RecordedRequest xsts = web.requests("POST", "/xsts/authorize").first();
        QCOMPARE(xsts.header("x-xbl-contract-version"), QByteArray("1"));
        const QJsonObject xstsBody = jsonBody(xsts);
        QCOMPARE(xstsBody["Properties"]["SandboxId"].toString(), "RETAIL");
        // The token from the previous reply travels as an array with a single element.
        QCOMPARE(xstsBody["Properties"]["UserTokens"].toArray(), QJsonArray{"xbox-user-secret"});
        QCOMPARE(xstsBody["RelyingParty"].toString(), "rp://api.minecraftservices.com/");

        const RecordedRequest login = web.requests("POST", "/launcher/login").first();
        // Joined from two replies: the user hash "uhs-1234" goes after "x=", and the XSTS token
        // follows the semicolon.
        QCOMPARE(jsonBody(login)["xtoken"].toString(), "XBL3.0 x=uhs-1234;xsts-secret");
        QCOMPARE(jsonBody(login)["platform"].toString(), "PC_LAUNCHER");
        // The contract header belongs to the two Xbox requests and must not spill over to the game
        // service.
        QVERIFY(!login.hasHeader("x-xbl-contract-version"));

        const RecordedRequest profile = web.requests("GET", "/minecraft/profile").first();
        QCOMPARE(profile.header("Authorization"), QByteArray("Bearer game-secret"));
        QCOMPARE(web.requests("GET", "/skin.png").size(), 1);

        const AccountData &data = account->accountData();
        QCOMPARE(data.state, AccountState::Ready);
        QCOMPARE(data.certainty, Certainty::Confirmed);
        QCOMPARE(data.xboxUserToken.token, "xbox-user-secret");
        QCOMPARE(data.xstsToken.extra.value("uhs").toString(), "uhs-1234");
        QCOMPARE(data.xstsToken.extra.value("xid").toString(), "xid-1");
        QCOMPARE(data.gameToken.token, "game-secret");
        // The lifetime is measured from the stored issue time to the expiry, 86400 seconds or 24
        // hours. Comparing with the current time would make the result depend on how fast the test
        // runs.
        QCOMPARE(data.gameToken.issueTime.secsTo(data.gameToken.expiry), 86400);
        QCOMPARE(data.profile.id, FakeAuthServices::profileId);
        QCOMPARE(data.profile.name, "Steve");
        QCOMPARE(data.profile.skin.data, QByteArray("skin-bytes"));
        // The profile keeps just the id of the cape in use, which is the key to its details in
        // capes.
        QCOMPARE(data.profile.cape, "c1");
        QCOMPARE(data.profile.capes.value("c1").alias, "Migrator");
        QVERIFY(data.lastErrorText.isEmpty());
    }


private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Every category on, as in a log made to report a problem, the sign-in replies too. The
        // fake server's own request dump is the test's, not the program's.
        QLoggingCategory::setFilterRules("*.debug=true\nqt.httpserver*=false");
        previousHandler = qInstallMessageHandler(captureMessage);
    }

    void cleanupTestCase()
    {
        // The capturing handler uses objects at namespace level, so it has to be out of use before
        // those are destroyed at exit.
        qInstallMessageHandler(previousHandler);
        QLoggingCategory::setFilterRules(QString());
    }

    // Runs before each test function and each data row, so a route that one row replaced is back
    // at its usual answer for the next.
    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_services = std::make_unique<FakeAuthServices>();
        // If the services cannot start, the failure here makes Qt Test skip the test function
        // instead of running it against nothing.
        QVERIFY(m_services->start());
        // The services hand out a cookie; it must never show up in the log either.
        m_services->web.route("POST", "/xsts/authorize",
                              FakeReply::json(FakeAuthServices::xToken("xsts-secret"))
                                  .header("Set-Cookie", "session=cookie-secret; HttpOnly"));
    }

    void cleanup()
    {
        // Services and application go first, so that whatever they log while being taken down is
        // in the capture before it is searched below.
        m_services.reset();
        m_app.reset();
        // The variable belongs to the whole process. Left in place, it would choose the redirect
        // for the tests that follow.
        qunsetenv("TORVELLAHOLD_MSA_REDIRECT");
        const QString leak = takeLeakedLine();
        QVERIFY2(leak.isEmpty(), qPrintable("a secret reached the log: " + leak));
    }

    // Plays a sign-in by device code: the code is shown once, the first poll is told to wait, and
    // the second gets the tokens.
    void deviceCodeSignIn()
    {
        FakeWebService &web = m_services->web;
        web.route("POST", "/consumers/oauth2/v2.0/devicecode",
                  FakeReply::json(QByteArray(R"({"device_code":"dev-code-secret","user_code":"ABCD-1234",)"
                                             R"( "verification_uri":"https:\/\/example.invalid/link","expires_in":900,"interval":1})")));
        int polls = 0;
        web.route("POST", "/consumers/oauth2/v2.0/token", [&polls](const RecordedRequest &) {
            // The pending answer has status 400 like a real refusal, so the flow must go by the
            // error name in the body to know that it should poll again.
            if (++polls == 1)
                return FakeReply::json(QByteArray(R"({"error":"authorization_pending","error_description":"wait"})"), 400);
            return FakeReply::json(QByteArray(R"({"token_type":"bearer","expires_in":3600,)"
                                              R"( "access_token":"msa-access-secret","refresh_token":"msa-refresh-secret"})"));
        });

        auto account = MinecraftAccount::createBlankMSA();
        // The argument chooses the way to sign in: true asks for a device code, false opens the
        // browser.
        auto flow = account->login(true);
        QSignalSpy code(flow.get(), &AuthFlow::authorizeWithBrowserWithExtra);
        QVERIFY(runToEnd(flow));
        QVERIFY2(flow->wasSuccessful(), qPrintable(flow->failReason()));
        QCOMPARE(code.count(), 1);
        // The reply writes the slashes as \/, a legal JSON escape, and the signal must carry the
        // plain address.
        QCOMPARE(code.at(0).at(0).toString(), "https://example.invalid/link");
        QCOMPARE(code.at(0).at(1).toString(), "ABCD-1234");
        QCOMPARE(code.at(0).at(2).toInt(), 900);
        // One pending answer and one with the tokens make two polls; a third would mean that
        // polling went on after the sign-in.
        QCOMPARE(polls, 2);

        const RecordedRequest device = web.requests("POST", "/consumers/oauth2/v2.0/devicecode").first();
        QCOMPARE(device.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(device.header("Accept"), QByteArray("application/json"));
        // Compared byte by byte, which also fixes the encoding: the space between the scopes is
        // sent as %20 and not as a plus sign.
        QCOMPARE(device.body, QByteArray("client_id=test-client-id&scope=XboxLive.SignIn%20XboxLive.offline_access"));
        const QUrlQuery poll = form(web.requests("POST", "/consumers/oauth2/v2.0/token").last());
        QCOMPARE(poll.queryItemValue("grant_type"), "urn:ietf:params:oauth:grant-type:device_code");
        QCOMPARE(poll.queryItemValue("device_code"), "dev-code-secret");
        QCOMPARE(poll.queryItemValue("client_id"), "test-client-id");

        const AccountData &data = account->accountData();
        QCOMPARE(data.clientId, "test-client-id");
        QCOMPARE(data.microsoftToken.refreshToken, "msa-refresh-secret");
        // The access token is kept twice, as the token itself and under its reply name in extra.
        QCOMPARE(data.microsoftToken.extra.value("access_token").toString(), "msa-access-secret");
        // The expires_in of 3600 in the reply becomes an expiry one hour after the issue time.
        QCOMPARE(data.microsoftToken.issueTime.secsTo(data.microsoftToken.expiry), 3600);
        verifyChain(account);
    }

    // The test plays the browser. It takes the sign-in address from the signal, reads the redirect
    // address and the state out of it, and then calls the redirect itself, first with a wrong
    // state and then with the right one.
    void browserSignInLocalListener()
    {
        // Set before the flow is made, so that it picks a listener on this machine for the
        // redirect.
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "local");
        auto account = MinecraftAccount::createBlankMSA();
        auto flow = account->login(false);
        QSignalSpy browser(flow.get(), &AuthFlow::authorizeWithBrowser);
        QSignalSpy finished(flow.get(), &Task::finished);
        flow->start();
        // The signal may already have come during start(), and wait() would then look for a second
        // one, so the count is looked at first.
        QVERIFY(browser.count() == 1 || browser.wait(10000));
        const QUrl address = browser.at(0).at(0).toUrl();
        QCOMPARE(address.path(), "/consumers/oauth2/v2.0/authorize");
        const QUrlQuery query(address);
        QCOMPARE(query.queryItemValue("client_id"), "test-client-id");
        QCOMPARE(query.queryItemValue("response_type"), "code");
        QCOMPARE(query.queryItemValue("prompt"), "select_account");
        QCOMPARE(query.queryItemValue("code_challenge_method"), "S256");
        // Kept until the token request has been sent, when it is compared with the verifier that
        // belongs to it.
        const QString challenge = query.queryItemValue("code_challenge");
        const QString state = query.queryItemValue("state");
        QVERIFY(state.size() >= 16);
        // The redirect address sits percent-encoded inside another address, so it must be decoded
        // in full before it can serve as a URL of its own.
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QCOMPARE(redirect.host(), "127.0.0.1");

        QNetworkAccessManager browserSide;
        // Calls the redirect address with the given code and state and returns the page. The
        // listener lives in this same thread's program, so the wait below also lets the event loop
        // run that answers the call.
        auto visit = [&](const QString &code, const QString &givenState) {
            QUrl url = redirect;
            url.setQuery(QStringLiteral("code=%1&state=%2").arg(code, givenState));
            QNetworkReply *reply = browserSide.get(QNetworkRequest(url));
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(10000);
            // The deletion is carried out later by the event loop, so the reply can still be read
            // on the next line.
            reply->deleteLater();
            return reply->readAll();
        };

        // A redirect that does not carry our state is ignored: no token request, no ending.
        visit("forged-code", "not-our-state");
        // Let the queued calls run once; nothing is waited for.
        QCoreApplication::processEvents();
        // processEvents leaves deferred deletions pending, so they are carried out here. If the
        // forged redirect had made the flow schedule its listener for deletion, it would be gone
        // before the real redirect arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").isEmpty());
        QVERIFY(flow->isRunning());

        const QByteArray page = visit("auth-code-secret", state);
        QVERIFY(page.contains("Login Successful, redirecting..."));
        // The event loop inside visit may already have brought the flow to its end, so its state
        // is asked before waiting. The spy was set up before start() for the same reason.
        QVERIFY(flow->isFinished() || finished.wait(30000));
        QVERIFY2(flow->wasSuccessful(), qPrintable(flow->failReason()));

        const QUrlQuery tokenRequest = form(m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").first());
        QCOMPARE(tokenRequest.queryItemValue("grant_type"), "authorization_code");
        QCOMPARE(tokenRequest.queryItemValue("prompt"), "select_account");
        const QString verifier = tokenRequest.queryItemValue("code_verifier");
        // PKCE allows no verifier shorter than 43 characters.
        QVERIFY(verifier.size() >= 43);
        // The challenge sent at the start must be the SHA-256 of the verifier sent now, in
        // URL-safe Base64 without padding. The 32 bytes of the digest make 43 characters that way.
        const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
        QCOMPARE(QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
                 challenge);
        QCOMPARE(account->accountData().microsoftToken.token, "msa-access-secret");
        QCOMPARE(account->accountData().microsoftToken.refreshToken, "msa-refresh-secret");
        verifyChain(account);
    }

    // Signs in again with an account that already has data, and with a redirect that reaches the
    // program through OAuthRedirects instead of a listener.
    void browserSignInCustomScheme()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        auto account = storedMicrosoftAccount();
        auto flow = account->login(false);
        QSignalSpy browser(flow.get(), &AuthFlow::authorizeWithBrowser);
        QSignalSpy finished(flow.get(), &Task::finished);
        flow->start();
        QVERIFY(browser.count() == 1 || browser.wait(10000));
        const QUrlQuery query(browser.at(0).at(0).toUrl());
        QCOMPARE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), "quarnlauncher://oauth/microsoft");
        // The interactive sign-in starts from a clean record.
        QCOMPARE(account->profileId(), QString());
        // The client id is already in the account while the browser step waits, before any token
        // has arrived.
        QCOMPARE(account->accountData().clientId, "test-client-id");

        // Another page opening our scheme with an error must not end the sign-in.
        OAuthRedirects::instance()->deliver({{"error", "access_denied"}, {"error_description", "forged"}});
        // Let the queued calls run once; nothing is waited for.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The forged answer carries no state, so the error it names must not be taken for an
        // answer to this sign-in.
        QVERIFY(flow->isRunning());

        // Starts from a full address instead of a ready map, so that the splitting done by
        // queryItems is covered too.
        const QVariantMap items = OAuthRedirects::queryItems(
            QUrl("quarnlauncher://oauth/microsoft?code=auth-code-secret&state=" + query.queryItemValue("state")));
        OAuthRedirects::instance()->deliver(items);
        QVERIFY(flow->isFinished() || finished.wait(30000));
        QVERIFY2(flow->wasSuccessful(), qPrintable(flow->failReason()));
        verifyChain(account);
    }

    // A refresh needs no browser and no code: the stored refresh token is exchanged and the Xbox
    // and game steps follow as after a sign-in.
    void silentRefresh()
    {
        auto account = storedMicrosoftAccount();
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        QVERIFY2(flow->wasSuccessful(), qPrintable(flow->failReason()));
        const QUrlQuery request = form(m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").first());
        QCOMPARE(request.queryItemValue("grant_type"), "refresh_token");
        QCOMPARE(request.queryItemValue("refresh_token"), "msa-refresh-secret");
        // A prompt asks the user to pick an account, and in a silent refresh there is no user to
        // ask.
        QVERIFY(!request.hasQueryItem("prompt"));
        verifyChain(account);
    }

    void refreshDisabled_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("refreshToken");
        QTest::addColumn<QString>("message");
        // Each row spoils one thing and leaves the other right: here the refresh token is good, in
        // the next row the client id is. The message therefore shows which check stopped the
        // refresh.
        QTest::newRow("client id changed") << "another-client" << "msa-refresh-secret"
                                           << "Microsoft user authentication failed - client identification has changed.";
        QTest::newRow("no refresh token") << "test-client-id" << ""
                                          << "Microsoft user authentication failed - refresh token is empty.";
    }
    void refreshDisabled()
    {
        QFETCH(QString, clientId);
        QFETCH(QString, refreshToken);
        QFETCH(QString, message);
        auto account = storedMicrosoftAccount();
        // Written straight into the account data before refresh() is called, so the flow meets
        // these values from its start.
        account->accountDataForSignIn()->clientId = clientId;
        account->accountDataForSignIn()->microsoftToken.refreshToken = refreshToken;
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        QCOMPARE(flow->failReason(), message);
        QCOMPARE(account->accountState(), AccountState::Disabled);
        QCOMPARE(account->lastError(), message);
        // The refresh is turned down on this side, without a single request to the service.
        QCOMPARE(m_services->web.requestCount(), 0);
    }

    // Each failing service answer ends the refresh with the right state and message, and what
    // the account had stays usable.
    void stepFailures_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");  // a prefix
        // This is the number of a QNetworkReply error and not an HTTP status: HTTP 503 arrives as
        // 403 and HTTP 500 as 401. It is 0 in the rows that end as Errored.
        QTest::addColumn<int>("networkError");

        // The rows follow one rule: a server that fails with 500 or 503 leaves the account
        // Offline, while a refusal or an answer that cannot be read makes it Errored.
        const int errored = int(AccountState::Errored);
        const int offline = int(AccountState::Offline);
        QTest::newRow("refresh refused") << QByteArray("POST") << "/consumers/oauth2/v2.0/token" << 400
                                         << QByteArray(R"({"error":"invalid_grant"})") << errored
                                         << "Failed to refresh token." << 0;
        QTest::newRow("refresh answer unreadable") << QByteArray("POST") << "/consumers/oauth2/v2.0/token" << 200
                                                   << QByteArray("<html>maintenance</html>") << errored
                                                   << "Failed to refresh token." << 0;
        QTest::newRow("refresh server down") << QByteArray("POST") << "/consumers/oauth2/v2.0/token" << 503
                                             << QByteArray() << offline << "Failed to refresh token." << 403;
        QTest::newRow("user token server down") << QByteArray("POST") << "/user/authenticate" << 503 << QByteArray()
                                                << offline << "Xbox user authentication failed: " << 403;
        // The status is 200, but "soon" is no point in time, so the reply fails at parsing and
        // counts as Errored, not as Offline.
        QTest::newRow("user token unreadable") << QByteArray("POST") << "/user/authenticate" << 200
                                               << QByteArray(R"({"IssueInstant":"soon"})") << errored
                                               << "Xbox user authentication response could not be understood." << 0;
        // The XErr number picks the message. The prefix stops where the link begins, so the
        // address in it is not compared.
        QTest::newRow("no xbox profile") << QByteArray("POST") << "/xsts/authorize" << 401
                                         << QByteArray(R"({"XErr":2148916233})") << errored
                                         << "This Microsoft account does not have an Xbox Live profile. Buy the game on <a href=" << 0;
        QTest::newRow("banned") << QByteArray("POST") << "/xsts/authorize" << 401 << QByteArray(R"({"XErr":2148916227})")
                                << errored << "This Microsoft account was banned by Xbox" << 0;
        // A number without a message of its own is shown as it is, here the 5 after the blank
        // line.
        QTest::newRow("unknown XErr") << QByteArray("POST") << "/xsts/authorize" << 401 << QByteArray(R"({"XErr":5})")
                                      << errored << "XSTS authentication ended with unrecognized error(s):\n\n5" << 0;
        // The same digits as in the "no xbox profile" row, but as a JSON string. They are not
        // converted, so the element counts as missing.
        QTest::newRow("XErr not a number") << QByteArray("POST") << "/xsts/authorize" << 401
                                           << QByteArray(R"({"XErr":"2148916233"})") << errored
                                           << "XErr element is missing from Mojang authorization error response." << 0;
        // 1e19 is above the largest signed 64-bit value, about 9.22e18. It must be treated as
        // missing and not squeezed into some other number.
        QTest::newRow("XErr beyond 64 bits") << QByteArray("POST") << "/xsts/authorize" << 401
                                             << QByteArray(R"({"XErr":1e19})") << errored
                                             << "XErr element is missing from Mojang authorization error response." << 0;
        QTest::newRow("XSTS empty 401") << QByteArray("POST") << "/xsts/authorize" << 401 << QByteArray() << errored
                                        << "Cannot parse Mojang authorization error response as JSON: " << 0;
        // This body is valid JSON without an XErr, yet the message is not the one about a missing
        // XErr: a 403 is handled apart from a 401.
        QTest::newRow("XSTS 403") << QByteArray("POST") << "/xsts/authorize" << 403 << QByteArray("{}") << errored
                                  << "Unknown STS error for Mojang services: " << 0;
        QTest::newRow("XSTS down") << QByteArray("POST") << "/xsts/authorize" << 503 << QByteArray() << offline
                                   << "Failed to get authorization for Mojang services: " << 403;
        // The user hash of the XSTS reply must match the one that came with the user token. The
        // token itself is fine here, and just the hash differs.
        QTest::newRow("user hash changed") << QByteArray("POST") << "/xsts/authorize" << 200
                                           << FakeAuthServices::xToken("xsts-secret", "other-hash") << errored
                                           << "Server has changed Mojang authorization user hash in the reply. Something is wrong." << 0;
        QTest::newRow("login refused") << QByteArray("POST") << "/launcher/login" << 403 << QByteArray() << errored
                                       << "Failed to get Minecraft access token: " << 0;
        QTest::newRow("login server error") << QByteArray("POST") << "/launcher/login" << 500 << QByteArray() << offline
                                            << "Failed to get Minecraft access token: " << 401;
        // Token and lifetime are present, but without a username the reply is turned down as a
        // whole.
        QTest::newRow("login without username") << QByteArray("POST") << "/launcher/login" << 200
                                                << QByteArray(R"({"expires_in":86400,"access_token":"game-secret"})")
                                                << errored << "Failed to parse the Minecraft access token response." << 0;
        QTest::newRow("profile refused") << QByteArray("GET") << "/minecraft/profile" << 401 << QByteArray() << errored
                                         << "Minecraft Java profile acquisition failed: " << 0;
        // The name is a number where a text is expected, so the profile is refused even though its
        // id is readable.
        QTest::newRow("profile unreadable") << QByteArray("GET") << "/minecraft/profile" << 200
                                            << QByteArray(R"({"id":"x","name":7})") << errored
                                            << "Minecraft Java profile response could not be parsed" << 0;
    }
    void stepFailures()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, message);
        QFETCH(int, networkError);
        // Replaces the answer of a single step. The steps before it still succeed, so the failure
        // comes from the step named in the row.
        m_services->web.route(method, path, FakeReply::json(body, status));

        auto account = storedMicrosoftAccount();
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        QVERIFY(!flow->wasSuccessful());
        // Just the start is compared, because some messages go on with details of the failed
        // request.
        QVERIFY2(flow->failReason().startsWith(message), qPrintable(flow->failReason()));
        QCOMPARE(int(account->accountState()), state);
        QCOMPARE(account->lastError(), flow->failReason());
        QCOMPARE(account->lastNetworkError(), networkError);
        // A failure that is not a lost session keeps the credentials and the profile.
        QCOMPARE(account->accountData().microsoftToken.refreshToken, "msa-refresh-secret");
        // The game login comes before the profile, so a failure at the profile finds the new game
        // token already stored. Each earlier failure leaves "old-game", including the login reply
        // that held a token but no username.
        QCOMPARE(account->accountData().gameToken.token, path == "/minecraft/profile" ? "game-secret" : "old-game");
        QCOMPARE(account->profileName(), "Stored");
        QVERIFY(!account->isActive());
    }

    // An expired game token makes the account due for a refresh, which brings a fresh one.
    void expiredTokenIsRefreshed()
    {
        auto account = storedMicrosoftAccount();
        AccountData *data = account->accountDataForSignIn();
        data->certainty = Certainty::Confirmed;
        // Issued two days ago and run out yesterday. The certainty still says Confirmed, so the
        // expiry alone has to make the account due.
        data->gameToken.issueTime = QDateTime::currentDateTimeUtc().addDays(-2);
        data->gameToken.expiry = QDateTime::currentDateTimeUtc().addDays(-1);
        QVERIFY(account->shouldRefresh());
        QVERIFY(runToEnd(account->refresh()));
        QCOMPARE(account->accessToken(), "game-secret");
        // The new token runs for 24 hours from its issue, so the account is no longer due right
        // after the refresh.
        QVERIFY(!account->shouldRefresh());
    }

    // The background schedule works through the accounts one at a time; a refresh that fails
    // keeps the account, its credentials and its place in the file.
    void backgroundRefreshFailureKeepsAccount()
    {
        // The game login fails while the Microsoft and Xbox steps before it succeed, so the
        // refresh breaks off in the middle of the chain.
        m_services->web.route("POST", "/launcher/login", FakeReply::statusOnly(503));
        QTemporaryDir dir;
        AccountList list;
        // No save is called in this test: the file that is read back at the end has to be written
        // by the list itself.
        list.setListFilePath(dir.filePath("accounts.json"), true);
        auto failing = storedMicrosoftAccount();
        auto other = storedMicrosoftAccount();
        // Both accounts start out with the profile id "stored-id". The second gets its own, so
        // that they stand for two different players.
        other->accountDataForSignIn()->profile.id = "other-id";
        list.addAccount(failing);
        list.addAccount(other);
        list.setDefaultAccount(failing);

        QSignalSpy activity(&list, &AccountList::activityChanged);
        list.fillQueue();
        QVERIFY(failing->isActive());
        // The first account has left the queue because its refresh is running, and the second
        // waits.
        QCOMPARE(list.refreshQueue(), QStringList{other->internalId()});  // one at a time
        QTRY_VERIFY_WITH_TIMEOUT(!list.isActive(), 30000);
        // One signal for becoming active and one for coming to rest; a third would mean that the
        // next refresh had started as well.
        QCOMPARE(activity.count(), 2);
        QCOMPARE(failing->accountState(), AccountState::Offline);
        QCOMPARE(other->accountState(), AccountState::Unchecked);
        QCOMPARE(list.count(), 2);
        // The end of one refresh does not start the next at once, so the second account is still
        // waiting and still Unchecked.
        QCOMPARE(list.refreshQueue(), QStringList{other->internalId()});

        // A second list reads the same file, which checks what was written and not what the first
        // list holds in memory.
        AccountList reread;
        reread.setListFilePath(dir.filePath("accounts.json"));
        QVERIFY(reread.loadList());
        QCOMPARE(reread.count(), 2);
        QCOMPARE(reread.defaultAccount()->accountData().microsoftToken.refreshToken, "msa-refresh-secret");
    }

    void unreachableService()
    {
        // Port 0 lets the system choose a free port. Closing the server afterwards leaves an
        // address where nothing listens, so a connection is refused at once instead of timing out.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // The port has to be read before close(), since a server that no longer listens reports 0.
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(closed.serverPort());
        closed.close();
        // Just the Xbox user step is sent to the closed port. The Microsoft token before it still
        // comes from the fake service.
        qputenv("TORVELLAHOLD_XBOX_USER_AUTH_URL", address);
        auto account = storedMicrosoftAccount();
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        QCOMPARE(account->accountState(), AccountState::Offline);
        QCOMPARE(account->lastNetworkError(), int(QNetworkReply::ConnectionRefusedError));
        QVERIFY(m_services->web.requests("POST", "/xsts/authorize").isEmpty());
    }

    // A 404 for the profile means that the account has no game profile, which is an answer and not
    // a failure. The stored id is emptied and a fixed text takes the place of the name, whereas a
    // 401 at the same address fails the refresh.
    void accountWithoutGameProfile()
    {
        m_services->web.route("GET", "/minecraft/profile", FakeReply::json(QByteArray("{}"), 404));
        auto account = storedMicrosoftAccount();
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        QVERIFY(flow->wasSuccessful());
        QCOMPARE(account->profileId(), QString());
        QCOMPARE(account->profileName(), "No Minecraft profile");
        // Without a profile there is no skin address, so no image may be asked for.
        QVERIFY(m_services->web.requests("GET", "/skin.png").isEmpty());
    }

    void skinAddressesAreChecked_data()
    {
        QTest::addColumn<QString>("skinUrl");  // %1: the fake's base address
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<bool>("stored");
        QTest::newRow("web address") << "%1/skin.png" << QByteArray("small") << true;
        QTest::newRow("local file") << "file:///etc/hostname" << QByteArray() << false;
        QTest::newRow("data address") << "data:image/png;base64,AAAA" << QByteArray() << false;
        // 2 MiB, or 2097152 bytes, is over the size limit. The address is allowed and the image is
        // served, but it must not be kept.
        QTest::newRow("too large") << "%1/skin.png" << QByteArray(2 * 1024 * 1024, 'x') << false;
        // Plain http reaches only this machine: the address on another host is never asked for.
        QTest::newRow("plain http elsewhere") << "http://198.51.100.7/skin.png" << QByteArray() << false;
        QTest::newRow("plain http by name elsewhere") << "http://skins.example.invalid/skin.png" << QByteArray() << false;
    }
    void skinAddressesAreChecked()
    {
        QFETCH(QString, skinUrl);
        QFETCH(QByteArray, served);
        QFETCH(bool, stored);
        FakeWebService &web = m_services->web;
        // The web address gets the fake's base address in place of %1; the addresses without %1
        // come through unchanged.
        QJsonObject skin{{"id", "s1"}, {"state", "ACTIVE"}, {"url", skinUrl.arg(web.baseUrl())}, {"variant", "SLIM"}};
        web.route("GET", "/minecraft/profile",
                  FakeReply::json(QJsonDocument(QJsonObject{{"id", "p"}, {"name", "n"}, {"skins", QJsonArray{skin}}})));
        web.route("GET", "/skin.png", FakeReply::text(served, 200, "image/png"));
        auto account = storedMicrosoftAccount();
        auto flow = account->refresh();
        QVERIFY(runToEnd(flow));
        // A skin that is refused does not fail the refresh. Its description is stored, here the
        // variant, while the image data stays empty.
        QVERIFY(flow->wasSuccessful());
        QCOMPARE(account->accountData().profile.skin.variant, "SLIM");
        QCOMPARE(account->accountData().profile.skin.data, stored ? served : QByteArray());
        // Empty image data could also come from a download that failed, so this checks that no
        // such request was made at all.
        QCOMPARE(m_app->requests().requestedElsewhere(), QList<QUrl>());
    }

    void deviceCodeFailures_data()
    {
        QTest::addColumn<QByteArray>("codeReply");
        QTest::addColumn<int>("codeStatus");
        QTest::addColumn<QByteArray>("tokenReply");
        QTest::addColumn<int>("tokenStatus");
        QTest::addColumn<QString>("message");
        // Shared by the rows in which the code request succeeds, so that their failure comes from
        // the token answer.
        const QByteArray goodCode = R"({"device_code":"dev-code-secret","user_code":"U","verification_uri":"https:\/\/example.invalid","expires_in":900,"interval":1})";
        // The user code is the missing field. The flow ends at the first request, so the token
        // answer in this row and the next goes unused.
        QTest::newRow("no user code")
            << QByteArray(R"({"device_code":"d","verification_uri":"https:\/\/example.invalid","expires_in":900})") << 200
            << QByteArray() << 400 << "Device authorization failed: required fields missing";
        QTest::newRow("code refused") << QByteArray(R"({"error":"invalid_client","error_description":"Unknown client"})")
                                      << 400 << QByteArray() << 400 << "Device authorization failed: ";
        // The description from the service is shown when there is one. The next row has none, and
        // the message falls back on the error name.
        QTest::newRow("code expired with description")
            << goodCode << 200 << QByteArray(R"({"error":"expired_token","error_description":"The code expired"})")
            << 400 << "Device Access failed: The code expired";
        QTest::newRow("declined without description") << goodCode << 200 << QByteArray(R"({"error":"access_denied"})")
                                                      << 400 << "Device Access failed: access_denied";
        // A status of 200 is not enough: without an access token in the body the sign-in has
        // failed.
        QTest::newRow("approved without token") << goodCode << 200 << QByteArray(R"({"token_type":"bearer"})")
                                                << 200 << "Device Access failed: ";
    }
    void deviceCodeFailures()
    {
        QFETCH(QByteArray, codeReply);
        QFETCH(int, codeStatus);
        QFETCH(QByteArray, tokenReply);
        QFETCH(int, tokenStatus);
        QFETCH(QString, message);
        m_services->web.route("POST", "/consumers/oauth2/v2.0/devicecode", FakeReply::json(codeReply, codeStatus));
        m_services->web.route("POST", "/consumers/oauth2/v2.0/token", FakeReply::json(tokenReply, tokenStatus));
        auto account = MinecraftAccount::createBlankMSA();
        auto flow = account->login(true);
        QVERIFY(runToEnd(flow));
        QVERIFY2(flow->failReason().startsWith(message), qPrintable(flow->failReason()));
        // All these failures end as Expired, unlike a failed refresh, which ends as Errored or
        // Offline.
        QCOMPARE(account->accountState(), AccountState::Expired);
        QVERIFY(m_services->web.requests("POST", "/user/authenticate").isEmpty());
    }

    // Drives the step alone, without a flow or an account around it, because interval() is read
    // directly from the step.
    void deviceCodeIntervals()
    {
        // Declared before the step that is given its address, so it is destroyed after it.
        AccountData data;
        MSADeviceCodeStep step(&data);
        // Both numbers are out of range, a lifetime of 900000 and an interval of -4, so each must
        // be brought to its limit before it is used.
        m_services->web.route("POST", "/consumers/oauth2/v2.0/devicecode",
                              FakeReply::json(QByteArray(R"({"device_code":"dev-code-secret","user_code":"U",)"
                                                         R"( "verification_uri":"https:\/\/example.invalid","expires_in":900000,"interval":-4})")));
        m_services->web.route("POST", "/consumers/oauth2/v2.0/token",
                              FakeReply::json(QByteArray(R"({"error":"slow_down"})"), 400));
        QSignalSpy shown(&step, &MSADeviceCodeStep::authorizeWithBrowser);
        QSignalSpy finished(&step, &AuthStep::finished);
        step.perform();
        QVERIFY(shown.wait(10000));
        QCOMPARE(shown.at(0).at(2).toInt(), MSADeviceCodeStep::maxCodeLifetime);  // clamped lifetime
        QCOMPARE(step.interval(), MSADeviceCodeStep::minInterval);                // clamped interval
        // The first poll is answered with slow_down, which adds 5 seconds to the interval. The
        // next poll is then so far off that the raised value can be seen before it grows again.
        QTRY_COMPARE_WITH_TIMEOUT(step.interval(), MSADeviceCodeStep::minInterval + 5, 10000);  // slow_down
        const int polls = m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").size();

        step.abort();
        // No event loop runs between abort() and this check, so the step has to report its end
        // before abort() returns.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(1).toString(), "Task aborted");
        step.abort();  // once only
        QCOMPARE(finished.count(), 1);
        // Let the queued calls run once; nothing is waited for.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The same count as before the abort shows that the waiting poll was not sent after all.
        QCOMPARE(m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").size(), polls);
    }

    void abortedSignInLeavesAccountUnchecked()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        auto account = MinecraftAccount::createBlankMSA();
        auto flow = account->login(false);
        QSignalSpy browser(flow.get(), &AuthFlow::authorizeWithBrowser);
        flow->start();
        QVERIFY(browser.count() == 1 || browser.wait(10000));
        const QString internalId = account->internalId();
        // Aborted while the browser step waits for its redirect. The account goes back to
        // Unchecked and does not count as failed.
        QVERIFY(flow->abort());
        QCOMPARE(flow->getState(), Task::State::AbortedByUser);
        QCOMPARE(account->accountState(), AccountState::Unchecked);
        QVERIFY(!account->isActive());

        // The user finishes in the browser anyway: the ended flow leaves the account alone.
        const QString state = QUrlQuery(browser.at(0).at(0).toUrl()).queryItemValue("state");
        OAuthRedirects::instance()->deliver({{"code", "auth-code-secret"}, {"state", state}});
        QTRY_COMPARE_WITH_TIMEOUT(m_services->web.requests("POST", "/consumers/oauth2/v2.0/token").size(), 1, 10000);
        // The step still exchanges the code and the token does reach the account data, but the
        // ended flow must neither change the state nor go on to the Xbox steps.
        QTRY_VERIFY_WITH_TIMEOUT(!account->accountData().microsoftToken.token.isEmpty(), 10000);
        QCOMPARE(account->accountState(), AccountState::Unchecked);
        QVERIFY(m_services->web.requests("POST", "/user/authenticate").isEmpty());
        QCOMPARE(account->internalId(), internalId);
        QCOMPARE(internalId.size(), 32);
    }

    // An abort while the device code waits for the player ends the flow as aborted: the step's
    // own report of the abort is no failure of the sign-in, and the account keeps its state.
    void abortedDeviceCodeIsNoFailure()
    {
        m_services->web.route("POST", "/consumers/oauth2/v2.0/devicecode",
                              FakeReply::json(QByteArray(R"({"device_code":"dev-code-secret","user_code":"U",)"
                                                         R"( "verification_uri":"https:\/\/example.invalid","expires_in":900,"interval":1})")));
        // Each poll is told to wait, so the flow cannot end by itself before the abort.
        m_services->web.route("POST", "/consumers/oauth2/v2.0/token",
                              FakeReply::json(QByteArray(R"({"error":"authorization_pending"})"), 400));
        auto account = MinecraftAccount::createBlankMSA();
        auto flow = account->login(true);
        QSignalSpy shown(flow.get(), &AuthFlow::authorizeWithBrowserWithExtra);
        QSignalSpy failed(flow.get(), &Task::failed);
        flow->start();
        // The code being shown means that the first request is over and the flow is now waiting
        // for the player.
        QVERIFY(shown.wait(10000));
        QVERIFY(flow->abort());
        QCOMPARE(flow->getState(), Task::State::AbortedByUser);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(account->accountState(), AccountState::Unchecked);
        QVERIFY(account->lastError().isEmpty());
        QVERIFY(!account->isActive());
    }

    // A second flow over the same data that signed the account in is not undone when the
    // account's own flow is aborted afterwards.
    void abortAfterAnotherFlowSignedIn()
    {
        // Keeps the browser sign-in waiting for a redirect that does not come, while a second flow
        // works on the same data.
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        auto account = MinecraftAccount::createBlankMSA();
        auto browserFlow = account->login(false);
        QSignalSpy browser(browserFlow.get(), &AuthFlow::authorizeWithBrowser);
        browserFlow->start();
        QVERIFY(browser.count() == 1 || browser.wait(10000));
        // Built directly over the shared data, so the account's own flow is still the browser
        // sign-in.
        auto other = makeShared<AuthFlow>(account->accountDataForSignIn(), AuthFlow::Action::Refresh);
        // A blank account has no refresh token, and a refresh without one ends at once as
        // Disabled. It is set after the browser flow has started, because an interactive sign-in
        // begins by clearing the record.
        account->accountDataForSignIn()->microsoftToken.refreshToken = "msa-refresh-secret";
        QVERIFY(runToEnd(other));
        QVERIFY2(other->wasSuccessful(), qPrintable(other->failReason()));
        QCOMPARE(account->accountState(), AccountState::Ready);
        // An abort normally leaves the account Unchecked, but here that would undo the sign-in of
        // the other flow, so Ready has to stay.
        QVERIFY(browserFlow->abort());
        QCOMPARE(account->accountState(), AccountState::Ready);
        QVERIFY(!account->isActive());
    }

    void unknownTaskState()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        auto account = MinecraftAccount::createBlankMSA();
        auto flow = account->login(false);
        flow->start();
        // Set after start(), since the interactive sign-in begins with a clean record and would
        // wipe it.
        account->accountDataForSignIn()->lastErrorText = "kept";
        // 9 is no known state, so the change is refused with false and the number appears in the
        // reason.
        QVERIFY(!flow->changeState(AccountTaskState(9)));
        QCOMPARE(flow->failReason(), "Unknown account task state: 9");
        QCOMPARE(account->accountState(), AccountState::Errored);
        // An error text that is already there is not replaced, so the fail reason and the
        // account's last error differ here, while in stepFailures they are equal.
        QCOMPARE(account->lastError(), "kept");
    }

    // A refresh that ends with a lost session drops the Microsoft tokens but keeps the account.
    void hardFailureDropsMicrosoftTokens()
    {
        auto account = storedMicrosoftAccount();
        // The device-code step can only fail hard; the same handling holds for every step.
        m_services->web.route("POST", "/consumers/oauth2/v2.0/devicecode",
                              FakeReply::json(QByteArray(R"({"error":"bad"})"), 400));
        // Counts the signals over the whole flow: the account must announce its change once, not
        // once for each field that is cleared.
        QSignalSpy changed(account.get(), &MinecraftAccount::changed);
        auto flow = account->login(true);
        QVERIFY(runToEnd(flow));
        QCOMPARE(account->accountState(), AccountState::Expired);
        QVERIFY(account->accountData().microsoftToken.token.isEmpty());
        QVERIFY(account->accountData().microsoftToken.refreshToken.isEmpty());
        // With the session lost, nothing vouches for the account data any more, so the certainty
        // drops to Absent along with the tokens.
        QCOMPARE(account->accountData().certainty, Certainty::Absent);
        QCOMPARE(changed.count(), 1);
    }
};

// This main creates a QCoreApplication, so the tests have an event loop for network and timers but
// need no display.
QTEST_GUILESS_MAIN(AuthFlowTest)
#include "tst_AuthFlow.moc"
