#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QAuthenticator>
#include <QNetworkProxy>
#include <QSslPreSharedKeyAuthenticator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "NetTestSupport.h"
#include "net/ByteArraySink.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "net/NetJob.h"
#include "net/NetworkThreads.h"
#include "net/Validator.h"
#include "support/FakeWebService.h"
#include "support/LoopbackOnlyNetwork.h"

#include <atomic>

using Net::Download;

namespace {

// The threads a validator saw its body on, shared by the validators of one job.
struct SeenThreads {
    QMutex mutex;
    QSet<QThread *> threads;
    void note()
    {
        QMutexLocker lock(&mutex);
        threads.insert(QThread::currentThread());
    }
    QSet<QThread *> all()
    {
        QMutexLocker lock(&mutex);
        return threads;
    }
};

class ThreadNotingValidator final : public Net::Validator {
public:
    explicit ThreadNotingValidator(SeenThreads &seen) : m_seen(seen) {}
    bool init(QNetworkRequest &) override { return true; }
    bool write(QByteArray &) override
    {
        m_seen.note();
        return true;
    }
    bool abort() override { return true; }
    bool validate(QNetworkReply &) override
    {
        m_seen.note();
        return true;
    }
    // The notes are guarded.
    bool keepsToItself() const override { return true; }

private:
    SeenThreads &m_seen;
};

// Hands what it read to its caller, as a parser that fills a model does.
class ReportingValidator final : public Net::Validator {
public:
    bool init(QNetworkRequest &) override { return true; }
    bool write(QByteArray &) override { return true; }
    bool abort() override { return true; }
    bool validate(QNetworkReply &) override { return true; }
};

// A manager whose class adds a rule that nobody told the network threads about.
class UnregisteredNetwork final : public QNetworkAccessManager {};

QByteArray body(int i)
{
    return QByteArray::number(i).repeated(700 + i);
}

QByteArray md5Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

}  // namespace

