/*
 * Runs a news checker against a local fake web server and checks the entries, error text and
 * request count that result. Each test function or data row gets a new server, temporary cache
 * directory and checker from init(), so a request count starts at zero and no cached feed carries
 * over. A test sets the reply with serveFeed() or a route, then calls reload(), which turns the
 * checker's two signals into one bool. The Cache-Control header of the reply decides whether a
 * later reload reaches the server again or is answered from the cache.
 */
#include <QFile>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "NetTestSupport.h"
#include "net/HttpMetaCache.h"
#include "net/NewsChecker.h"
#include "support/FakeWebService.h"

namespace {

// Each entry covers a different case. The first has a link element that disagrees with its id, and
// the id is the one expected as link. The second lacks title and content, so the placeholders
// "Untitled" and "No content." appear. The third has no id, hence an empty link, and a title
// inside author that must not win over its own later title.
const QByteArray atomFeed =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"
    "  <title>Launcher news</title>\n"
    "  <entry><title>First</title><id>https://news.example.invalid/1</id>"
    "<link href=\"https://wrong.example.invalid\"/><content type=\"html\">Hello</content></entry>\n"
    "  <entry><id>https://news.example.invalid/2</id></entry>\n"
    "  <entry><author><title>Nested title</title></author><title>Later title</title><content>Body</content></entry>\n"
    "</feed>\n";

}  // namespace

