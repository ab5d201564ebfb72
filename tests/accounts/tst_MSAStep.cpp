/*
 * Drives the Microsoft sign-in step against fake services and checks both the result it reports
 * and what it leaves in the account data. Each test picks the redirect route through an
 * environment variable before it builds the step, then puts a spy on finished. In interactive runs
 * the test plays the browser: it takes the redirect address and state out of the authorize address
 * and hands back a code or an error, over HTTP or through the shared OAuthRedirects instance. A
 * silent run goes without that exchange.
 */
#include <QCryptographicHash>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include "AuthFixture.h"
#include "accounts/AccountData.h"
#include "accounts/OAuthRedirects.h"
#include "accounts/steps/MSAStep.h"
#include "core/Config.h"

// Lets QVariant carry the enum, which the data table column and value<AccountTaskState>() on spied
// arguments both rely on.
Q_DECLARE_METATYPE(AccountTaskState)

class MSAStepTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApplication> m_app;
    // Rebuilt for each test, so a route replaced in one test and the requests recorded there do
    // not reach the next.
    std::unique_ptr<FakeAuthServices> m_services;

    // The parts of the authorize address needed later: where to send the redirect, the state it
    // must carry, and the challenge that the code_verifier of the token request must hash to.
    struct Started {
        QUrl redirect;
        QString state;
        QString challenge;
    };

    // Starts an interactive sign-in and reads the address the browser would open.
    Started startInteractive(MSAStep &step)
    {
        QSignalSpy browser(&step, &MSAStep::authorizeWithBrowser);
        step.perform();
        // The signal may already have come during perform(). wait() notices new emissions only, so
        // waiting without this check could run into the timeout.
        if (browser.isEmpty())
            browser.wait(10000);
        if (browser.isEmpty())
            return {};
        const QUrl address = browser.at(0).at(0).toUrl();
        const QUrlQuery query(address);
        // redirect_uri is a whole URL packed into one query value, so its escapes are undone
        // before it is parsed again.
        return {QUrl(query.queryItemValue("redirect_uri", QUrl::FullyDecoded)), query.queryItemValue("state"),
                query.queryItemValue("code_challenge")};
    }

