/*
 * Runs one download at a time against an HTTP server in the same process, then compares the
 * request's final state, stored bytes, signals and log with what that server recorded. A test
 * usually sets a route, builds a request, gives it a network manager, runs it to its end and
 * inspects both sides. The server and the application object are rebuilt around every test row,
 * while the shared network manager lives as long as the test object. Tables of rows come from the
 * functions ending in _data. The last test calls the error classifiers directly and sends nothing.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/FakeWebService.h"
#include "NetTestSupport.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/Logging.h"
#include "net/RawHeaderProxy.h"

using Net::Download;
using Net::NetRequest;

// Lets a FakeReply be a column of test data, which travels through Qt's meta-type system;
// failureNamesTheAddressAndWhy_data relies on it.
Q_DECLARE_METATYPE(FakeReply)

// One request against the local fake: statuses, redirects, rate limits, broken transfers,
// aborts and the fall-back to stored data, checked on the outcome and on what the server saw.
class NetRequestTest : public QObject {
    Q_OBJECT

private:
    // Outlives the server and application of a single row, so a test that has to destroy its
    // manager makes one of its own, as outlivesItsNetworkManager does.
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<TestApplication> m_app;

    // Builds an in-memory download for a path on the running server and returns it with the array
    // that receives the body. Tests never delete that array and read it only while they still hold
    // the request.
    QPair<Download::Ptr, QByteArray *> bytes(const QString &path, NetRequest::Options options = {})
    {
        auto pair = Download::makeByteArray(m_service->url(path), options);
        pair.first->setNetwork(&m_network);
        return pair;
    }

    // The file is closed when it goes out of scope, so the content is on disk before a transfer
    // looks at it.
    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The marker text keeps a file that is gone apart from one that is empty; the "empty copy" row
    // compares against an empty array and would otherwise pass for a deleted file too.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Qt Test calls this before each data row as well, so request counts and routes start afresh
    // for every row.
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_app = std::make_unique<TestApplication>();
    }

    void cleanup()
    {
        // Drops filter rules a test has set, such as the one that turns on all debug output, so
        // they don't carry over into the next test.
        QLoggingCategory::setFilterRules(QString());
        m_app.reset();
        m_service.reset();
    }

    void reportsTheOutcomeOfEachStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("203") << 203 << true;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
        QTest::newRow("503") << 503 << false;
    }

    void reportsTheOutcomeOfEachStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, succeeds);
        m_service->route("GET", "/thing", FakeReply::text("payload", status));
        auto [download, output] = bytes("/thing");

        QVERIFY(runToEnd(download.get()));
        QCOMPARE(download->wasSuccessful(), succeeds);
        QCOMPARE(download->replyStatusCode(), status);
        // The body is compared only on success; a failed request has to offer a reason instead.
        if (succeeds) {
            QCOMPARE(*output, QByteArray("payload"));
        } else {
            QVERIFY(!download->failReason().isEmpty());
        }
        const auto recorded = m_service->requests("GET", "/thing");
        // One request even for 500 and 503: an error status alone does not lead to another try.
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().header("User-Agent"), QByteArray("TorvellaHoldTest/1.0"));
    }

    void followsRedirects_data()
    {
        QTest::addColumn<QByteArray>("location");
        // Qt Test calls the _data function before init, so no server and no port exist yet. The
        // rows carry placeholders, which the test fills in once the server is up.
        QTest::newRow("absolute") << QByteArray("%BASE%/target?x=1");
        QTest::newRow("scheme-relative") << QByteArray("//127.0.0.1:%PORT%/target?x=1");
        QTest::newRow("path-absolute") << QByteArray("/target?x=1");
        // Resolved against /start, this gives /target, the same address as the path-absolute row.
        QTest::newRow("relative") << QByteArray("target?x=1");
    }

    void followsRedirects()
    {
        QFETCH(QByteArray, location);
        location.replace("%BASE%", m_service->baseUrl().toUtf8());
        location.replace("%PORT%", QByteArray::number(m_service->port()));
        m_service->route("GET", "/start", FakeReply::text("moved away", 302).header("Location", location));
        m_service->route("GET", "/target", FakeReply::text("arrived"));
        auto [download, output] = bytes("/start");

        QVERIFY(runToEnd(download.get()));
        QVERIFY2(download->wasSuccessful(), qPrintable(download->failReason()));
        // The body of the redirect answer is not part of the download.
        QCOMPARE(*output, QByteArray("arrived"));
        // After the redirect, url() has to give the address that delivered the body, not the one
        // first asked for.
        QCOMPARE(download->url().path(), QStringLiteral("/target"));
        QCOMPARE(m_service->requests("GET", "/target").size(), 1);
        // The query has to survive the resolution of each form of Location. It is checked on the
        // server's side, where the path is matched without it.
        QCOMPARE(m_service->requests("GET", "/target").first().query.queryItemValue("x"), QStringLiteral("1"));
    }

    // The two routes point at each other, so only the request's own limit ends the chain.
    void givesUpOnARedirectLoop()
    {
        m_service->route("GET", "/a", FakeReply::statusOnly(302).header("Location", "/b"));
        m_service->route("GET", "/b", FakeReply::statusOnly(301).header("Location", "/a"));
        auto [download, output] = bytes("/a");

        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QVERIFY2(download->failReason().contains("redirect", Qt::CaseInsensitive), qPrintable(download->failReason()));
        // The first request comes on top of the redirects followed. With a limit of 3, say, the
        // server would see /a, /b, /a, /b, which is 4 requests, and the redirect in the fourth
        // answer would not be followed.
        QCOMPARE(m_service->requestCount(), NetRequest::maxRedirects + 1);
    }

    // A 201 may carry a Location that names what was created. The status decides whether to follow
    // it, not the presence of the header, so the body of the first answer is the result.
    void followsLocationOnlyOnRedirectAnswers()
    {
        m_service->route("GET", "/created", FakeReply::text("here", 201).header("Location", "/elsewhere"));
        auto [download, output] = bytes("/created");

        QVERIFY(runToEnd(download.get()));
        QVERIFY(download->wasSuccessful());
        QCOMPARE(*output, QByteArray("here"));
        QCOMPARE(m_service->requests("GET", "/elsewhere").size(), 0);
    }

    // Every header that carries a credential: it goes along while the redirects stay on the
    // origin the caller named, is dropped once they leave it, and its value never reaches the
    // log, whatever the level.
    void dropsCredentialsWhenARedirectLeavesTheOrigin_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("Authorization") << QByteArray("Authorization") << QByteArray("Bearer secret-token-1");
        QTest::newRow("Proxy-Authorization") << QByteArray("Proxy-Authorization") << QByteArray("Basic secret-proxy-2");
        QTest::newRow("x-api-key") << QByteArray("x-api-key") << QByteArray("secret-key-3");
        QTest::newRow("Cookie") << QByteArray("Cookie") << QByteArray("session=secret-cookie-4");
        QTest::newRow("Client-ID") << QByteArray("Client-ID") << QByteArray("secret-client-5");
        // HTTP header names ignore case, so a list of credential names compared letter by letter
        // would let this one through.
        QTest::newRow("name in another case") << QByteArray("COOKIE") << QByteArray("session=secret-cookie-6");
    }

    // The chain is /same, then /moved on the same server, then /file on a second one. One run thus
    // covers both the redirect that keeps the credential and the one that drops it.
    void dropsCredentialsWhenARedirectLeavesTheOrigin()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, value);
        // A second server in the same process listens on another port, and that alone makes it
        // another origin.
        FakeWebService other;
        QVERIFY(other.start());
        // Ending on a 403 makes the download fail, so what is logged about the failure falls under
        // the search for the secret as well.
        other.route("GET", "/file", FakeReply::text("not for you", 403));
        m_service->route("GET", "/same", FakeReply::statusOnly(302).header("Location", "/moved"));
        m_service->route("GET", "/moved", FakeReply::statusOnly(307).header("Location", other.url("/file").toEncoded()));

        // Has to come before the request runs, since debug lines that are filtered out could not
        // show a leak. cleanup takes the rule back.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture log;
        auto [download, output] = bytes("/same");
        // Accept is the control: it shows that the proxy's headers still reach the second server
        // and that only the credential was taken out.
        download->addHeaderProxy(new Net::RawHeaderProxy({ { name, value }, { "Accept", "application/json" } }));
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());

        // Within the origin the credential travels along...
        for (const QString &path : { QStringLiteral("/same"), QStringLiteral("/moved") }) {
            const auto within = m_service->requests("GET", path);
            QCOMPARE(within.size(), 1);
            QCOMPARE(within.first().header(name), value);
        }
        // ...but not to another one; harmless headers still do.
        const auto outside = other.requests("GET", "/file");
        QCOMPARE(outside.size(), 1);
        // Asks for the header's absence, because one sent with an empty value would look the same
        // through header().
        QVERIFY(!outside.first().hasHeader(name));
        QCOMPARE(outside.first().header("Accept"), QByteArray("application/json"));

        // The debug lines were written, and none of them names the value. The fake server in
        // this process logs what it received; that is the server's log, not ours.
        QVERIFY(log.contains("Following redirect"));
        // Cuts off what comes before the token, such as the scheme or the cookie's name, so that a
        // line showing the bare token is found too.
        const QString secret = QString::fromLatin1(value.mid(value.indexOf("secret")));
        for (const QString &line : log.lines()) {
            if (!line.startsWith("qt.httpserver"))
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    // The cut is set at 5000 of 100000 bytes, so the transfer has data in hand before it fails. A
    // request that wrote straight into the target would have destroyed the old content by then.
    void keepsTheOldFileWhenTheConnectionDropsMidBody()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("file.bin");
        writeFile(target, "good old content");
        FakeReply reply = FakeReply::text(QByteArray(100000, 'x'));
        reply.delivery = FakeReply::Delivery::Truncated;
        reply.truncateAt = 5000;
        m_service->route("GET", "/big", reply);

        auto download = Download::makeFile(m_service->url("/big"), target);
        download->setNetwork(&m_network);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QCOMPARE(readFile(target), QByteArray("good old content"));
        // Hidden files are listed too, so a temporary file left beside the target fails the test
        // even if its name starts with a dot.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "file.bin" });
    }

    void abortsASlowRequest()
    {
        FakeReply reply = FakeReply::text("never");
        reply.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", "/slow", reply);
        auto [download, output] = bytes("/slow");
        // The spies are attached before the start, so their counts cover the whole life of the
        // request.
        QSignalSpy aborted(download.get(), &Task::aborted);
        QSignalSpy finished(download.get(), &Task::finished);
        QSignalSpy failed(download.get(), &Task::failed);

        download->start();
        // Waits until the server has the request, so that the abort hits a transfer under way; the
        // case of a request not yet started has its own test.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount(), 1, 10000);
        QVERIFY(download->abort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(aborted.count(), 1);
        // An abort by the user ends in aborted and finished, never in failed, and the state tells
        // the two endings apart.
        QCOMPARE(failed.count(), 0);
        QCOMPARE(download->getState(), Task::State::AbortedByUser);
    }

    // Uses a manager of its own and a server that holds back its answer, so the reply is still
    // open when the manager is destroyed.
    void outlivesItsNetworkManager()
    {
        FakeReply reply = FakeReply::text("never");
        reply.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", "/held", reply);
        auto network = std::make_unique<QNetworkAccessManager>();
        auto pair = Download::makeByteArray(m_service->url("/held"));
        Download::Ptr download = pair.first;
        download->setNetwork(network.get());
        download->start();
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount(), 1, 10000);

        // The manager takes its replies with it; the request must not touch its reply after.
        QPointer<QNetworkReply> held = network->findChild<QNetworkReply *>();
        QVERIFY(held);
        network.reset();
        // A QPointer turns null when its object is deleted, which proves that the open reply went
        // together with its manager.
        QVERIFY(!held);
        download.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void timesOutOnASilentServer()
    {
        // Set before the request is made, so that the short limit applies to it.
        m_app->settings()->set("RequestTimeout", 1);
        FakeReply reply = FakeReply::text("never");
        reply.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", "/silent", reply);
        auto [download, output] = bytes("/silent");
        LogCapture log;
        QVERIFY(runToEnd(download.get()));
        // A timeout and an abort by the user both cancel the reply, which is why the error reads
        // OperationCanceledError. The state has to be Failed here, not AbortedByUser.
        QCOMPARE(download->getState(), Task::State::Failed);
        QCOMPARE(download->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(!download->failReason().isEmpty());
        QVERIFY(log.contains("Aborted"));
    }

    // A failed transfer reaches the player as a sentence that names the address and why; Qt's
    // own text goes to the log.
    void failureNamesTheAddressAndWhy_data()
    {
        QTest::addColumn<QString>("path");  // "refused": a port nobody listens on
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("why");
        FakeReply silent = FakeReply::text("never");
        silent.delivery = FakeReply::Delivery::Silent;
        QTest::newRow("not found") << "/gone" << FakeReply::text("no", 404) << "does not have it (HTTP 404)";
        QTest::newRow("forbidden") << "/closed" << FakeReply::text("no", 403) << "refused access (HTTP 403)";
        QTest::newRow("server error") << "/broken" << FakeReply::text("oops", 503) << "failed to answer (HTTP 503)";
        // The empty reply only fills the column: for this row the test sets no route and takes the
        // address of a closed server instead.
        QTest::newRow("connection refused") << "refused" << FakeReply() << "refused the connection";
        QTest::newRow("timed out") << "/silent" << silent << "did not answer in time";
    }
    // Every row runs with the short timeout, though only the silent server lets it expire.
    void failureNamesTheAddressAndWhy()
    {
        QFETCH(QString, path);
        QFETCH(FakeReply, reply);
        QFETCH(QString, why);
        m_app->settings()->set("RequestTimeout", 1);
        QUrl url = m_service->url(path);
        // Real paths in the table start with a slash, so this word can't be mistaken for one.
        if (path == "refused") {
            // Starting a server yields a port that was free a moment ago. The server is gone at
            // the end of this block while the copied address stays, so the connection is refused
            // when the request runs.
            FakeWebService closed;
            QVERIFY(closed.start());
            url = closed.url("/file");
        } else {
            m_service->route("GET", path, reply);
        }
        auto [download, output] = Download::makeByteArray(url);
        download->setNetwork(&m_network);
        LogCapture log;
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        const QString reason = download->failReason();
        QVERIFY2(reason.contains(url.toString()) && reason.contains(why), qPrintable(reason));
        // Together with the next check this separates the two audiences: Qt's error text must be
        // missing from the player's sentence and present in the log.
        QVERIFY2(!reason.contains(download->errorString()), qPrintable(reason));
        QVERIFY(log.contains(download->errorString()));
    }

    // The request is first aborted, then run. The spy spans both steps, so the single aborted
    // signal shows that the run does not announce the abort a second time, and the zero count that
    // nothing was sent.
    void abortedBeforeItStartsItNeverReachesTheServer()
    {
        m_service->route("GET", "/x", FakeReply::text("x"));
        auto [download, output] = bytes("/x");
        QSignalSpy aborted(download.get(), &Task::aborted);
        QVERIFY(download->abort());
        QVERIFY(runToEnd(download.get()));
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(m_service->requestCount(), 0);
    }

    void retriesWhenRateLimited_data()
    {
        QTest::addColumn<QByteArray>("retryAfter");  // null: the answer has no Retry-After
        QTest::addColumn<int>("limitedAnswers");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QList<int>>("waits");  // seconds, as the request announces them
        // Answers one and two are 429 and the third is served, which makes three requests with a
        // wait of 0 between each two.
        QTest::newRow("zero seconds, then served") << QByteArray("0") << 2 << true << 3 << QList<int>{ 0, 0 };
        // Text that is neither a number nor a date counts as a wait of 0 seconds, not as a missing
        // header, which would start at 10.
        QTest::newRow("not a number waits nothing") << QByteArray("soon") << 1 << true << 2 << QList<int>{ 0 };
        // The C locale keeps day and month names in English, as HTTP dates need them. A time 30
        // seconds ago has to give 0, not a negative wait.
        QTest::newRow("date in the past") << QLocale::c().toString(QDateTime::currentDateTimeUtc().addSecs(-30), "ddd, dd MMM yyyy HH:mm:ss 'GMT'").toLatin1() << 1 << true << 2 << QList<int>{ 0 };
        // With 100 limited answers the server never gives in. The fifth 429 ends the request, and
        // five requests have four waits between them.
        QTest::newRow("gives up at the fifth") << QByteArray("0") << 100 << false << 5 << QList<int>{ 0, 0, 0, 0 };
        // A wait of 120 seconds is refused outright: one request, no announcement, failure.
        QTest::newRow("too long a wait") << QByteArray("120") << 100 << false << 1 << QList<int>{};
        // Without the header the wait starts at 10 seconds and doubles: 10, 20, 40, and the fourth
        // request is served.
        QTest::newRow("no Retry-After backs off, then served") << QByteArray() << 3 << true << 4 << QList<int>{ 10, 20, 40 };
        // The next wait would be 80 seconds, longer than a request waits.
        QTest::newRow("no Retry-After gives up after 40 s") << QByteArray() << 100 << false << 4 << QList<int>{ 10, 20, 40 };
    }

    void retriesWhenRateLimited()
    {
        QFETCH(QByteArray, retryAfter);
        QFETCH(int, limitedAnswers);
        QFETCH(bool, succeeds);
        QFETCH(int, requests);
        QFETCH(QList<int>, waits);
        int answered = 0;
        // The handler uses locals by reference and runs while runToEnd is waiting, so they have to
        // stay in scope until then; answered counts across all requests of the row.
        m_service->route("GET", "/limited", [&](const RecordedRequest &) {
            // The old value is compared, then raised. With limitedAnswers at 2, the values 0 and 1
            // give a 429 and the value 2 gets the body.
            if (answered++ >= limitedAnswers)
                return FakeReply::text("served");
            FakeReply reply = FakeReply::text("slow down", 429);
            // Null, not merely empty, means that the header is left out.
            if (!retryAfter.isNull())
                reply.header("Retry-After", retryAfter);
            return reply;
        });
        auto [download, output] = bytes("/limited", NetRequest::Option::AutoRetry);
        // Shrinks each second of waiting to a millisecond, so 10 + 20 + 40 seconds pass in about
        // 70 ms while the announced numbers stay in seconds.
        download->setRetrySecond(std::chrono::milliseconds(1));
        QStringList announced;
        connect(download.get(), &Task::status, this, [&](const QString &status) {
            // Keeps only the announcements of a wait; other status texts would upset the exact
            // comparison below.
            if (status.startsWith("Rate Limited: Waiting"))
                announced << status;
        });

        QVERIFY(runToEnd(download.get(), 60000));
        QCOMPARE(download->wasSuccessful(), succeeds);
        QCOMPARE(m_service->requestCount(), requests);
        QStringList expected;
        for (int seconds : waits)
            expected << QStringLiteral("Rate Limited: Waiting %1 second(s)").arg(seconds);
        QCOMPARE(announced, expected);
        if (succeeds)
            QCOMPARE(*output, QByteArray("served"));
        else
            QVERIFY(download->failReason().contains("Rate Limited"));
    }

    // A Retry-After of 0 would allow another try at once, so the single request shows that the
    // AutoRetry option decides, not the header.
    void rateLimitWithoutAutoRetryIsAFailure()
    {
        m_service->route("GET", "/limited", FakeReply::text("slow down", 429).header("Retry-After", "0"));
        auto [download, output] = bytes("/limited");
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QCOMPARE(m_service->requestCount(), 1);
    }

    void fallsBackToStoredDataOnlyWhenItMatches_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("sha1");
        QTest::addColumn<bool>("succeeds");
        const QByteArray real = "the real content";
        QByteArray digest = QCryptographicHash::hash(real, QCryptographicHash::Sha1);
        const QString sha1 = QString::fromLatin1(digest.toHex());
        // Flips the lowest bit of the last byte after sha1 was taken, so sha1 stays correct. The
        // changed digest differs only at its very end, which a comparison that stops early would
        // miss.
        digest.back() = char(digest.back() ^ 0x01);
        QTest::newRow("matching copy") << real << sha1 << true;
        // Has the same length as the real content and differs in one character, so a check of the
        // size alone would accept it.
        QTest::newRow("corrupt copy") << QByteArray("the real c0ntent") << sha1 << false;
        QTest::newRow("empty copy") << QByteArray() << sha1 << false;
        QTest::newRow("digest off in its last byte") << real << QString::fromLatin1(digest.toHex()) << false;
    }

    // The server always answers 500, so success can come only from the stored file, and only if
    // the validator accepts its content.
    void fallsBackToStoredDataOnlyWhenItMatches()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, sha1);
        QFETCH(bool, succeeds);
        QTemporaryDir dir;
        const QString target = dir.filePath("kept.bin");
        writeFile(target, stored);
        m_service->route("GET", "/down", FakeReply::text("partial garbage", 500));

        auto download = Download::makeFile(m_service->url("/down"), target, NetRequest::Option::FallBackToLocalData);
        download->setNetwork(&m_network);
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha1, sha1));
        QVERIFY(runToEnd(download.get()));
        QCOMPARE(download->wasSuccessful(), succeeds);
        // Holds for rejected copies too: the file is neither deleted nor overwritten with the body
        // of the error answer.
        QCOMPARE(readFile(target), stored);
    }

    // Puts credentials in two places, the address itself and the request headers, and makes the
    // request fail so that the failure is logged.
    void keepsSecretsOutOfTheLog()
    {
        m_service->route("GET", "/private", FakeReply::text("{\"error\":\"nope\"}", 500));
        QUrl url = m_service->url("/private");
        url.setUserName("player");
        url.setPassword("hunter2-password");
        auto [download, output] = Download::makeByteArray(url);
        download->setNetwork(&m_network);
        download->addHeaderProxy(new Net::RawHeaderProxy({ { "Authorization", "Bearer secret-token-123" },
                                                           { "x-api-key", "secret-key-456" } }));
        LogCapture log;
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        // Proves that the server's answer was logged; without it, an empty log would pass the
        // search below.
        QVERIFY(log.contains("Response from server:"));
        for (const char *secret : { "hunter2-password", "secret-token-123", "secret-key-456" })
            QVERIFY2(!log.contains(QString::fromLatin1(secret)), qPrintable(log.lines().join("\n")));
    }

    void reportsProgressAndSpeed()
    {
        m_service->route("GET", "/sized", FakeReply::text(QByteArray(300000, 'y')));
        auto [download, output] = bytes("/sized");
        QSignalSpy progress(download.get(), &Task::progress);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(download->wasSuccessful());
        QVERIFY(!progress.isEmpty());
        // The last signal has to report the full size both as received and as total; 300000 bytes
        // leave room for several signals before it.
        QCOMPARE(progress.last().at(0).toLongLong(), 300000);
        QCOMPARE(progress.last().at(1).toLongLong(), 300000);
        // The speed has to be readable still after the download has ended.
        QVERIFY2(download->getDetails().contains("/s"), qPrintable(download->getDetails()));
    }

    // answered means that a server or proxy sent a reply with an error; serverSide means that the
    // fault lies with the server. In this table the second never holds without the first.
    void classifiesNetworkErrors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("serverSide");
        QTest::newRow("none") << int(QNetworkReply::NoError) << false << false;
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << false << false;
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << false << false;
        QTest::newRow("timeout") << int(QNetworkReply::TimeoutError) << false << false;
        QTest::newRow("ssl") << int(QNetworkReply::SslHandshakeFailedError) << false << false;
        // Qt numbers this error among the content errors, yet it reports a failed resend and not
        // an answer, so a test on the numeric range would sort it wrongly.
        QTest::newRow("resend") << int(QNetworkReply::ContentReSendError) << false << false;
        QTest::newRow("unknown protocol") << int(QNetworkReply::ProtocolUnknownError) << false << false;
        QTest::newRow("protocol failure") << int(QNetworkReply::ProtocolFailure) << false << false;
        // Qt reports HTTP 400 this way, so it counts as answered, unlike its two neighbours among
        // the protocol errors.
        QTest::newRow("invalid operation") << int(QNetworkReply::ProtocolInvalidOperationError) << true << false;
        QTest::newRow("not found") << int(QNetworkReply::ContentNotFoundError) << true << false;
        QTest::newRow("auth") << int(QNetworkReply::AuthenticationRequiredError) << true << false;
        // Numbered among Qt's proxy connection errors, but it stems from a 407 answer and
        // therefore counts as answered.
        QTest::newRow("proxy auth") << int(QNetworkReply::ProxyAuthenticationRequiredError) << true << false;
        QTest::newRow("internal") << int(QNetworkReply::InternalServerError) << true << true;
        QTest::newRow("unavailable") << int(QNetworkReply::ServiceUnavailableError) << true << true;
        QTest::newRow("unknown server") << int(QNetworkReply::UnknownServerError) << true << true;
    }

    void classifiesNetworkErrors()
    {
        QFETCH(int, error);
        QFETCH(bool, answered);
        QFETCH(bool, serverSide);
        QCOMPARE(Net::isServerAnsweredError(QNetworkReply::NetworkError(error)), answered);
        QCOMPARE(Net::isServerSideError(QNetworkReply::NetworkError(error)), serverSide);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The moc output is included because the Q_OBJECT class is defined in a source file, not
// in a header.
QTEST_GUILESS_MAIN(NetRequestTest)
#include "tst_NetRequest.moc"
