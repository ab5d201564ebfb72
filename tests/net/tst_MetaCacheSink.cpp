/*
 * Drives cached downloads against a local server and compares three things after each run: the
 * file on disk, the fields of the MetaEntry, and the requests that arrived. entry() resolves the
 * cache entry for a path and cached() builds a download that updates that same entry, so a test
 * can keep the pointer and look at it afterwards. Resolving again tells whether the cache regards
 * the copy as fresh or stale. init() builds the server, folder, cache and application in that
 * order, and cleanup() takes them down in reverse.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include "NetTestSupport.h"
#include "net/ChecksumValidator.h"
#include "net/Download.h"
#include "net/HttpMetaCache.h"
#include "support/FakeWebService.h"

using Net::Download;

namespace {

// The marker text keeps a file that cannot be opened apart from one that is empty; one test
// expects an empty file and would otherwise pass without any file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The C locale keeps day and month names in English on every machine. GMT is quoted and so copied
// literally, not computed, which is why the caller must pass a time in UTC.
QByteArray httpDate(const QDateTime &utc)
{
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

}  // namespace

// Cached downloads end to end: the first fetch fills the entry from the caching headers, a
// fresh entry is a hit without traffic, a stale one is revalidated, and a bad download leaves
// neither a file nor an entry behind.
class MetaCacheSinkTest : public QObject {
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HttpMetaCache> m_cache;
    // Holds a plain pointer to m_cache, set in init(), so it has to be destroyed before the cache.
    std::unique_ptr<TestApplication> m_app;

    MetaEntry::Ptr entry(const QString &path = "feed.xml") { return m_cache->resolveEntry("feed", path); }

    // Takes the entry by value and moves it on; the caller's own pointer still refers to the same
    // entry and sees what the download writes. Nothing is sent until the returned download is run.
    Download::Ptr cached(const QString &urlPath, MetaEntry::Ptr metaEntry, Net::NetRequest::Options options = {})
    {
        auto download = Download::makeCached(m_service->url(urlPath), std::move(metaEntry), options);
        download->setNetwork(&m_network);
        return download;
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_dir = std::make_unique<QTemporaryDir>();
        m_cache = std::make_unique<HttpMetaCache>(m_dir->filePath("metacache"));
        m_cache->addBase("feed", m_dir->filePath("cache/feed"));
        m_app = std::make_unique<TestApplication>();
        m_app->cache = m_cache.get();
    }

    void cleanup()
    {
        // The application goes first because it points at the cache, and the folder goes after the
        // cache whose files lie in it.
        m_app.reset();
        m_cache.reset();
        m_dir.reset();
        m_service.reset();
    }

    void firstFetchFillsTheEntryThenHits()
    {
        m_service->route("GET", "/feed.xml", FakeReply::text("<feed/>")
                                                 .header("ETag", "\"abc\"")
                                                 .header("Last-Modified", "Wed, 21 Oct 2015 07:28:00 GMT")
                                                 .header("Cache-Control", "public, max-age=600")
                                                 .header("Age", "20"));
        auto first = entry();
        QVERIFY(first->stale);
        auto download = cached("/feed.xml", first);
        QVERIFY(runToEnd(download.get()));
        QVERIFY2(download->wasSuccessful(), qPrintable(download->failReason()));
        // Nothing is stored yet, so there is no validator to send. A header that was not sent
        // reads as empty.
        QVERIFY(m_service->requests().first().header("If-None-Match").isEmpty());

        QCOMPARE(readFile(first->getFullPath()), QByteArray("<feed/>"));
        QVERIFY(!first->stale);
        QCOMPARE(first->etag, QStringLiteral("\"abc\""));
        QCOMPARE(first->remoteChangedTimestamp, QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"));
        // The lifetime and the age are kept as two separate numbers, 600 and 20; the age is not
        // subtracted from maxAge.
        QCOMPARE(first->maxAge, 600);
        QCOMPARE(first->currentAge, 20);
        QCOMPARE(first->md5sum, QString::fromLatin1(QCryptographicHash::hash("<feed/>", QCryptographicHash::Md5).toHex()));
        QCOMPARE(m_cache->getEntry("feed", "feed.xml").get(), first.get());

        auto second = entry();
        // Resolving a fresh path gives back the very same object, not a copy with equal fields.
        QCOMPARE(second.get(), first.get());
        auto hit = cached("/feed.xml", second);
        QVERIFY(runToEnd(hit.get()));
        QVERIFY(hit->wasSuccessful());
        // Still the one request of the first fetch: the second download succeeded without reaching
        // the server.
        QCOMPARE(m_service->requestCount(), 1);
    }

    // An empty value means that the server leaves the header out, so the rows cover both
    // validators and each one alone.
    void revalidatesAStaleCopy_data()
    {
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("lastModified");
        QTest::newRow("etag and date") << QByteArray("\"v1\"") << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT");
        QTest::newRow("etag only") << QByteArray("\"v1\"") << QByteArray();
        QTest::newRow("date only") << QByteArray() << QByteArray("Wed, 21 Oct 2015 07:28:00 GMT");
    }

    void revalidatesAStaleCopy()
    {
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, lastModified);
        FakeReply full = FakeReply::text("<feed>one</feed>");
        if (!etag.isEmpty())
            full.header("ETag", etag);
        if (!lastModified.isEmpty())
            full.header("Last-Modified", lastModified);
        m_service->route("GET", "/feed.xml", full);
        auto first = entry();
        // The download returned by cached() is a temporary that lives until the end of the whole
        // expression, so it outlasts runToEnd().
        QVERIFY(runToEnd(cached("/feed.xml", first).get()));
        const QString md5 = first->md5sum;

        // The server now says "not modified" and repeats no validator.
        m_service->route("GET", "/feed.xml", FakeReply::statusOnly(304).header("Cache-Control", "max-age=60"));
        // Marked by hand because a reply without caching headers is held fresh for a week, and the
        // second download would then be a hit with no request to look at.
        first->stale = true;
        auto revalidate = cached("/feed.xml", first);
        QVERIFY(runToEnd(revalidate.get()));
        QVERIFY2(revalidate->wasSuccessful(), qPrintable(revalidate->failReason()));

        const RecordedRequest sent = m_service->requests().last();
        // This also covers the absent validator: in the "date only" row etag is empty, and so must
        // the sent header be.
        QCOMPARE(sent.header("If-None-Match"), etag);
        QCOMPARE(sent.header("If-Modified-Since"), lastModified);
        // A 304 carries no content, so the file and its sum must stay as the first fetch left
        // them. The validators stay too, as the reply repeats none, while the lifetime is taken
        // from the new reply.
        QCOMPARE(readFile(first->getFullPath()), QByteArray("<feed>one</feed>"));
        QCOMPARE(first->md5sum, md5);
        QCOMPARE(first->etag, QString::fromLatin1(etag));
        QCOMPARE(first->remoteChangedTimestamp, QString::fromLatin1(lastModified));
        QCOMPARE(first->maxAge, 60);
        QVERIFY(!first->stale);
        QVERIFY(!entry()->stale);
    }

    void aNewVersionReplacesTheCopyAndItsSum()
    {
        m_service->route("GET", "/feed.xml", FakeReply::text("old").header("ETag", "\"1\""));
        auto e = entry();
        QVERIFY(runToEnd(cached("/feed.xml", e).get()));
        // The new body is empty on purpose: a download that treated no data as no change would
        // leave "old" on disk.
        m_service->route("GET", "/feed.xml", FakeReply::text("").header("ETag", "\"2\""));
        e->stale = true;
        QVERIFY(runToEnd(cached("/feed.xml", e).get()));
        QCOMPARE(readFile(e->getFullPath()), QByteArray());
        // The recorded sum is that of the empty file now on disk.
        QCOMPARE(e->md5sum, QString::fromLatin1(QCryptographicHash::hash("", QCryptographicHash::Md5).toHex()));
        QCOMPARE(e->etag, QStringLiteral("\"2\""));
        QVERIFY(!m_cache->resolveEntry("feed", "feed.xml")->stale);
    }

    // Expiry dates are made when the row runs, not when the table is built, so a slow machine
    // does not age them before the request.
    void lifetimeFollowsTheHeaders_data()
    {
        // Values starting with "http:" or "asctime:" hold an offset in seconds that the test turns
        // into a date in that format; "http:-3600" is an hour ago. The last row sends a header
        // without meaning for caching and so shows the default lifetime of 604800 seconds, which
        // is seven days.
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("maxAge");
        QTest::addColumn<bool>("usableRightAfter");
        QTest::newRow("no-cache") << QByteArray("Cache-Control") << QByteArray("no-cache") << qint64(0) << false;
        QTest::newRow("expires in an hour") << QByteArray("Expires") << QByteArray("http:3600") << qint64(3600) << true;
        QTest::newRow("expired") << QByteArray("Expires") << QByteArray("http:-3600") << qint64(-3600) << false;
        QTest::newRow("asctime") << QByteArray("Expires") << QByteArray("asctime:7200") << qint64(7200) << true;
        QTest::newRow("none") << QByteArray("X-Nothing") << QByteArray("1") << qint64(604800) << true;
    }

    void lifetimeFollowsTheHeaders()
    {
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        QFETCH(qint64, maxAge);
        QFETCH(bool, usableRightAfter);
        // The prefix is cut off before the number is read: 5 characters for "http:", 8 for
        // "asctime:". Other values go out unchanged.
        if (value.startsWith("http:"))
            value = httpDate(QDateTime::currentDateTimeUtc().addSecs(value.mid(5).toLongLong()));
        else if (value.startsWith("asctime:"))
            value = QLocale::c().toString(QDateTime::currentDateTimeUtc().addSecs(value.mid(8).toLongLong()), "ddd MMM d HH:mm:ss yyyy").toLatin1();
        m_service->route("GET", "/feed.xml", FakeReply::text("x").header(header, value));
        auto e = entry();
        QVERIFY(runToEnd(cached("/feed.xml", e).get()));
        // A lifetime taken from Expires is measured against the clock while the test runs, and the
        // date has whole seconds, so 3598 to 3602 pass for an hour.
        QVERIFY(qAbs(e->maxAge - maxAge) <= 2);
        QCOMPARE(!m_cache->resolveEntry("feed", "feed.xml")->stale, usableRightAfter);
    }

    // The max-age of 0 would make an ordinary entry stale at once. The option has to outweigh it,
    // yet the Age header must still be stored.
    void eternalEntriesStillRecordTheirAge()
    {
        m_service->route("GET", "/feed.xml", FakeReply::text("x").header("Age", "42").header("Cache-Control", "max-age=0"));
        auto e = entry();
        QVERIFY(runToEnd(cached("/feed.xml", e, Net::NetRequest::Option::EternalCacheEntry).get()));
        QVERIFY(e->eternal);
        QCOMPARE(e->currentAge, 42);
        QVERIFY(!m_cache->resolveEntry("feed", "feed.xml")->stale);
    }

    void aBadDownloadLeavesNothingBehind()
    {
        m_service->route("GET", "/feed.xml", FakeReply::text("tampered").header("ETag", "\"x\""));
        auto e = entry();
        auto download = cached("/feed.xml", e);
        // 64 hex digits are the right length for SHA-256, so the download fails because the sum
        // differs and not because it is malformed.
        download->addValidator(new Net::ChecksumValidator(QCryptographicHash::Sha256, QString(64, QLatin1Char('a'))));
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        QVERIFY(!QFile::exists(e->getFullPath()));
        QVERIFY(e->stale);
        // The test's own pointer keeps the entry object alive and marked stale, while the cache no
        // longer lists it.
        QVERIFY(!m_cache->getEntry("feed", "feed.xml"));
    }

    void refusesToWriteOutsideTheBase()
    {
        m_service->route("GET", "/evil", FakeReply::text("owned"));
        auto e = entry("../../escaped.txt");
        auto download = cached("/evil", e);
        QVERIFY(runToEnd(download.get()));
        QVERIFY(!download->wasSuccessful());
        // The path is refused before any request goes out, not after the content has arrived.
        QCOMPARE(m_service->requestCount(), 0);
        QVERIFY(!QFile::exists(m_dir->filePath("escaped.txt")));
        QVERIFY(!QFile::exists(QDir(m_dir->path()).absoluteFilePath("../escaped.txt")));
    }
};

QTEST_GUILESS_MAIN(MetaCacheSinkTest)
#include "tst_MetaCacheSink.moc"