private slots:
    void initTestCase()
    {
        // Points QStandardPaths at separate test locations, away from the user's real data.
        QStandardPaths::setTestModeEnabled(true);
        qRegisterMetaType<AccountTaskState>();
    }

    void init()
    {
        m_app = std::make_unique<TestApplication>();
        m_services = std::make_unique<FakeAuthServices>();
        QVERIFY(m_services->start());
    }

    void cleanup()
    {
        // Reverse of the order in init(), so the services never outlive m_app.
        m_services.reset();
        m_app.reset();
        // The environment belongs to the whole process and would otherwise carry over into the
        // next test.
        qunsetenv("TORVELLAHOLD_MSA_REDIRECT");
    }

    void localListener()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "local");
        AccountData data;
        // A leftover name, so that the check for an empty one below shows that starting an
        // interactive sign-in clears the old profile.
        data.profile.name = "previous";
        MSAStep step(&data);
        QVERIFY(step.usesLocalListener());
        QSignalSpy finished(&step, &AuthStep::finished);
        const Started started = startInteractive(step);
        QCOMPARE(started.redirect.host(), "127.0.0.1");
        QVERIFY(started.state.size() >= 16);
        // A SHA-256 digest has 32 bytes, or 256 bits. At 6 bits per base64 character that makes 43
        // characters once the padding is dropped.
        QCOMPARE(started.challenge.size(), 43);
        QVERIFY(data.profile.name.isEmpty());
        QCOMPARE(data.clientId, "test-client-id");

        QNetworkAccessManager browserSide;
        auto visit = [&](const QString &query) {
            QUrl url = started.redirect;
            url.setQuery(query);
            std::unique_ptr<QNetworkReply> reply(browserSide.get(QNetworkRequest(url)));
            // Waiting here runs the event loop that the request needs, so finished may be emitted
            // before visit() returns.
            QSignalSpy done(reply.get(), &QNetworkReply::finished);
            done.wait(10000);
            return reply->readAll();
        };
        // A code with a foreign state, an error with a foreign state and an error with no state:
        // none of them may end the sign-in.
        visit("code=forged&state=not-ours");
        visit("error=access_denied&error_description=forged&state=not-ours");
        visit("error=access_denied&error_description=no-state");
        QVERIFY(finished.isEmpty());

        const QByteArray page = visit("code=auth-code&state=" + started.state);
        QVERIFY(page.contains("Login Successful, redirecting..."));
        QVERIFY(page.contains("window.location.replace(\"" + BuildConfig.loginSuccessUrl.toUtf8() + "\");"));
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).value<AccountTaskState>(), AccountTaskState::Working);
        QCOMPARE(finished.at(0).at(1).toString(), "Got MSA token");

        // Only the redirect with our state led to a token request.
        const auto tokenRequests = m_services->web.requests("POST", "/consumers/oauth2/v2.0/token");
        QCOMPARE(tokenRequests.size(), 1);
        const QUrlQuery request(QString::fromUtf8(tokenRequests.first().body));
        QCOMPARE(request.queryItemValue("grant_type"), "authorization_code");
        QCOMPARE(request.queryItemValue("code"), "auth-code");
        QCOMPARE(request.queryItemValue("prompt"), "select_account");
        // Repeats the PKCE check a server would do: the SHA-256 of the verifier, in unpadded
        // URL-safe base64, must equal the challenge sent to the browser earlier.
        const QByteArray digest =
            QCryptographicHash::hash(request.queryItemValue("code_verifier").toLatin1(), QCryptographicHash::Sha256);
        QCOMPARE(QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)),
                 started.challenge);
        QCOMPARE(data.microsoftToken.token, "msa-access-secret");
        QCOMPARE(data.microsoftToken.refreshToken, "msa-refresh-secret");
        QCOMPARE(data.microsoftToken.extra.value("user_id").toString(), "u1");
        // The lifetime must be 3600 seconds give or take 2, so 3602 passes and 3603 fails.
        QVERIFY(qAbs(data.microsoftToken.issueTime.secsTo(data.microsoftToken.expiry) - 3600) <= 2);
    }

    void customScheme()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        AccountData data;
        MSAStep step(&data);
        QSignalSpy finished(&step, &AuthStep::finished);
        const Started started = startInteractive(step);
        QCOMPARE(started.redirect.toString(), "quarnlauncher://oauth/microsoft");

        // Ignored: otherwise it would end the sign-in before the real redirect below.
        OAuthRedirects::instance()->deliver({{"error", "access_denied"}, {"error_description", "forged"}});

        // An address that is not our redirect yields no items, even though it has a code.
        QVERIFY(OAuthRedirects::queryItems(QUrl("https://example.invalid/?code=x")).isEmpty());
        const QVariantMap items =
            OAuthRedirects::queryItems(QUrl("quarnlauncher://oauth/microsoft?code=auth-code&state=" + started.state));
        QCOMPARE(items.value("code").toString(), "auth-code");
        OAuthRedirects::instance()->deliver(items);
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.at(0).at(1).toString(), "Got MSA token");
    }

    // The service refusing the sign-in in its redirect ends the sign-in for good.
    void serviceError()
    {
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        AccountData data;
        MSAStep step(&data);
        QSignalSpy finished(&step, &AuthStep::finished);
        const Started started = startInteractive(step);
        // Our state is what sets this apart from the ignored error in customScheme(). The
        // description then becomes the message of the result.
        OAuthRedirects::instance()->deliver(
            {{"error", "access_denied"}, {"error_description", "The user said no"}, {"state", started.state}});
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).value<AccountTaskState>(), AccountTaskState::FailedHard);
        QCOMPARE(finished.at(0).at(1).toString(), "The user said no");
    }

    void tokenRequestFailures_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<AccountTaskState>("state");
        // The same 400 answer is a soft failure for a refresh but a hard one for a sign-in. Status
        // 200 is not enough for success either: the body must parse and contain a token.
        QTest::newRow("refresh refused") << true << 400 << QByteArray(R"({"error":"invalid_grant"})") << AccountTaskState::FailedSoft;
        QTest::newRow("refresh server down") << true << 503 << QByteArray() << AccountTaskState::Offline;
        QTest::newRow("refresh answer unreadable") << true << 200 << QByteArray("<html/>") << AccountTaskState::FailedSoft;
        QTest::newRow("refresh answer without token") << true << 200 << QByteArray(R"({"token_type":"bearer"})")
                                                      << AccountTaskState::FailedSoft;
        QTest::newRow("sign-in refused") << false << 400 << QByteArray(R"({"error":"invalid_grant"})") << AccountTaskState::FailedHard;
        QTest::newRow("sign-in answer unreadable") << false << 200 << QByteArray("garbage") << AccountTaskState::FailedHard;
    }
    void tokenRequestFailures()
    {
        QFETCH(bool, silent);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(AccountTaskState, state);
        qputenv("TORVELLAHOLD_MSA_REDIRECT", "scheme");
        // Must be in place before the step sends its token request, which then gets this row's
        // answer.
        m_services->web.route("POST", "/consumers/oauth2/v2.0/token", FakeReply::json(body, status));
        AccountData data;
        data.clientId = "test-client-id";
        data.microsoftToken.token = "old";
        data.microsoftToken.refreshToken = "refresh";
        MSAStep step(&data, silent);
        QSignalSpy finished(&step, &AuthStep::finished);
        if (silent) {
            step.perform();
        } else {
            // The code must come with the matching state, or the step would ignore it and never
            // reach the token request.
            const Started started = startInteractive(step);
            OAuthRedirects::instance()->deliver({{"code", "c"}, {"state", started.state}});
        }
        QVERIFY(!finished.isEmpty() || finished.wait(10000));
        // A failure is reported once, not again by a later handler.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<AccountTaskState>(), state);
        QCOMPARE(finished.at(0).at(1).toString(),
                 silent ? "Failed to refresh token." : "Microsoft user authentication failed.");
        // A failed refresh leaves the stored token untouched.
        if (silent)
            QCOMPARE(data.microsoftToken.token, "old");
    }
};

// Provides a QCoreApplication, so event loops run without a display.
QTEST_GUILESS_MAIN(MSAStepTest)
#include "tst_MSAStep.moc"