// Jobs hand their transfers to the network threads: the body is written, checked and put in
// place there, the results are complete when the job reports, and the managers there keep
// the rules of the manager the caller gave.
class NetworkThreadsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<QTemporaryDir> m_dir;

    bool run(NetJob &job)
    {
        QSignalSpy finished(&job, &Task::finished);
        job.start();
        return finished.count() == 1 || finished.wait(30000);
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_app = std::make_unique<TestApplication>();
        m_dir = std::make_unique<QTemporaryDir>();
        m_service->route("GET", "/file*", [](const RecordedRequest &request) {
            return FakeReply::text(body(request.path.mid(5).toInt()));
        });
    }

    void cleanup()
    {
        QLoggingCategory::setFilterRules({});
        m_dir.reset();
        m_app.reset();
        m_service.reset();
    }

    // Files, bodies in memory and cached files alike: their work happens off the caller's
    // thread, the job reports on the caller's thread, and what it gathered is all there then.
    void workHappensOffTheCallersThread()
    {
        HttpMetaCache cache(m_dir->filePath("index.json"));
        cache.addBase("files", m_dir->filePath("cache"));
        m_app->cache = &cache;
        QNetworkAccessManager network;
        NetJob job("spread", &network, 6);
        SeenThreads seen;
        QList<QByteArray *> outputs;
        QList<MetaEntry::Ptr> entries;
        for (int i = 0; i < 30; ++i) {
            const QUrl url = m_service->url("/file" + QString::number(i));
            Net::NetRequest::Ptr request;
            if (i % 3 == 0) {
                auto pair = Download::makeByteArray(url);
                outputs << pair.second;
                request = pair.first;
            } else if (i % 3 == 1) {
                request = Download::makeFile(url, m_dir->filePath("files/" + QString::number(i)));
            } else {
                entries << cache.resolveEntry("files", QString::number(i));
                request = Download::makeCached(url, entries.last());
            }
            request->addValidator(new ThreadNotingValidator(seen));
            job.addNetAction(request);
        }
        QThread *reportedOn = nullptr;
        connect(&job, &Task::succeeded, &job, [&] { reportedOn = QThread::currentThread(); }, Qt::DirectConnection);
        QVERIFY(run(job));
        QVERIFY2(job.wasSuccessful(), qPrintable(job.failReason()));
        QCOMPARE(reportedOn, QThread::currentThread());
        QVERIFY(!seen.all().isEmpty());
        QVERIFY(!seen.all().contains(QThread::currentThread()));

        for (int n = 0; n < outputs.size(); ++n)
            QCOMPARE(*outputs.at(n), body(n * 3));
        for (int i = 1; i < 30; i += 3) {
            QFile file(m_dir->filePath("files/" + QString::number(i)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), body(i));
        }
        for (int n = 0; n < entries.size(); ++n) {
            QVERIFY(!entries.at(n)->stale);
            QCOMPARE(entries.at(n)->md5sum.toLatin1(), md5Hex(body(n * 3 + 2)));
        }
    }

    // A first install writes thousands of files into folders that do not exist yet, from every
    // network thread at once: whichever thread makes a folder, the others' files still arrive.
    void filesIntoNewFoldersFromEveryThread()
    {
        QNetworkAccessManager network;
        for (int round = 0; round < 20; ++round) {
            NetJob job("new folders", &network, 12);
            const QString folder = m_dir->filePath("round" + QString::number(round));
            for (int i = 0; i < 24; ++i)
                job.addNetAction(Download::makeFile(m_service->url("/file" + QString::number(i)),
                                                    folder + "/a/b/c/d/e/sub" + QString::number(i % 2) + "/" + QString::number(i)));
            QVERIFY(run(job));
            QVERIFY2(job.wasSuccessful(), qPrintable(job.failReason()));
            for (int i = 0; i < 24; ++i) {
                QFile file(folder + "/a/b/c/d/e/sub" + QString::number(i % 2) + "/" + QString::number(i));
                QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
                QCOMPARE(file.readAll(), body(i));
            }
        }
    }

    // A caller that is done with a job lets go of its requests and its manager together, as a
    // game update does between its steps: the manager's stand-ins go on the network threads
    // with their replies, while the requests are deleted at home. Nothing may touch a reply
    // from the wrong thread then.
    void requestsAndManagerLetGoTogether()
    {
        for (int round = 0; round < 6; ++round) {
            auto network = std::make_unique<QNetworkAccessManager>();
            auto job = std::make_unique<NetJob>("let go", network.get(), 12);
            QList<QByteArray *> outputs;
            for (int i = 0; i < 600; ++i) {
                auto download = Download::makeByteArray(m_service->url("/file" + QString::number(i)));
                outputs << download.second;
                job->addNetAction(download.first);
            }
            QVERIFY(run(*job));
            QVERIFY2(job->wasSuccessful(), qPrintable(job->failReason()));
            QCOMPARE(*outputs.last(), body(599));
            network.reset();
            job.reset();
        }
        // Whatever the threads still had queued runs before the next test: a call queued behind
        // it on every network thread comes back.
        std::atomic<int> reached { 0 };
        const QList<QThread *> threads = Net::NetworkThreads::threads();
        for (QThread *thread : threads) {
            auto *context = new QObject();
            context->moveToThread(thread);
            QMetaObject::invokeMethod(context, [&reached, context] {
                ++reached;
                context->deleteLater();
            }, Qt::QueuedConnection);
        }
        QTRY_COMPARE_WITH_TIMEOUT(reached.load(), int(threads.size()), 10000);
    }

    // The test environment's manager lets nothing but this machine through; its stand-ins on
    // the network threads must do the same, and a manager whose rules are unknown keeps its
    // requests on its own thread.
    void keepsTheRulesOfTheGivenManager()
    {
        LoopbackOnlyNetwork network;
        NetJob job("guarded", &network, 4);
        job.setAskRetry(false);
        SeenThreads seen;
        auto local = Download::makeByteArray(m_service->url("/file7"));
        local.first->addValidator(new ThreadNotingValidator(seen));
        job.addNetAction(local.first);
        const QUrl elsewhere(QStringLiteral("http://192.0.2.10/file"));
        job.addNetAction(Download::makeByteArray(elsewhere).first);
        QVERIFY(run(job));
        QVERIFY(!job.wasSuccessful());
        QVERIFY(!seen.all().contains(QThread::currentThread()));
        QCOMPARE(*local.second, body(7));
        const auto failed = job.getFailedActions();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first()->url(), elsewhere);
        QCOMPARE(failed.first()->error(), QNetworkReply::ProtocolUnknownError);
        QVERIFY(network.requestedElsewhere().contains(elsewhere));

        UnregisteredNetwork unknown;
        NetJob stays("stays", &unknown, 4);
        SeenThreads home;
        auto download = Download::makeByteArray(m_service->url("/file3"));
        download.first->addValidator(new ThreadNotingValidator(home));
        stays.addNetAction(download.first);
        QVERIFY(run(stays));
        QVERIFY(stays.wasSuccessful());
        QCOMPARE(home.all(), QSet<QThread *>{ QThread::currentThread() });
    }

    void staysWhereItsPartsWorkForTheCaller_data()
    {
        QTest::addColumn<bool>("reportingValidator");
        QTest::addColumn<bool>("redirectCheck");
        QTest::newRow("a validator that reports to its caller") << true << false;
        QTest::newRow("a redirect check of the caller") << false << true;
    }

    // What works for the caller runs on the caller's thread, and so does its request.
    void staysWhereItsPartsWorkForTheCaller()
    {
        QFETCH(bool, reportingValidator);
        QFETCH(bool, redirectCheck);
        QNetworkAccessManager network;
        NetJob job("stays", &network, 4);
        SeenThreads seen;
        auto download = Download::makeByteArray(m_service->url("/file5"));
        download.first->addValidator(new ThreadNotingValidator(seen));
        if (reportingValidator)
            download.first->addValidator(new ReportingValidator());
        if (redirectCheck)
            download.first->setRedirectCheck([](const QUrl &) { return QString(); });
        job.addNetAction(download.first);
        QVERIFY(run(job));
        QVERIFY(job.wasSuccessful());
        QCOMPARE(*download.second, body(5));
        QCOMPARE(seen.all(), QSet<QThread *>{ QThread::currentThread() });
    }

    void staysWhileItsManagerIsListenedTo_data()
    {
        QTest::addColumn<QString>("listenedTo");
        QTest::addColumn<bool>("staysHome");
        QTest::newRow("nobody listens") << QString() << false;
        QTest::newRow("finished") << QStringLiteral("finished") << true;
        QTest::newRow("sslErrors") << QStringLiteral("sslErrors") << true;
        QTest::newRow("authenticationRequired") << QStringLiteral("authenticationRequired") << true;
        QTest::newRow("proxyAuthenticationRequired") << QStringLiteral("proxyAuthenticationRequired") << true;
        QTest::newRow("encrypted") << QStringLiteral("encrypted") << true;
        QTest::newRow("preSharedKeyAuthenticationRequired") << QStringLiteral("preSharedKeyAuthenticationRequired") << true;
    }

    // Whoever listens to the caller's manager hears of its replies only while they run on it:
    // a stand-in elsewhere would tell nobody. A connection made after the first request left
    // counts for the next one.
    void staysWhileItsManagerIsListenedTo()
    {
        QFETCH(QString, listenedTo);
        QFETCH(bool, staysHome);
        QNetworkAccessManager network;
        const auto moves = [&](int file) {
            NetJob job("listened", &network, 2);
            SeenThreads seen;
            auto download = Download::makeByteArray(m_service->url(QStringLiteral("/file%1").arg(file)));
            download.first->addValidator(new ThreadNotingValidator(seen));
            job.addNetAction(download.first);
            if (!run(job) || !job.wasSuccessful() || *download.second != body(file))
                return -1;
            return seen.all().contains(QThread::currentThread()) ? 0 : 1;
        };
        QCOMPARE(moves(2), 1);
        QObject listener;
        if (listenedTo == QLatin1String("finished"))
            connect(&network, &QNetworkAccessManager::finished, &listener, [] {});
        else if (listenedTo == QLatin1String("sslErrors"))
            connect(&network, &QNetworkAccessManager::sslErrors, &listener, [] {});
        else if (listenedTo == QLatin1String("authenticationRequired"))
            connect(&network, &QNetworkAccessManager::authenticationRequired, &listener, [] {});
        else if (listenedTo == QLatin1String("proxyAuthenticationRequired"))
            connect(&network, &QNetworkAccessManager::proxyAuthenticationRequired, &listener, [] {});
        else if (listenedTo == QLatin1String("encrypted"))
            connect(&network, &QNetworkAccessManager::encrypted, &listener, [] {});
        else if (listenedTo == QLatin1String("preSharedKeyAuthenticationRequired"))
            connect(&network, &QNetworkAccessManager::preSharedKeyAuthenticationRequired, &listener, [] {});
        QCOMPARE(moves(4), staysHome ? 0 : 1);
    }

    // An abort reaches a network thread only when that thread gets to it; the job ends after
    // its file downloads have cleaned up, so that whoever removes the folder next does not race
    // them, and with no file half-written.
    void anAbortedJobEndsAfterItsFilesAreGone()
    {
        FakeReply silent = FakeReply::text("never");
        silent.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", "/hang*", silent);
        QNetworkAccessManager network;
        NetJob job("aborted", &network, 4);
        const QString folder = m_dir->filePath("aborted");
        for (int i = 0; i < 4; ++i)
            job.addNetAction(Download::makeFile(m_service->url("/hang" + QString::number(i)), folder + "/" + QString::number(i)));
        QSignalSpy finished(&job, &Task::finished);
        job.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestCount(), 4, 10000);
        QVERIFY(job.abort());
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QCOMPARE(job.getState(), Task::State::AbortedByUser);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(job.getFailedActions().size(), 4);
    }

    void followsTheProxyOfTheGivenManager_data()
    {
        QTest::addColumn<bool>("firstJobWithout");
        QTest::newRow("set before the first job") << false;
        QTest::newRow("set after a job ran") << true;
    }

    // The application sets its proxy when the player changes it; from then on every request
    // goes through it, on every thread.
    void followsTheProxyOfTheGivenManager()
    {
        QFETCH(bool, firstJobWithout);
        QNetworkAccessManager network;
        if (firstJobWithout) {
            for (int round = 0; round < 4; ++round) {
                NetJob job("direct", &network, 2);
                job.addNetAction(Download::makeByteArray(m_service->url("/file1")).first);
                job.addNetAction(Download::makeByteArray(m_service->url("/file2")).first);
                QVERIFY(run(job));
                QVERIFY(job.wasSuccessful());
            }
        }
        // A proxy that is not there: a request that goes through it fails, one that does not
        // reaches the fake.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
        m_service->clearRequests();

        NetJob job("proxied", &network, 4);
        job.setAskRetry(false);
        for (int i = 0; i < 4; ++i)
            job.addNetAction(Download::makeByteArray(m_service->url("/file" + QString::number(i))).first);
        QVERIFY(run(job));
        QVERIFY(!job.wasSuccessful());
        QCOMPARE(m_service->requestCount(), 0);
        QCOMPARE(job.getFailedActions().size(), 4);
    }

    // The sinks of many cached downloads finish at once on the network threads; the cache and
    // its entries are only ever touched on the cache's own thread (its save timer says so
    // when it is not), and every entry ends up describing its file.
    void manyCachedDownloadsAtOnce()
    {
        // Only the warnings are of interest here, and the debug lines would use up the limit.
        QLoggingCategory::setFilterRules(QStringLiteral("launcher.*.debug=false"));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("thread"), QRegularExpression::CaseInsensitiveOption));
        m_service->route("GET", "/cached*", [](const RecordedRequest &request) {
            const int i = request.path.mid(7).toInt();
            return FakeReply::text(body(i)).header("ETag", "\"tag" + QByteArray::number(i) + "\"").header("Cache-Control", "max-age=600");
        });
        HttpMetaCache cache(m_dir->filePath("index.json"));
        cache.addBase("many", m_dir->filePath("many"));
        m_app->cache = &cache;
        QNetworkAccessManager network;
        NetJob job("cached", &network, 12);
        constexpr int count = 300;
        for (int i = 0; i < count; ++i)
            job.addNetAction(Download::makeCached(m_service->url("/cached" + QString::number(i)), cache.resolveEntry("many", QString::number(i))));
        QVERIFY(run(job));
        QVERIFY2(job.wasSuccessful(), qPrintable(job.failReason()));

        for (int i = 0; i < count; ++i) {
            const auto stored = cache.getEntry("many", QString::number(i));
            QVERIFY2(stored, qPrintable(QString::number(i)));
            QVERIFY(!stored->stale);
            QCOMPARE(stored->md5sum.toLatin1(), md5Hex(body(i)));
            QCOMPARE(stored->etag, QStringLiteral("\"tag%1\"").arg(i));
            QCOMPARE(stored->maxAge, 600);
        }
        // Fresh entries are hits now, without a request.
        m_service->clearRequests();
        NetJob again("hits", &network, 12);
        for (int i = 0; i < count; ++i)
            again.addNetAction(Download::makeCached(m_service->url("/cached" + QString::number(i)), cache.resolveEntry("many", QString::number(i))));
        QVERIFY(run(again));
        QVERIFY(again.wasSuccessful());
        QCOMPARE(m_service->requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(NetworkThreadsTest)
#include "tst_NetworkThreads.moc"
