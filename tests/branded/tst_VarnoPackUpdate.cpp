/*
 * Tests a pack updater from manifest to finished game folder. A manifest maps relative paths to
 * digests; prepareCache readies a cache folder, download fetches the missing objects into it by
 * digest, and apply puts them in place and records the revision. Tests run these steps in that
 * order, one by one or through update, against a fake site and a game folder that init renews. The
 * revision file tells the outcome: "5" means revision 5 is complete, "-5" means an apply towards
 * it began but did not end. The same executable also plays the launcher that the kill test
 * interrupts, and main picks the role from an environment variable.
 */
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "BrandedTestSupport.h"

using VarnoPackUpdate::Manifest;

namespace {

// If this variable is set, main runs the child instead of the tests. Its value is the game folder
// and the manifest path, joined by a line feed.
const char ChildVariable[] = "TH_PACK_UPDATE_CHILD";

// The lower-case digest text is both the last part of an object's URL and its file name in the
// cache, so host and cache checks share this helper.
QString hex(const QByteArray &data)
{
    return QString::fromLatin1(sha256(data).toHex());
}

// A file that cannot be opened gives a marker text, so a missing file never compares equal to an
// expected empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates missing parent folders and replaces old content. A failed QVERIFY leaves only this
// helper: the test is recorded as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Writes the manifest in the form that parseManifest reads back in the child process. Digests go
// in as hexadecimal because JSON has no type for raw bytes.
QByteArray manifestJson(const Manifest &manifest)
{
    QJsonObject files;
    for (auto it = manifest.files.begin(); it != manifest.files.end(); ++it)
        files.insert(it.key(), QString::fromLatin1(it.value().toHex()));
    const QJsonObject game{{QStringLiteral("revision"), manifest.revision},
                           {QStringLiteral("files"), files},
                           {QStringLiteral("remove"), QJsonArray::fromStringList(manifest.remove)}};
    return QJsonDocument(QJsonObject{{QStringLiteral("schema"), 1}, {QStringLiteral("game"), game}}).toJson();
}

// The pack objects of the fake site, served by digest; one digest can be made to misbehave.
struct ObjectHost {
    FakeSite site;
    // Bound to a member of site, so site has to stay declared before it.
    FakeWebService &service = site.service;
    QHash<QString, QByteArray> objects;  // digest -> body served
    // Replies by digest that win over objects; clearing them brings the real bodies back.
    QHash<QString, FakeReply> overrides;

    bool start()
    {
        // The handler looks into both tables at each request, so tests may fill or change them
        // after start. It captures this, so the host must stay at one address while the site is
        // serving.
        service.route("GET", QStringLiteral("/updates/objects/*"), [this](const RecordedRequest &request) {
            // Takes the part after the last slash: "/updates/objects/ab12" gives "ab12".
            const QString digest = request.path.section(QLatin1Char('/'), -1);
            if (overrides.contains(digest))
                return overrides.value(digest);
            if (!objects.contains(digest))
                return FakeReply::statusOnly(404);
            return FakeReply::text(objects.value(digest), 200, "application/octet-stream");
        });
        return site.isListening();
    }
    void add(const QByteArray &body) { objects.insert(hex(body), body); }
    // Counts the requests recorded for this object's path, including those answered by an
    // override.
    int fetches(const QByteArray &body) const
    {
        return service.requests("GET", QStringLiteral("/updates/objects/") + hex(body)).size();
    }
};

// Runs the download job to its end; true when it succeeded.
bool runJob(const NetJob::Ptr &job)
{
    // The spy must exist before start, because a job may finish inside start, and a signal emitted
    // then would otherwise be missed and waited for in vain.
    QSignalSpy finished(job.get(), &Task::finished);
    job->start();
    // A job that has not finished after 30 seconds counts as failed.
    if (finished.isEmpty() && !finished.wait(30000))
        return false;
    return job->wasSuccessful();
}

// What the killed launcher was doing: prepare the cache and download into it, forever if the
// site does not answer. Started by the interruption test as a separate process.
int runChild()
{
    // Splits "folder, line feed, manifest path" into arguments 0 and 1. A missing part reads as an
    // empty string instead of going out of range.
    const QStringList args = qEnvironmentVariable(ChildVariable).split(QLatin1Char('\n'));
    const auto manifest = VarnoPackUpdate::parseManifest(readFile(args.value(1)));
    // The exit codes tell the failures apart: 2 for a manifest that does not parse, 3 for a
    // refused download, 4 for a job that ended by itself.
    if (!manifest)
        return 2;
    const QString cache = VarnoPackUpdate::prepareCache(*manifest, args.value(0));
    QNetworkAccessManager network;
    auto job = VarnoPackUpdate::download(*manifest, args.value(0), cache, &network);
    if (!job)
        return 3;
    // The parent means to kill this process while the job is still open, so a job that ends, well
    // or badly, has to end the process too and so fail the parent's check that it is running.
    QObject::connect(job.get(), &Task::finished, qApp, [] { QCoreApplication::exit(4); });
    job->start();
    return QCoreApplication::exec();
}

}  // namespace

