/*
 * Drives HttpMetaCache against real files in a temporary folder that is created anew for each test
 * run. A typical test builds a cache with one registered base, "libraries", uses store() to write
 * a file and record matching metadata, changes one thing, and then asks the cache again. Results
 * are checked on the returned entry and, where persistence matters, by parsing the JSON index from
 * disk. Entries are shared pointers into the cache, so a test can alter a stored entry in place.
 */
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "net/HttpMetaCache.h"

namespace {

// Creates missing parent folders first, since QFile does not. WriteOnly truncates, so an existing
// file is replaced. A failed QVERIFY marks the running test as failed but returns only from this
// helper.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QString md5Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Milliseconds since the epoch, the form in which lastChangedTimestamp is kept, so the two can be
// compared directly.
qint64 mtimeMs(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC().toMSecsSinceEpoch();
}

}  // namespace

// The cache index: when a stored file still counts, how it is persisted, and how it copes with
// a damaged index or a path that tries to leave its folder.
class HttpMetaCacheTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    // The index sits beside the "cache" folder rather than under baseDir(), so evicting the base's
    // files leaves it alone.
    QString indexPath() const { return m_dir->filePath("metacache"); }
    QString baseDir() const { return m_dir->filePath("cache/libs"); }

    // Registers the base but does not load the index. Tests that read an existing index call
    // Load() afterwards, when "libraries" is already known.
    std::unique_ptr<HttpMetaCache> makeCache()
    {
        auto cache = std::make_unique<HttpMetaCache>(indexPath());
        cache->addBase("libraries", baseDir());
        return cache;
    }

    // Stores a downloaded-looking entry for a file with the given content.
    MetaEntry::Ptr store(HttpMetaCache &cache, const QString &path, const QByteArray &data, qint64 maxAge = 3600)
    {
        auto entry = cache.resolveEntry("libraries", path);
        // The file has to exist before its modification time is read below, and the checksum must
        // come from the same bytes, or the entry would not match its file.
        writeFile(entry->getFullPath(), data);
        entry->md5sum = md5Hex(data);
        entry->etag = "\"v1\"";
        entry->lastChangedTimestamp = mtimeMs(entry->getFullPath());
        entry->maxAge = maxAge;
        // updateEntry() refuses entries still marked stale, and a newly resolved path starts out
        // stale.
        entry->stale = false;
        cache.updateEntry(entry);
        return entry;
    }

    // A file that cannot be opened or parsed yields an empty object, whose "entries" then counts
    // as 0.
    QJsonObject readIndex() const
    {
        QFile file(indexPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    // Qt Test calls init() and cleanup() around every test function and every data row. Caches are
    // locals of the tests, so their saving destructors have run before the folder is removed here.
    void cleanup() { m_dir.reset(); }

    void resolvesAStoredFileWhileItIsFresh()
    {
        auto cache = makeCache();
        auto stored = store(*cache, "org/lib/1.0/lib.jar", "jar");
        auto resolved = cache->resolveEntry("libraries", "org/lib/1.0/lib.jar");
        // Compares pointers: a fresh hit hands back the stored object itself, not an equal copy.
        QCOMPARE(resolved.get(), stored.get());
        QVERIFY(!resolved->stale);
        QCOMPARE(resolved->getFullPath(), QDir::cleanPath(baseDir() + "/org/lib/1.0/lib.jar"));
    }

    void turnsStale_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("file deleted") << "delete";
        QTest::newRow("content changed") << "rewrite";
        QTest::newRow("other etag expected") << "etag";
        QTest::newRow("expired") << "expire";
    }

    void turnsStale()
    {
        QFETCH(QString, change);
        auto cache = makeCache();
        // Only the "expire" row gets a maximum age of 0; the others keep 3600, so age cannot be
        // what makes them stale.
        auto stored = store(*cache, "a.jar", "original", change == "expire" ? 0 : 3600);
        QString etag;
        if (change == "delete") {
            QFile::remove(stored->getFullPath());
        } else if (change == "rewrite") {
            // "original" and "tampered" are both 8 bytes long, so the file size gives no hint of
            // the change.
            writeFile(stored->getFullPath(), "tampered");
            QFile file(stored->getFullPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Moves the time 100 seconds back so it surely differs from the recorded one, even if
            // both writes fell in the same millisecond. ReadWrite opens the file without
            // truncating it, which keeps the new content.
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-100), QFileDevice::FileModificationTime);
        } else if (change == "etag") {
            etag = "\"v2\"";
        }
        auto resolved = cache->resolveEntry("libraries", "a.jar", etag);
        QVERIFY(resolved->stale);
        QVERIFY(resolved.get() != stored.get());
        // The dropped entry is gone from the index as well.
        QVERIFY(!cache->getEntry("libraries", "a.jar"));
        cache->SaveNow();
        QCOMPARE(readIndex().value("entries").toArray().size(), 0);
    }

    void sameContentWithANewTimeStaysUsable()
    {
        auto cache = makeCache();
        auto stored = store(*cache, "b.jar", "unchanged");
        {
            // The inner block closes the file before the cache looks at it. Only the time changes,
            // so the checksum still matches; the entry survives and takes over the new timestamp,
            // as the last check shows.
            QFile file(stored->getFullPath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-5), QFileDevice::FileModificationTime));
        }
        auto resolved = cache->resolveEntry("libraries", "b.jar");
        QCOMPARE(resolved.get(), stored.get());
        QCOMPARE(resolved->lastChangedTimestamp, mtimeMs(stored->getFullPath()));
    }

    void eternalEntriesIgnoreAge()
    {
        auto cache = makeCache();
        auto stored = store(*cache, "e.jar", "forever", 0);
        // Set after store(), yet it takes effect because the cache holds this same object. With a
        // maximum age of 0 the entry would otherwise count as expired. The flag lifts only the age
        // limit: once the file is deleted, the entry is stale again.
        stored->eternal = true;
        QVERIFY(!cache->resolveEntry("libraries", "e.jar")->stale);
        QFile::remove(stored->getFullPath());
        QVERIFY(cache->resolveEntry("libraries", "e.jar")->stale);
    }

    void sanitisesAndConfinesPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("storedAs");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "x/y.json" << "x/y.json" << true;
        // Each invalid character becomes a dash, while refused paths further down keep their text
        // unchanged.
        QTest::newRow("invalid characters") << "a?b*c.json" << "a-b-c.json" << true;
        QTest::newRow("dot folder") << "./x/y.json" << "./x/y.json" << true;
        QTest::newRow("parent") << "../outside.json" << "../outside.json" << false;
        // Enters x, steps back to the base, then climbs one level above it, so looking only at the
        // start of the path would not catch it.
        QTest::newRow("parent in the middle") << "x/../../outside.json" << "x/../../outside.json" << false;
        QTest::newRow("backslash parent") << "x\\..\\..\\outside.json" << "x\\..\\..\\outside.json" << false;
        QTest::newRow("absolute") << "/etc/passwd" << "/etc/passwd" << false;
        QTest::newRow("empty") << "" << "" << false;
    }

    void sanitisesAndConfinesPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, storedAs);
        QFETCH(bool, accepted);
        auto cache = makeCache();
        auto entry = cache->resolveEntry("libraries", path);
        QVERIFY(entry->stale);
        QCOMPARE(entry->path, storedAs);
        QCOMPARE(HttpMetaCache::isConfinedPath(entry->path), accepted);
        // Clearing the flag leaves the path as the only ground for refusal. No file is written
        // here, so the accepted rows also show that updateEntry() does not need one.
        entry->stale = false;
        QCOMPARE(cache->updateEntry(entry), accepted);
    }

    void refusesUnknownBasesAndStaleEntries()
    {
        auto cache = makeCache();
        auto unknown = cache->resolveEntry("nowhere", "f.json");
        QVERIFY(unknown->stale);
        QVERIFY(unknown->basePath.isEmpty());
        // An unknown base still yields an entry rather than null, but with an empty basePath.
        // Marking it fresh makes the missing base the reason for the refusal.
        unknown->stale = false;
        QVERIFY(!cache->updateEntry(unknown));

        auto stale = cache->staleEntry("libraries", "g.json");
        QVERIFY(!cache->updateEntry(stale));
    }

    void savesAndLoadsTheIndex()
    {
        {
            auto cache = makeCache();
            auto fresh = store(*cache, "keep.jar", "kept");
            // Changed after updateEntry(), and still saved, since the index is written from the
            // shared object. Of the three stored entries one is evicted, leaving 2 in the file.
            fresh->remoteChangedTimestamp = "Wed, 21 Oct 2015 07:28:00 GMT";
            auto eternal = store(*cache, "forever.jar", "eternal");
            eternal->eternal = true;
            auto evicted = store(*cache, "gone.jar", "evicted");
            QVERIFY(cache->evictEntry(evicted));
        }  // the destructor saves

        const QJsonObject root = readIndex();
        QCOMPARE(root.value("version").toString(), QStringLiteral("1"));
        QCOMPARE(root.value("entries").toArray().size(), 2);

        auto cache = makeCache();
        cache->Load();
        auto keep = cache->getEntry("libraries", "keep.jar");
        QVERIFY(keep);
        QCOMPARE(keep->md5sum, md5Hex("kept"));
        QCOMPARE(keep->etag, QStringLiteral("\"v1\""));
        QCOMPARE(keep->remoteChangedTimestamp, QStringLiteral("Wed, 21 Oct 2015 07:28:00 GMT"));
        QCOMPARE(keep->maxAge, 3600);
        QVERIFY(cache->getEntry("libraries", "forever.jar")->eternal);
        QVERIFY(!cache->getEntry("libraries", "gone.jar"));
        // Files from the first cache are still on disk, so the reloaded timestamp, checksum and
        // age must together satisfy the freshness check.
        QVERIFY(!cache->resolveEntry("libraries", "keep.jar")->stale);
    }

    void dropsABadIndexWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::newRow("not json") << QByteArray("{\"version\": \"1\", \"entries\": [");
        // The explicit length is needed because the first byte is NUL, which would otherwise end
        // the string at once.
        QTest::newRow("binary garbage") << QByteArray("\x00\x01\x02\xff", 4);
        QTest::newRow("root is an array") << QByteArray("[]");
        // The entry itself is well formed, so only the version's type, number instead of string,
        // can cause the rejection.
        QTest::newRow("numeric version") << QByteArray(R"({"version": 1, "entries": [{"base": "libraries", "path": "a.jar"}]})");
        QTest::newRow("entries not an array") << QByteArray(R"({"version": "1", "entries": {"base": "libraries"}})");
        QTest::newRow("entries of wrong types") << QByteArray(R"({"version": "1", "entries": [1, "x", null, {"base": 5}]})");
        QTest::newRow("escaping path") << QByteArray(R"({"version": "1", "entries": [{"base": "libraries", "path": "../../x"}]})");
        QTest::newRow("unknown base") << QByteArray(R"({"version": "1", "entries": [{"base": "other", "path": "a.jar"}]})");
    }

    void dropsABadIndexWithoutHarm()
    {
        QFETCH(QByteArray, index);
        writeFile(indexPath(), index);
        auto cache = makeCache();
        cache->Load();
        QVERIFY(!cache->getEntry("libraries", "a.jar"));
        QVERIFY(!cache->getEntry("libraries", "../../x"));
        // The next save replaces the bad file with what is in memory.
        store(*cache, "new.jar", "n");
        cache->SaveNow();
        // Exactly 1 means just new.jar was written; a leftover from the bad index, such as the
        // entry under "other", would raise the count.
        QCOMPARE(readIndex().value("entries").toArray().size(), 1);
    }

    // Both records share base and path, so the second wins. Its max_age of 20.9 is cut to 20, not
    // rounded to 21. d.jar never exists on disk, which shows that getEntry() looks up the record
    // without checking the file.
    void laterDuplicatesReplaceEarlierOnes()
    {
        writeFile(indexPath(), R"({"version": "1", "entries": [
            {"base": "libraries", "path": "d.jar", "etag": "first", "max_age": 10},
            {"base": "libraries", "path": "d.jar", "etag": "second", "max_age": 20.9}]})");
        auto cache = makeCache();
        cache->Load();
        auto entry = cache->getEntry("libraries", "d.jar");
        QVERIFY(entry);
        QCOMPARE(entry->etag, QStringLiteral("second"));
        QCOMPARE(entry->maxAge, 20);
    }

    void evictAllEmptiesTheFolders()
    {
        auto cache = makeCache();
        store(*cache, "one.jar", "1");
        store(*cache, "sub/two.jar", "2");
        QVERIFY(cache->evictAll());
        QVERIFY(QDir(baseDir()).exists());
        // Counts folders and hidden files too, so a leftover "sub" would fail the check even with
        // two.jar gone. The base folder itself must remain.
        QVERIFY(QDir(baseDir()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(!cache->getEntry("libraries", "one.jar"));

        // With no base registered there is nothing to remove, and that still counts as success.
        HttpMetaCache empty(indexPath());
        QVERIFY(empty.evictAll());
    }

    void nullIndexPathKeepsEverythingInMemory()
    {
        // With a null path, Load() and SaveNow() must do no harm, and storing entries still works;
        // only the index file is absent.
        HttpMetaCache cache{ QString() };
        cache.addBase("libraries", baseDir());
        cache.Load();
        store(cache, "m.jar", "m");
        cache.SaveNow();
        QVERIFY(!QFile::exists(indexPath()));
    }
};

// Supplies main() with a QCoreApplication, as no GUI is needed. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(HttpMetaCacheTest)
#include "tst_HttpMetaCache.moc"