// The news reader: entries come from the feed through the cache, and a failed or broken
// fetch keeps what was loaded before.
class NewsCheckerTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpMetaCache> m_cache;
    std::unique_ptr<TestApplication> m_app;
    std::unique_ptr<NewsChecker> m_checker;

    // Reloads and waits for the outcome; true when the news loaded.
    bool reload()
    {
        // Both spies exist before the reload starts, so an outcome signalled during the call
        // itself is counted too.
        QSignalSpy loaded(m_checker.get(), &NewsChecker::newsLoaded);
        QSignalSpy failed(m_checker.get(), &NewsChecker::newsLoadingFailed);
        m_checker->reloadNews();
        // The QTRY macro leaves its function with a plain return when it fails, which a bool
        // function cannot do, so it sits in a void lambda. After a timeout the test is already
        // marked failed and execution goes on to the return below, which gives false.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(loaded.count() + failed.count(), 1, 20000); }();
        return loaded.count() == 1;
    }

    // With the default max-age=0 a stored feed is stale at once, so the next reload asks the
    // server again and sees a newly set route. Tests that want a cache hit pass a longer age.
    void serveFeed(const QByteArray &body, const QByteArray &cacheControl = "max-age=0")
    {
        m_service->route("GET", "/feed.xml", FakeReply::text(body, 200, "application/atom+xml").header("Cache-Control", cacheControl));
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_dir = std::make_unique<QTemporaryDir>();
        // Index and cached files both live in the temporary directory, so they go away with it
        // after the test.
        m_cache = std::make_unique<HttpMetaCache>(m_dir->filePath("metacache"));
        m_cache->addBase("feed", m_dir->filePath("feed"));
        m_app = std::make_unique<TestApplication>();
        m_app->cache = m_cache.get();
        m_checker = std::make_unique<NewsChecker>(&m_network, m_service->url("/feed.xml").toString());
    }

    void cleanup()
    {
        // Users go before what they use: the application object holds a plain pointer to the
        // cache, and the cache keeps its files in the temporary directory.
        m_checker.reset();
        m_app.reset();
        m_cache.reset();
        m_dir.reset();
        m_service.reset();
    }

    void readsTheEntriesOfTheFeed()
    {
        serveFeed(atomFeed);
        QVERIFY(reload());
        const auto entries = m_checker->getNewsEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0]->title, QStringLiteral("First"));
        QCOMPARE(entries[0]->content, QStringLiteral("Hello"));
        QCOMPARE(entries[0]->link, QStringLiteral("https://news.example.invalid/1"));
        QCOMPARE(entries[1]->title, QStringLiteral("Untitled"));
        QCOMPARE(entries[1]->content, QStringLiteral("No content."));
        QCOMPARE(entries[2]->title, QStringLiteral("Later title"));
        QCOMPARE(entries[2]->link, QString());
        QVERIFY(m_checker->getLastLoadErrorMsg().isEmpty());
        QVERIFY(!m_checker->isLoadingNews());
    }

    // Only the feed's own entries are entries, and only an entry's own children are its parts:
    // what nests deeper is read as content, however much of it there is.
    void readsOnlyDirectChildren_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("titles");
        // Builds 60 entries, each inside the one before, titled 0 to 59. Only the outermost is a
        // direct child of feed, so "0" is the single title expected. The depth stays below the
        // limit of 64: feed, 60 entries and a title make 62.
        QByteArray nested;
        for (int i = 0; i < 60; ++i)
            nested += "<entry><title>" + QByteArray::number(i) + "</title>";
        nested += QByteArray("</entry>").repeated(60);
        QTest::newRow("entries nested in entries") << "<feed>" + nested + "</feed>" << QStringList{"0"};
        // The inner title comes first in the document, so a reader that took the first title at
        // whatever depth would report "inner" here.
        QTest::newRow("an entry in another's content")
            << QByteArray("<feed><entry><content><entry><title>inner</title></entry></content><title>outer</title></entry>"
                          "<entry><title>second</title></entry></feed>")
            << QStringList{"outer", "second"};
        QTest::newRow("entries below another element") << QByteArray("<feed><x><entry><title>t</title></entry></x></feed>")
                                                       << QStringList{};
        // The deepest nesting still accepted: feed, entry and 62 divs make 64 levels.
        QTest::newRow("nested 64 levels")
            << "<feed><entry><title>deep</title>" + QByteArray("<div>").repeated(62) + QByteArray("</div>").repeated(62) +
                   "</entry></feed>"
            << QStringList{"deep"};
    }
    void readsOnlyDirectChildren()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, titles);
        serveFeed(body);
        QVERIFY(reload());
        QStringList read;
        for (const auto &entry : m_checker->getNewsEntries())
            read.append(entry->title);
        QCOMPARE(read, titles);
    }

    void anRssFeedHasNoEntries()
    {
        // Well-formed XML without a feed root counts as a successful load with zero entries, not
        // as a failure.
        serveFeed("<rss><channel><item><title>x</title></item></channel></rss>");
        QVERIFY(reload());
        QVERIFY(m_checker->getNewsEntries().isEmpty());
    }

    void keepsTheEntriesWhenLoadingFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // This body arrives with status 200 and breaks off with its elements open, so the parser
        // reports the error, not the download.
        QTest::newRow("not xml") << 200 << QByteArray("<feed><entry>") << "Error parsing RSS feed XML.";
        QTest::newRow("server error") << 500 << QByteArray("down") << "Failed to load news RSS feed:\n";
        // The padding alone is 4 MiB, and the two tags add 13 bytes, which puts the body just over
        // the limit. The expected text stops before the port, which differs between runs.
        QTest::newRow("larger than 4 MiB")
            << 200 << "<feed>" + QByteArray(4 * 1024 * 1024, ' ') + "</feed>"
            << "Failed to load news RSS feed:\nThe news feed http://127.0.0.1:";
        // One level past the accepted case: feed, entry and 63 divs make 65.
        QTest::newRow("nested 65 levels")
            << 200 << "<feed><entry>" + QByteArray("<div>").repeated(63) + QByteArray("</div>").repeated(63) + "</entry></feed>"
            << "Failed to load news RSS feed:\nThe news feed http://127.0.0.1:";
        QTest::newRow("nested deeper than 64 levels")
            << 200 << "<feed><entry>" + QByteArray("<div>").repeated(64) + QByteArray("</div>").repeated(64) + "</entry></feed>"
            << "Failed to load news RSS feed:\nThe news feed http://127.0.0.1:";
    }

    void keepsTheEntriesWhenLoadingFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        serveFeed(atomFeed);
        QVERIFY(reload());
        // Replaces the good reply under the same path. The first feed was served with max-age=0,
        // so this reload does reach the server.
        m_service->route("GET", "/feed.xml", FakeReply::text(body, status).header("Cache-Control", "max-age=0"));
        QVERIFY(!reload());
        QVERIFY2(m_checker->getLastLoadErrorMsg().startsWith(error), qPrintable(m_checker->getLastLoadErrorMsg()));
        QCOMPARE(m_checker->getNewsEntries().size(), 3);

        // A later good load must also clear the error text left by the failed one.
        serveFeed(atomFeed);
        QVERIFY(reload());
        QVERIFY(m_checker->getLastLoadErrorMsg().isEmpty());
    }

    void failsWhenTheFeedFileCannotBeRead()
    {
        serveFeed(atomFeed, "max-age=3600");
        QVERIFY(reload());
        // The removal has to fall between the start of the reload and the next turn of the event
        // loop, which the QTRY wait below provides. The request count of 1 shows that the lost
        // file did not cause a second download.
        QSignalSpy failed(m_checker.get(), &NewsChecker::newsLoadingFailed);
        m_checker->reloadNews();
        // The fresh entry makes the fetch a cache hit; its file vanishes before it is read.
        QVERIFY(QFile::remove(m_cache->getEntry("feed", "feed.xml")->getFullPath()));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QCOMPARE(m_checker->getNewsEntries().size(), 3);
        QCOMPARE(m_service->requestCount(), 1);
    }

    void aFreshFeedIsNotDownloadedAgain()
    {
        serveFeed(atomFeed, "max-age=3600");
        // Both reloads report success, yet there is one request, and 3 entries rather than 6: a
        // load replaces the list instead of adding to it.
        QVERIFY(reload());
        QVERIFY(reload());
        QCOMPARE(m_service->requestCount(), 1);
        QCOMPARE(m_checker->getNewsEntries().size(), 3);
    }

    void ignoresAReloadWhileLoading()
    {
        // The delay of 300 ms keeps the first load under way while the second call is made, so
        // that call must neither send a request nor signal.
        FakeReply slow = FakeReply::text(atomFeed);
        slow.delayMs = 300;
        m_service->route("GET", "/feed.xml", slow);
        QSignalSpy loaded(m_checker.get(), &NewsChecker::newsLoaded);
        m_checker->reloadNews();
        QVERIFY(m_checker->isLoadingNews());
        m_checker->reloadNews();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 20000);
        QCOMPARE(m_service->requestCount(), 1);
    }
};

QTEST_GUILESS_MAIN(NewsCheckerTest)
#include "tst_NewsChecker.moc"