// Qt Test calls each private slot as a test, with init and cleanup around every data row. A slot
// ending in _data supplies the rows for the slot it is named after.
class VarnoPackUpdateTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_game;
    std::unique_ptr<ObjectHost> m_host;

    QString game(const QString &path) const { return m_game + QLatin1Char('/') + path; }
    QString cacheFolder() const { return game(QString::fromLatin1(VarnoPackUpdate::CacheFolderName)); }
    QString revisionFile() const { return game(QString::fromLatin1(VarnoPackUpdate::RevisionFileName)); }

    // Prepare, download and apply, as the window's update run does.
    bool update(const Manifest &manifest)
    {
        // An empty path is how prepareCache reports refusal, so nothing is downloaded after it.
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        if (cache.isEmpty())
            return false;
        auto job = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        // A null job is a refused download, unlike a job of size 0, which has nothing to fetch and
        // succeeds. Only a successful job leads on to apply.
        if (!job || !runJob(job))
            return false;
        return VarnoPackUpdate::apply(manifest, m_game, cache);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // m_dir lives as long as the test object, so a random folder name keeps files left by one
        // test out of the next.
        m_game = m_dir.path() + QStringLiteral("/game-") + QString::number(QRandomGenerator::global()->generate());
        QVERIFY(QDir().mkpath(m_game));
        // A new host for each test starts the request counts at zero and the tables empty.
        m_host = std::make_unique<ObjectHost>();
        QVERIFY(m_host->start());
    }
    void cleanup()
    {
        m_host.reset();
    }

    // The expected values follow three cases: 0 when there is no revision file, the number itself
    // when a regular file holds one, negative included, and -1 when something is there but cannot
    // be read as a number.
    void installedRevision_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("revision");
        QTest::newRow("absent") << QByteArray() << "none" << 0;
        QTest::newRow("seven") << QByteArray("7") << "file" << 7;
        QTest::newRow("interrupted seven") << QByteArray("-7") << "file" << -7;
        QTest::newRow("line end") << QByteArray("7\n") << "file" << 7;
        QTest::newRow("surrounding blanks") << QByteArray("  12 ") << "file" << 12;
        QTest::newRow("word") << QByteArray("seven") << "file" << -1;
        QTest::newRow("trailing garbage") << QByteArray("7x") << "file" << -1;
        QTest::newRow("empty") << QByteArray("") << "file" << -1;
        // Forty digits fit no built-in integer type, so the result must be -1 and not a wrapped
        // number.
        QTest::newRow("40 digits") << QByteArray(40, '1') << "file" << -1;
        QTest::newRow("folder") << QByteArray() << "folder" << -1;
        QTest::newRow("link to a good file") << QByteArray("7") << "link" << -1;
        // Qt's exists() follows links and reports a broken one as absent. This row makes sure it
        // is still told apart from "absent", which gives 0.
        QTest::newRow("broken link") << QByteArray() << "broken link" << -1;
    }
    void installedRevision()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(int, revision);
        // The kind "none" matches no branch and leaves the path empty.
        if (kind == QLatin1String("file")) {
            writeFile(revisionFile(), content);
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(revisionFile()));
        } else if (kind == QLatin1String("link")) {
            writeFile(game(QStringLiteral("elsewhere")), content);
            QVERIFY(QFile::link(game(QStringLiteral("elsewhere")), revisionFile()));
        } else if (kind == QLatin1String("broken link")) {
            QVERIFY(QFile::link(game(QStringLiteral("nothing")), revisionFile()));
        }
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), revision);
    }

    void prepareCachePrunesOnlyStaleObjects()
    {
        const QByteArray wanted("wanted object");
        Manifest manifest;
        manifest.revision = 2;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256(wanted));
        QVERIFY(QDir().mkpath(cacheFolder()));
        writeFile(cacheFolder() + QLatin1Char('/') + hex(wanted), wanted);
        // Named like a cached object, but its digest is not in the manifest, so this is the one
        // entry that must go.
        writeFile(cacheFolder() + QLatin1Char('/') + hex("stale"), "stale");
        writeFile(cacheFolder() + QStringLiteral("/notes.txt"), "mine");
        // Upper-case hexadecimal is not how objects are named, so this file counts as foreign and
        // stays. It is a separate file from the stale one only where file names are
        // case-sensitive.
        writeFile(cacheFolder() + QLatin1Char('/') + hex("stale").toUpper(), "not our name");

        QCOMPARE(VarnoPackUpdate::prepareCache(manifest, m_game), cacheFolder());
        QVERIFY(QFile::exists(cacheFolder() + QLatin1Char('/') + hex(wanted)));
        QVERIFY(!QFile::exists(cacheFolder() + QLatin1Char('/') + hex("stale")));
        QVERIFY(QFile::exists(cacheFolder() + QStringLiteral("/notes.txt")));
        QVERIFY(QFile::exists(cacheFolder() + QLatin1Char('/') + hex("stale").toUpper()));
    }

    void prepareCacheRefusesWhatIsNoFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("file") << "file";
        QTest::newRow("link to a folder") << "link";
    }
    void prepareCacheRefusesWhatIsNoFolder()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("file")) {
            writeFile(cacheFolder(), "in the way");
        } else {
            QVERIFY(QDir().mkpath(game(QStringLiteral("other"))));
            QVERIFY(QFile::link(game(QStringLiteral("other")), cacheFolder()));
        }
        // The empty manifest shows that the refusal depends on what sits at the cache path, not on
        // the files wanted.
        QCOMPARE(VarnoPackUpdate::prepareCache(Manifest{}, m_game), QString());
    }

    void downloadsEachMissingDigestOnce()
    {
        // One body for each case: shared is wanted at two paths, current is already in the game
        // folder, and damaged has a cache entry with wrong content.
        const QByteArray shared("shared body"), current("already right"), damaged("damaged in cache");
        for (const QByteArray &body : {shared, current, damaged})
            m_host->add(body);
        Manifest manifest;
        manifest.revision = 3;
        manifest.files.insert(QStringLiteral("mods/one.jar"), sha256(shared));
        manifest.files.insert(QStringLiteral("config/two.jar"), sha256(shared));
        manifest.files.insert(QStringLiteral("mods/current.jar"), sha256(current));
        manifest.files.insert(QStringLiteral("scripts/damaged.zs"), sha256(damaged));
        writeFile(game(QStringLiteral("mods/current.jar")), current);
        writeFile(game(QStringLiteral("mods/one.jar")), "outdated");
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        // Written after prepareCache, so download itself has to notice it. The name is right, so
        // only comparing the content with the digest can tell.
        writeFile(cache + QLatin1Char('/') + hex(damaged), "wrong bytes");

        auto job = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        QVERIFY(job);
        // Four paths name three digests. current needs no fetch, which leaves shared and damaged.
        QCOMPARE(job->size(), 2);
        QVERIFY(runJob(job));
        QCOMPARE(m_host->fetches(shared), 1);
        QCOMPARE(m_host->fetches(current), 0);
        QCOMPARE(m_host->fetches(damaged), 1);
        QCOMPARE(readFile(cache + QLatin1Char('/') + hex(damaged)), damaged);
        QCOMPARE(readFile(cache + QLatin1Char('/') + hex(shared)), shared);

        // A cache that already holds everything needs no traffic.
        auto again = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        QVERIFY(again);
        QCOMPARE(again->size(), 0);
        QVERIFY(runJob(again));
    }

    void objectWithAnotherDigestIsNotKept()
    {
        const QByteArray body("the real object");
        m_host->add(body);
        // The substitute comes with status 200 under the real object's path, so nothing but its
        // digest gives it away.
        m_host->overrides.insert(hex(body), FakeReply::text("a substitute", 200));
        const Manifest manifest = manifestOf(1, {{QStringLiteral("mods/a.jar"), body}});
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        auto job = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        QVERIFY(job);
        QVERIFY(!runJob(job));
        QVERIFY(!QFile::exists(cache + QLatin1Char('/') + hex(body)));
        // Apply is called although the download failed, to show that it does not create a target
        // without its object.
        QVERIFY(!VarnoPackUpdate::apply(manifest, m_game, cache));
        QVERIFY(!QFile::exists(game(QStringLiteral("mods/a.jar"))));
    }

    // downloadRefused separates obstacles at targets and cache entries, which download meets
    // itself, from those at removals and the revision file, which only apply meets. revisionAfter
    // is "3" where apply stops before its marker and "-4" where it stops later.
    void unsafePathsStopBeforeAnyChange_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("downloadRefused");
        // A bad cache entry is only met while copying, after the marker.
        QTest::addColumn<QByteArray>("revisionAfter");
        QTest::newRow("mods is a link") << "mods link" << true << QByteArray("3");
        QTest::newRow("target is a folder") << "target folder" << true << QByteArray("3");
        QTest::newRow("target is a broken link") << "target link" << true << QByteArray("3");
        QTest::newRow("ancestor is a file") << "ancestor file" << true << QByteArray("3");
        QTest::newRow("cache entry is a folder") << "cache folder" << true << QByteArray("-4");
        QTest::newRow("cache entry is a link") << "cache link" << true << QByteArray("-4");
        QTest::newRow("removal names a folder") << "removal folder" << false << QByteArray("3");
        QTest::newRow("removal is a link") << "removal link" << false << QByteArray("3");
        QTest::newRow("revision file is a link") << "revision link" << false << QByteArray("3");
    }
    void unsafePathsStopBeforeAnyChange()
    {
        QFETCH(QString, setup);
        QFETCH(bool, downloadRefused);
        QFETCH(QByteArray, revisionAfter);
        const QByteArray body("object");
        m_host->add(body);
        Manifest manifest;
        manifest.revision = 4;
        // Two folder levels leave room to block the path at mods, at mods/sub or at the file
        // itself.
        manifest.files.insert(QStringLiteral("mods/sub/a.jar"), sha256(body));
        manifest.remove.append(QStringLiteral("config/old.cfg"));
        writeFile(revisionFile(), "3");
        // This folder lies beside the game folder and is where the links lead, so a write or
        // removal that followed a link would show up in it.
        const QString outside = m_dir.path() + QStringLiteral("/outside-") + QString::number(QRandomGenerator::global()->generate());
        QVERIFY(QDir().mkpath(outside));
        // Runs before the obstacles are planted, so that it succeeds in each row and cannot be
        // what refuses.
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        const QString object = cache + QLatin1Char('/') + hex(body);

        if (setup == QLatin1String("mods link")) {
            QVERIFY(QFile::link(outside, game(QStringLiteral("mods"))));
        } else if (setup == QLatin1String("target folder")) {
            QVERIFY(QDir().mkpath(game(QStringLiteral("mods/sub/a.jar"))));
        } else if (setup == QLatin1String("target link")) {
            QVERIFY(QDir().mkpath(game(QStringLiteral("mods/sub"))));
            // The link's target does not exist, so code that wrote through it would create a.jar
            // outside the game folder.
            QVERIFY(QFile::link(outside + QStringLiteral("/a.jar"), game(QStringLiteral("mods/sub/a.jar"))));
        } else if (setup == QLatin1String("ancestor file")) {
            writeFile(game(QStringLiteral("mods/sub")), "a file");
        } else if (setup == QLatin1String("cache folder")) {
            QVERIFY(QDir().mkpath(object));
        } else if (setup == QLatin1String("cache link")) {
            writeFile(outside + QStringLiteral("/obj"), body);
            QVERIFY(QFile::link(outside + QStringLiteral("/obj"), object));
        } else if (setup == QLatin1String("removal folder")) {
            QVERIFY(QDir().mkpath(game(QStringLiteral("config/old.cfg"))));
        } else if (setup == QLatin1String("removal link")) {
            writeFile(outside + QStringLiteral("/keep.cfg"), "keep");
            QVERIFY(QDir().mkpath(game(QStringLiteral("config"))));
            QVERIFY(QFile::link(outside + QStringLiteral("/keep.cfg"), game(QStringLiteral("config/old.cfg"))));
        } else if (setup == QLatin1String("revision link")) {
            // A link cannot be created where a file already exists, so the "3" written above has
            // to go first.
            QFile::remove(revisionFile());
            writeFile(outside + QStringLiteral("/rev"), "3");
            QVERIFY(QFile::link(outside + QStringLiteral("/rev"), revisionFile()));
        }

        auto job = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        QCOMPARE(job.get() == nullptr, downloadRefused);
        // A refused download must not have sent a single request; one that was allowed must
        // complete.
        if (job)
            QVERIFY(runJob(job));
        else
            QCOMPARE(m_host->service.requestCount(), 0);
        // The two cache rows are skipped because their obstacle sits at this very path, and
        // writing would follow the link or fail on the folder.
        if (!QFileInfo(object).isSymLink() && !QFileInfo(object).isDir())
            writeFile(object, body);  // apply must refuse on its own, with the object at hand

        QVERIFY(!VarnoPackUpdate::apply(manifest, m_game, cache));
        QCOMPARE(readFile(revisionFile()), revisionAfter);
        // In the "target folder" row the path exists as the planted folder, hence the second
        // condition. A broken link counts as not existing here.
        QVERIFY(!QFileInfo::exists(game(QStringLiteral("mods/sub/a.jar"))) || QFileInfo(game(QStringLiteral("mods/sub/a.jar"))).isDir());
        // Three rows plant one file outside and must still have just that one; the others must
        // leave the folder empty.
        QCOMPARE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 setup == QLatin1String("removal link") || setup == QLatin1String("cache link") ||
                         setup == QLatin1String("revision link") ? 1 : 0);
        if (setup == QLatin1String("removal link"))
            QCOMPARE(readFile(outside + QStringLiteral("/keep.cfg")), QByteArray("keep"));
    }

    void applyBringsTheFolderToTheRevision()
    {
        // An empty file has a digest like any other, so it too is fetched as an object and must
        // end up as a real file of size 0.
        const QByteArray jar("new jar"), cfg("option=1\n"), empty;
        for (const QByteArray &body : {jar, cfg, empty})
            m_host->add(body);
        writeFile(game(QStringLiteral("mods/old.jar")), "old");
        writeFile(game(QStringLiteral("mods/a.jar")), "previous a");
        writeFile(game(QStringLiteral("saves/world/level.dat")), "untouched");
        writeFile(revisionFile(), "4");
        Manifest manifest;
        manifest.revision = 5;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256(jar));
        manifest.files.insert(QStringLiteral("config/deep/x.cfg"), sha256(cfg));
        manifest.files.insert(QStringLiteral("config/empty.txt"), sha256(empty));
        // The second path was never there: removing something absent must not fail the update.
        manifest.remove = {QStringLiteral("mods/old.jar"), QStringLiteral("mods/never-there.jar")};

        QVERIFY(update(manifest));
        QCOMPARE(readFile(game(QStringLiteral("mods/a.jar"))), jar);
        QCOMPARE(readFile(game(QStringLiteral("config/deep/x.cfg"))), cfg);
        QVERIFY(QFileInfo(game(QStringLiteral("config/empty.txt"))).isFile());
        QCOMPARE(QFileInfo(game(QStringLiteral("config/empty.txt"))).size(), 0);
        QVERIFY(!QFile::exists(game(QStringLiteral("mods/old.jar"))));
        // The file is in neither files nor remove, so the update has to leave it alone.
        QCOMPARE(readFile(game(QStringLiteral("saves/world/level.dat"))), QByteArray("untouched"));
        QCOMPARE(readFile(revisionFile()), QByteArray("5"));
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 5);
        // The cache goes away after a successful apply; the damaged-object test below shows that a
        // failed one keeps it.
        QVERIFY(!QFileInfo::exists(cacheFolder()));
    }

    void damagedObjectDuringApplyKeepsTheTarget()
    {
        const QByteArray first("first file"), second("second file");
        m_host->add(first);
        m_host->add(second);
        writeFile(game(QStringLiteral("mods/b.jar")), "old b");
        writeFile(revisionFile(), "1");
        Manifest manifest;
        manifest.revision = 2;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256(first));
        manifest.files.insert(QStringLiteral("mods/b.jar"), sha256(second));
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        QVERIFY(runJob(VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network)));
        // The object was correct when downloaded and is spoiled afterwards, so apply has to check
        // the digest again while copying.
        writeFile(cache + QLatin1Char('/') + hex(second), "bit rot");

        QVERIFY(!VarnoPackUpdate::apply(manifest, m_game, cache));
        QCOMPARE(readFile(game(QStringLiteral("mods/a.jar"))), first);
        QCOMPARE(readFile(game(QStringLiteral("mods/b.jar"))), QByteArray("old b"));
        // The marker was written and never replaced, so revision 2 reads as -2 although a.jar is
        // already new.
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), -2);
        QVERIFY(QFile::exists(cache + QLatin1Char('/') + hex(first)));
        // Hidden files are listed too, so a temporary copy left behind by the failed replacement
        // would break the comparison.
        const QStringList leftovers = QDir(game(QStringLiteral("mods"))).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, (QStringList{QStringLiteral("a.jar"), QStringLiteral("b.jar")}));

        // The next run repairs the object and finishes.
        QVERIFY(update(manifest));
        QCOMPARE(readFile(game(QStringLiteral("mods/b.jar"))), second);
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 2);
        // The first object is not fetched again, as its file is in place; the spoiled one costs a
        // second request.
        QCOMPARE(m_host->fetches(first), 1);
        QCOMPARE(m_host->fetches(second), 2);
    }

    void filesCurrentButRevisionBehind()
    {
        const QByteArray body("current");
        writeFile(game(QStringLiteral("mods/a.jar")), body);
        writeFile(revisionFile(), "1");
        const Manifest manifest = manifestOf(2, {{QStringLiteral("mods/a.jar"), body}});
        const QString cache = VarnoPackUpdate::prepareCache(manifest, m_game);
        auto job = VarnoPackUpdate::download(manifest, m_game, cache, &m_host->site.network);
        QVERIFY(job);
        // There is nothing to fetch, yet the job is not null, so the caller still goes on to
        // apply, which moves the revision from 1 to 2.
        QCOMPARE(job->size(), 0);
        QVERIFY(VarnoPackUpdate::apply(manifest, m_game, cache));
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 2);
        QCOMPARE(m_host->service.requestCount(), 0);
    }

    void plainHttpSiteElsewhereIsRefused()
    {
        qputenv("TORVELLAHOLD_SITE_URL", "http://site.example.invalid");
        Config::reloadOverrides();
        Manifest manifest;
        manifest.revision = 1;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256("x"));
        // The job is never started, so the refusal has to come from the address itself and not
        // from a failed connection.
        QVERIFY(!VarnoPackUpdate::download(manifest, m_game, VarnoPackUpdate::prepareCache(manifest, m_game), &m_host->site.network));
    }

    // A launcher killed in the middle of the download: the second run fetches only what the
    // first one had not verified into the cache, and reaches the revision.
    void secondRunAfterAKillDuringDownload()
    {
        const QByteArray a("object a"), b("object b"), slow("object that never arrives");
        for (const QByteArray &body : {a, b, slow})
            m_host->add(body);
        FakeReply silent;
        // The request arrives but gets no answer, which holds the child's job open until it is
        // killed.
        silent.delivery = FakeReply::Delivery::Silent;
        m_host->overrides.insert(hex(slow), silent);
        Manifest manifest;
        manifest.revision = 9;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256(a));
        manifest.files.insert(QStringLiteral("mods/b.jar"), sha256(b));
        manifest.files.insert(QStringLiteral("config/slow.cfg"), sha256(slow));
        const QString manifestFile = m_dir.path() + QStringLiteral("/manifest-kill.json");
        writeFile(manifestFile, manifestJson(manifest));

        QProcess child;
        // Starting from the current environment passes on settings that this process has made with
        // qputenv.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), m_game + QLatin1Char('\n') + manifestFile);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Starts this same executable; the variable set above sends it into runChild.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const QString cache = cacheFolder();
        // Waits until both small objects are complete in the cache and the slow one has been
        // requested. Killing earlier would make the later counts depend on timing.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(cache + QLatin1Char('/') + hex(a)) == a && readFile(cache + QLatin1Char('/') + hex(b)) == b &&
                                     m_host->fetches(slow) == 1,
                                 30000);
        // Shows that the child neither gave up nor finished, so the kill really interrupts a
        // download.
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!QFile::exists(game(QStringLiteral("config/slow.cfg"))));

        // Without the override the slow object is served from objects like the others.
        m_host->overrides.clear();
        const QString prepared = VarnoPackUpdate::prepareCache(manifest, m_game);
        auto job = VarnoPackUpdate::download(manifest, m_game, prepared, &m_host->site.network);
        QVERIFY(job);
        // a and b are taken from the cache the killed process left, so only the slow object
        // remains.
        QCOMPARE(job->size(), 1);
        QVERIFY(runJob(job));
        QVERIFY(VarnoPackUpdate::apply(manifest, m_game, prepared));
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 9);
        QCOMPARE(m_host->fetches(a), 1);
        QCOMPARE(m_host->fetches(b), 1);
        // One request came from the killed child, the other from this run.
        QCOMPARE(m_host->fetches(slow), 2);
        QCOMPARE(readFile(game(QStringLiteral("config/slow.cfg"))), slow);
    }

    // Interrupted between the marker and the end: the folder holds "-N", some files are new
    // and the cache is complete. The next run downloads nothing and finishes.
    void secondRunAfterAnInterruptedApply()
    {
        const QByteArray a("a2"), b("b2");
        Manifest manifest;
        manifest.revision = 6;
        manifest.files.insert(QStringLiteral("mods/a.jar"), sha256(a));
        manifest.files.insert(QStringLiteral("mods/b.jar"), sha256(b));
        manifest.remove.append(QStringLiteral("mods/gone.jar"));
        writeFile(revisionFile(), "-6");
        // This object is deliberately not in the cache: the file in the game folder already
        // matches and must be enough.
        writeFile(game(QStringLiteral("mods/a.jar")), a);
        writeFile(game(QStringLiteral("mods/b.jar")), "b1");
        writeFile(game(QStringLiteral("mods/gone.jar")), "old");
        writeFile(cacheFolder() + QLatin1Char('/') + hex(b), b);

        QVERIFY(update(manifest));
        // a.jar is in place and b comes from the cache, so no object has to be requested.
        QCOMPARE(m_host->service.requestCount(), 0);
        QCOMPARE(readFile(game(QStringLiteral("mods/b.jar"))), b);
        QVERIFY(!QFile::exists(game(QStringLiteral("mods/gone.jar"))));
        QCOMPARE(VarnoPackUpdate::installedRevision(m_game), 6);
    }
};

int main(int argc, char **argv)
{
    // Created before the role is chosen, because runChild needs the application for its event loop
    // just as the tests do.
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(ChildVariable))
        return runChild();
    VarnoPackUpdateTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_VarnoPackUpdate.moc"
