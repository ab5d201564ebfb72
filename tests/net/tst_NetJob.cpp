/*
 * Runs whole NetJob batches against a local server that answers well, late, with errors or not at
 * all, and counts what arrived. Most tests set the routes and any settings first, fill the job,
 * then run it with runToEnd(). Those that must act in the middle call start() and wait with the
 * QTRY macros, which keep the event loop turning. The retry prompt is shared by all jobs of the
 * process, so cleanup() clears it after a test. Request counts are the main evidence, since they
 * show retries that the job's final state would hide.
 */
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "NetTestSupport.h"
#include "net/Download.h"
#include "net/NetJob.h"
#include "support/FakeWebService.h"

using Net::Download;

// Batches of requests: the bound on parallel requests, the automatic retry passes, the retry
// prompt and aborting the whole batch, checked against what the fake server received.
class NetJobTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    // Supplies the settings for parallel downloads and manual retries that the tests change; it is
    // rebuilt for each test so that no value carries over.
    std::unique_ptr<TestApplication> m_app;

    // Adds one byte-array download per path.
    void addDownloads(NetJob &job, const QStringList &paths)
    {
        for (const QString &path : paths)
            job.addNetAction(Download::makeByteArray(m_service->url(path)).first);
    }

    // Appends 0 to count - 1 to the prefix: numbered("/part", 3) gives /part0, /part1 and /part2.
    // The tests route such names with a trailing wildcard.
    static QStringList numbered(const QString &prefix, int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << prefix + QString::number(i);
        return paths;
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_app = std::make_unique<TestApplication>();
    }

    void cleanup()
    {
        // The prompts set by the tests capture local variables by reference. Left in place, a
        // prompt would write to variables of a finished test when the next job asks.
        NetJob::setRetryPrompt({});
        m_app.reset();
        m_service.reset();
    }

    void emptyJobSucceeds()
    {
        NetJob job("empty", &m_network);
        QVERIFY(runToEnd(&job));
        QVERIFY(job.wasSuccessful());
    }

    // A maximum of -1 hands the choice to the setting, and a result of 0 from either source
    // becomes 6. The setting differs from the expected number in the rows where it must be
    // ignored, so using it by mistake would show.
    void boundsTheRequestsInFlight_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("expected");
        QTest::newRow("three") << 3 << 6 << 3;
        QTest::newRow("from the setting") << -1 << 4 << 4;
        QTest::newRow("zero means six") << 0 << 2 << 6;
        QTest::newRow("setting of zero means six") << -1 << 0 << 6;
    }

    void boundsTheRequestsInFlight()
    {
        QFETCH(int, maximum);
        QFETCH(int, setting);
        QFETCH(int, expected);
        m_app->settings()->set("NumberOfConcurrentDownloads", setting);
        FakeReply slow = FakeReply::text("part");
        // The delay keeps requests open long enough to overlap; with instant replies the count
        // might not reach the bound.
        slow.delayMs = 300;
        m_service->route("GET", "/part*", slow);

        NetJob job("bounded", &m_network, maximum);
        int inFlight = 0;
        int most = 0;
        // Ten is more than the largest bound of 6, so each row has requests left waiting.
        const QStringList paths = numbered("/part", 10);
        for (const QString &path : paths) {
            auto download = Download::makeByteArray(m_service->url(path)).first;
            // The count goes up when a download starts and down when it finishes; most keeps the
            // highest value seen.
            connect(download.get(), &Task::started, this, [&] { most = qMax(most, ++inFlight); });
            connect(download.get(), &Task::finished, this, [&] { --inFlight; });
            job.addNetAction(download);
        }
        QSignalSpy progress(&job, &Task::progress);
        QVERIFY(runToEnd(&job));
        QVERIFY(job.wasSuccessful());
        // An exact match proves two things: the bound is not exceeded, and it is really used.
        QCOMPARE(most, expected);
        QCOMPARE(m_service->requestCount(), 10);
        // The last progress signal carries the number done and the total, counted in requests and
        // not in bytes.
        QCOMPARE(progress.last().at(0).toLongLong(), 10);
        QCOMPARE(progress.last().at(1).toLongLong(), 10);
    }

    // Connections stay open from one request to the next: a job of many small files at six at
    // a time holds at most six at once and opens about six, not one per file. Into files, whose
    // sync frees a connection. Over plain HTTP the network library now and then closes an idle
    // kept-alive connection and opens another (the download bench counts it), so the count of
    // all connections only shows that they are reused.
    void reusesItsConnections()
    {
        m_service->route("GET", "/asset*", FakeReply::text(QByteArray(20 * 1024, 'a')));
        // Declared before the job, so the folder is removed after the job is destroyed.
        QTemporaryDir dir;
        NetJob job("many", &m_network, 6);
        const QStringList paths = numbered("/asset", 120);
        // mid(1) drops the leading slash, so /asset7 is stored as asset7 inside the folder.
        for (const QString &path : paths)
            job.addNetAction(Download::makeFile(m_service->url(path), dir.filePath(path.mid(1))));
        QVERIFY(runToEnd(&job));
        QVERIFY(job.wasSuccessful());
        QCOMPARE(m_service->requestCount(), 120);
        QVERIFY2(m_service->mostConnectionsAtOnce() <= 6, qPrintable(QString::number(m_service->mostConnectionsAtOnce())));
        QVERIFY2(m_service->mostConnectionsAtOnce() >= 1, "the fake saw no connection open");
        // Twelve is twice the bound, which leaves room for connections that were closed and opened
        // again, yet is far below the 120 that one per file would need.
        QVERIFY2(m_service->connectionCount() <= 12, qPrintable(QString::number(m_service->connectionCount())));
    }

    void retriesFailuresTwiceButNotMissingFiles()
    {
        m_service->route("GET", "/broken*", FakeReply::text("oops", 500));
        m_service->route("GET", "/missing", FakeReply::text("no", 404));
        int flakyCalls = 0;
        // Calls one and two get a 503 and the third succeeds, so this request is saved by the last
        // automatic pass.
        m_service->route("GET", "/flaky", [&](const RecordedRequest &) {
            return ++flakyCalls < 3 ? FakeReply::text("later", 503) : FakeReply::text("fine");
        });
        NetJob job("retries", &m_network);
        addDownloads(job, { "/broken1", "/broken2", "/missing", "/flaky", "/fine" });
        // Routes can be added after the downloads, because adding to a job sends nothing; they
        // must be in place before the job runs.
        m_service->route("GET", "/fine", FakeReply::text("ok"));

        QVERIFY(runToEnd(&job));
        QVERIFY(!job.wasSuccessful());
        // Three requests are the first try and two automatic retries. The 404 is asked for once,
        // as trying again would not bring the file, and what has succeeded is not fetched again.
        QCOMPARE(m_service->requests("GET", "/broken1").size(), 3);
        QCOMPARE(m_service->requests("GET", "/broken2").size(), 3);
        QCOMPARE(m_service->requests("GET", "/missing").size(), 1);
        QCOMPARE(m_service->requests("GET", "/flaky").size(), 3);
        QCOMPARE(m_service->requests("GET", "/fine").size(), 1);
        QStringList failed = job.getFailedFiles();
        // The order of failures depends on which reply came first, so both lists are compared in
        // sorted form.
        failed.sort();
        QCOMPARE(failed, (QStringList{ m_service->url("/broken1").toString(), m_service->url("/broken2").toString(),
                                       m_service->url("/missing").toString() }));
        QVERIFY(job.failReason().startsWith("Multiple subtasks failed"));
        QCOMPARE(job.size(), 5);
    }

    void asksBeforeGivingUp_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("user retries") << true;
        QTest::newRow("user gives up") << false;
    }

    void asksBeforeGivingUp()
    {
        QFETCH(bool, retry);
        m_app->settings()->set("NumberOfManualRetries", 1);
        int calls = 0;
        // The server fails three times, which uses up the automatic passes and leads to the
        // question; a fourth request would succeed. Saying yes therefore gives 4 requests and
        // success, saying no 3 requests and failure.
        m_service->route("GET", "/stubborn", [&](const RecordedRequest &) {
            return ++calls <= 3 ? FakeReply::text("down", 502) : FakeReply::text("up");
        });
        m_service->route("GET", "/ok", FakeReply::text("ok"));
        QList<NetJob::RetryQuestion> questions;
        NetJob::RetryAnswer pending;
        // The answer is stored and not called, as with a dialog that stays open; the job has to
        // remain running until it comes.
        NetJob::setRetryPrompt([&](const NetJob::RetryQuestion &question, NetJob::RetryAnswer answer) {
            questions << question;
            pending = answer;
        });

        NetJob job("Game files", &m_network);
        addDownloads(job, { "/stubborn", "/ok" });
        QSignalSpy finished(&job, &Task::finished);
        job.start();
        QTRY_COMPARE_WITH_TIMEOUT(questions.size(), 1, 20000);
        QVERIFY(job.isRunning());
        const auto question = questions.first();
        QCOMPARE(question.jobName, QStringLiteral("Game files"));
        // Attempts counts the passes made so far, while requests is the size of the whole job: 2
        // downloads, of which 1 failed.
        QCOMPARE(question.attempts, 3);
        QCOMPARE(question.requests, 2);
        QCOMPARE(question.failed, 1);
        QCOMPARE(question.failedRequests.size(), 1);
        QCOMPARE(question.failedRequests.first().first, m_service->url("/stubborn"));
        QVERIFY(!question.failedRequests.first().second.isEmpty());

        pending(retry);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(job.wasSuccessful(), retry);
        QCOMPARE(m_service->requests("GET", "/stubborn").size(), retry ? 4 : 3);
        QCOMPARE(questions.size(), 1);
    }

    // Each yes buys another full round: 3 requests before the question and 3 after it make 6. With
    // the setting at 1 the second round ends in failure without a new question.
    void asksAtMostAsOftenAsAllowed()
    {
        m_app->settings()->set("NumberOfManualRetries", 1);
        m_service->route("GET", "/dead", FakeReply::text("down", 500));
        int asked = 0;
        // This prompt answers at once, from inside the call, so the job must cope with an answer
        // that arrives before the prompt returns.
        NetJob::setRetryPrompt([&](const NetJob::RetryQuestion &, NetJob::RetryAnswer answer) {
            ++asked;
            answer(true);
        });
        NetJob job("twice", &m_network);
        addDownloads(job, { "/dead" });
        QVERIFY(runToEnd(&job));
        QVERIFY(!job.wasSuccessful());
        QCOMPARE(asked, 1);
        QCOMPARE(m_service->requests("GET", "/dead").size(), 6);
    }

    // Either switch is enough alone: a setting of 0 silences a job that may ask, and
    // setAskRetry(false) overrules a setting that allows three questions.
    void neverAsksWhenSwitchedOff_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<bool>("askRetry");
        QTest::newRow("setting at zero") << 0 << true;
        QTest::newRow("job says no") << 3 << false;
    }

    void neverAsksWhenSwitchedOff()
    {
        QFETCH(int, allowed);
        QFETCH(bool, askRetry);
        m_app->settings()->set("NumberOfManualRetries", allowed);
        m_service->route("GET", "/dead", FakeReply::text("down", 500));
        int asked = 0;
        NetJob::setRetryPrompt([&](const NetJob::RetryQuestion &, NetJob::RetryAnswer) { ++asked; });
        NetJob job("quiet", &m_network);
        job.setAskRetry(askRetry);
        addDownloads(job, { "/dead" });
        QVERIFY(runToEnd(&job));
        QVERIFY(!job.wasSuccessful());
        QCOMPARE(asked, 0);
    }

    void abortStopsEverythingAndRetriesNothing()
    {
        FakeReply silent = FakeReply::text("never");
        // The server takes the request and sends no reply, so the downloads stay in flight until
        // the abort.
        silent.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", "/hang*", silent);
        NetJob job("aborted", &m_network, 2);
        addDownloads(job, numbered("/hang", 6));
        QSignalSpy aborted(&job, &Task::aborted);
        QSignalSpy finished(&job, &Task::finished);
        job.start();
        // With a bound of 2, two of the six requests reach the server and four wait. Aborting
        // after this point covers both kinds.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount(), 2, 10000);

        QVERIFY(job.abort());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(job.getState(), Task::State::AbortedByUser);
        // The requests that were still waiting count as failed too, not just the two in flight.
        QCOMPARE(job.getFailedActions().size(), 6);
        // Lets events already queued run, so that a late start or retry would show up in the
        // counts below.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(m_service->requestCount(), 2);
        QCOMPARE(finished.count(), 1);
    }

    void abortWhileThePromptIsOpenEndsTheJob()
    {
        m_app->settings()->set("NumberOfManualRetries", 1);
        m_service->route("GET", "/dead", FakeReply::text("down", 500));
        NetJob::RetryAnswer pending;
        NetJob::setRetryPrompt([&](const NetJob::RetryQuestion &, NetJob::RetryAnswer answer) { pending = answer; });
        NetJob job("prompted", &m_network);
        addDownloads(job, { "/dead" });
        QSignalSpy finished(&job, &Task::finished);
        QSignalSpy aborted(&job, &Task::aborted);
        job.start();
        // The stored answer converts to true once the prompt has been called, which means that the
        // three automatic tries are over.
        QTRY_VERIFY_WITH_TIMEOUT(bool(pending), 20000);

        QVERIFY(job.abort());
        // No events are processed between abort() and these checks: with no request in flight, the
        // job has to end before the call returns.
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(finished.count(), 1);
        // An answer may still arrive after the job has ended. It must have no effect, so the
        // requests stay at 3 and finished is not sent again.
        pending(true);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(m_service->requests("GET", "/dead").size(), 3);
        QCOMPARE(finished.count(), 1);
    }
};

QTEST_GUILESS_MAIN(NetJobTest)
#include "tst_NetJob.moc"
