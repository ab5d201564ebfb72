/*
 * Runs the metadata loading path from end to end against a local web server and checks what is
 * fetched, cached or refused. The fixtures form a chain: the index holds the checksum of the
 * version list, and the list holds that of the version file, so they are built from the innermost
 * outwards. A test picks its routes, runs a task obtained from the index or a list, and compares
 * the request log, the files on disk and the objects in memory. Restarting the index while keeping
 * the folder imitates a new program start.
 */
#include "game/GameTestSupport.h"
#include "support/FakeWebService.h"

#include "core/SequentialTask.h"

#include "versions/meta/Index.h"
#include "versions/meta/ParseException.h"
#include "versions/meta/Version.h"
#include "versions/meta/VersionList.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include "support/TestFiles.h"

namespace {

// A missing fixture ends the whole run through qFatal, because an empty byte array would only show
// up later as a puzzling load or checksum failure.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TH_TESTS_DIR "/versions/data/meta/") + name);
    if (!file.open(QFile::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Lowercase hex, the form in which the checksums are put into the list and the index.
QString sha256(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

}  // namespace

class MetaLoadingTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    QByteArray versionFile;
    QByteArray versionList;
    QByteArray index;

    int requestsFor(const QString &path) const { return server->requests("GET", path).size(); }

    // Not called from init(), so that a test can publish fewer routes, serve broken content or
    // take the server down before the first request.
    void serveAll()
    {
        server->route("GET", "/v1/index.json", FakeReply::json(index));
        server->route("GET", "/v1/net.minecraft/index.json", FakeReply::json(versionList));
        server->route("GET", "/v1/net.minecraft/1.12.2.json", FakeReply::json(versionFile));
    }

private slots:
    // QtTest calls this before each test and cleanup() after it, so each test gets its own
    // environment and server.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        // Set before a test first asks for the index. The /v1/ suffix has to match the paths in
        // serveAll().
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        versionFile = fixture("net.minecraft-1.12.2.json");
        // The placeholder must be filled in before the list is hashed below; hashing first would
        // publish a checksum that the served list does not have.
        versionList = fixture("net.minecraft-index.json").replace("@VERSION_SHA256@", sha256(versionFile).toLatin1());
        QJsonObject package { { "uid", "net.minecraft" }, { "name", "Minecraft" }, { "sha256", sha256(versionList) } };
        QJsonObject lwjgl { { "uid", "org.lwjgl" }, { "name", "LWJGL 2" } };
        index = QJsonDocument(QJsonObject { { "formatVersion", 1 }, { "packages", QJsonArray { package, lwjgl } } }).toJson();
    }
    void cleanup()
    {
        // Pending deleteLater() calls are carried out while the environment and the server still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        env.reset();
        server.reset();
    }

    void loadsAVersionFromTheServerAndThenFromTheCache()
    {
        serveAll();
        auto *metaIndex = env->metadataIndex();
        // With nothing cached yet, this one task brings in the index, the list and the version
        // file.
        QVERIFY(runTask(metaIndex->loadVersion("net.minecraft", "1.12.2")));
        const auto version = metaIndex->get("net.minecraft", "1.12.2");
        QVERIFY(version->isLoaded());
        QVERIFY(version->data());
        QCOMPARE(version->data()->mainClass, QStringLiteral("net.minecraft.client.main.Main"));
        QCOMPARE(version->data()->order, -2);
        QVERIFY(version->isRecommended());
        QCOMPARE(metaIndex->rowCount(), 2);
        QCOMPARE(metaIndex->get("net.minecraft")->name(), QStringLiteral("Minecraft"));
        // The files land where the next start reads them.
        QCOMPARE(TestFiles::read(env->path("meta/net.minecraft/1.12.2.json")), versionFile);
        QCOMPARE(TestFiles::read(env->path("meta/net.minecraft/index.json")), versionList);
        QCOMPARE(requestsFor("/v1/index.json"), 1);

        // A new start: the index has no checksum and is asked for again; the list and the version
        // match their published checksums and come from the cache.
        env->restartIndex();
        server->clearRequests();
        // Asked for anew, since the earlier pointer belongs to the index from before the restart.
        auto *again = env->metadataIndex();
        QVERIFY(runTask(again->loadVersion("net.minecraft", "1.12.2")));
        QCOMPARE(requestsFor("/v1/index.json"), 1);
        QCOMPARE(requestsFor("/v1/net.minecraft/index.json"), 0);
        QCOMPARE(requestsFor("/v1/net.minecraft/1.12.2.json"), 0);
        QVERIFY(again->get("net.minecraft", "1.12.2")->isLoaded());
        QCOMPARE(again->get("net.minecraft", "1.12.2")->status(), Meta::BaseEntity::LoadState::LoadedFromCache);

        // Offline, nothing is asked of the server at all.
        env->restartIndex();
        server->clearRequests();
        auto *offline = env->metadataIndex();
        QVERIFY(runTask(offline->loadTask(Net::Mode::Offline)));
        QVERIFY(runTask(offline->get("net.minecraft")->loadTask(Net::Mode::Offline)));
        QCOMPARE(server->requestCount(), 0);
        // The three versions can only come from the file on disk, as no request was made.
        QCOMPARE(offline->get("net.minecraft")->count(), 3);
    }

    void forcedLoadIsUnconditional()
    {
        serveAll();
        auto *metaIndex = env->metadataIndex();
        // An ordinary load first puts a copy in the cache, so that the forced load has something
        // it could ask about conditionally.
        QVERIFY(runTask(metaIndex->loadTask()));
        server->clearRequests();
        QVERIFY(runTask(metaIndex->loadTask(Net::Mode::Online, true)));
        const auto requests = server->requests("GET", "/v1/index.json");
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests.at(0).hasHeader("If-None-Match"));
        QVERIFY(!requests.at(0).hasHeader("If-Modified-Since"));
    }

    void mismatchingCopyIsKeptUntilReplaced()
    {
        serveAll();
        auto *metaIndex = env->metadataIndex();
        QVERIFY(runTask(metaIndex->loadTask()));
        const QString listPath = env->path("meta/net.minecraft/index.json");
        // Still valid JSON of the same length, but one version id differs, so its hash no longer
        // matches the checksum in the index.
        const QByteArray outdated = QByteArray(versionList).replace("17w31a", "17w31b");
        QVERIFY(TestFiles::write(listPath, outdated));

        // The server is down: the load fails, the copy stays for offline use.
        server->clearRoutes();
        server->route("GET", "/v1/net.minecraft/index.json", FakeReply::statusOnly(500));
        const auto list = metaIndex->get("net.minecraft");
        QVERIFY(!runTask(list->loadTask(Net::Mode::Online)));
        QCOMPARE(TestFiles::read(listPath), outdated);
        QVERIFY(runTask(list->loadTask(Net::Mode::Offline)));
        QVERIFY(list->hasVersion("17w31b"));
        // The offline load fills the list from the mismatching copy yet does not mark it loaded.
        QVERIFY(!list->isLoaded());

        // Back up: the good file replaces it, asked without conditions.
        server->clearRequests();
        serveAll();
        QVERIFY(runTask(list->loadTask(Net::Mode::Online)));
        QCOMPARE(TestFiles::read(listPath), versionList);
        // A condition sent along here could be answered with 304 and leave the outdated copy in
        // place.
        QVERIFY(!server->requests("GET", "/v1/net.minecraft/index.json").at(0).hasHeader("If-None-Match"));
        QVERIFY(list->isLoaded());
        QVERIFY(list->hasVersion("17w31a"));
    }

    void malformedFilesKeepTheLastGoodData()
    {
        serveAll();
        auto *metaIndex = env->metadataIndex();
        QVERIFY(runTask(metaIndex->loadVersion("net.minecraft", "1.12.2")));
        const auto list = metaIndex->get("net.minecraft");
        QCOMPARE(list->count(), 3);

        // A version list with an unknown format does not reach the list or the cache.
        const QByteArray future = QByteArray(versionList).replace("\"formatVersion\": 1", "\"formatVersion\": 2");
        server->clearRoutes();
        server->route("GET", "/v1/net.minecraft/index.json", FakeReply::json(future));
        // The altered list does not match the published checksum either. With the checksum
        // cleared, it is the format check that has to refuse it.
        list->setSha256(QString());
        QVERIFY(!runTask(list->loadTask(Net::Mode::Online, true)));
        QCOMPARE(list->count(), 3);
        QCOMPARE(TestFiles::read(env->path("meta/net.minecraft/index.json")), versionList);

        // The parse error names the file.
        try {
            // Parsed directly to see the exception itself, since runTask() gives back only success
            // or failure. QFAIL returns from the test, so an accepted document cannot slip past.
            list->parse(QJsonDocument::fromJson(future).object());
            QFAIL("a format 2 list was accepted");
        } catch (const Meta::ParseException &e) {
            QCOMPARE(e.cause(), QStringLiteral("net.minecraft/index.json: Unknown format version!"));
        }
        try {
            metaIndex->parse(QJsonObject { { "formatVersion", 1 }, { "packages", QJsonArray { 5 } } });
            QFAIL("a broken index was accepted");
        } catch (const Meta::ParseException &e) {
            QCOMPARE(e.cause(), QStringLiteral("index.json: Document is not an object"));
        }
        // The failed parse must not have cleared the two packages already held.
        QCOMPARE(metaIndex->rowCount(), 2);

        // A cached copy that does not parse is dropped and fetched again.
        env->restartIndex();
        server->clearRequests();
        serveAll();
        // Written after the restart and before the next load, so the new index meets the broken
        // copy when it reads the cache.
        QVERIFY(TestFiles::write(env->path("meta/index.json"), "{ not json"));
        QVERIFY(runTask(env->metadataIndex()->loadTask(Net::Mode::Online)));
        QCOMPARE(requestsFor("/v1/index.json"), 1);
        QCOMPARE(env->metadataIndex()->rowCount(), 2);
    }

    void serverNamesStayBelowTheMetaFolder()
    {
        const QByteArray hostile = R"({"formatVersion":1,"packages":[{"uid":"../../escape"}]})";
        server->route("GET", "/v1/index.json", FakeReply::json(hostile));
        // Answers the other paths too, so a load that fails below was refused before a request and
        // did not just miss a route.
        server->route("GET", "/*", FakeReply::json(QByteArray(R"({"formatVersion":1,"uid":"x","versions":[]})")));
        auto *metaIndex = env->metadataIndex();
        QVERIFY(runTask(metaIndex->loadTask()));
        // The uid is accepted as a key of the index; it is the load of its file that is refused.
        QVERIFY(metaIndex->hasUid("../../escape"));
        QVERIFY(!runTask(metaIndex->get("../../escape")->loadTask()));
        QVERIFY(!runTask(metaIndex->get("net.minecraft", "../../../x")->loadTask()));
        QCOMPARE(server->requestCount(), 1);
        QVERIFY(!QFileInfo::exists(env->path("escape")));
    }

    void loadTaskIsSharedWhileRunning()
    {
        server->route("GET", "/v1/index.json", FakeReply::json(index));
        auto *metaIndex = env->metadataIndex();
        auto first = metaIndex->loadTask();
        // Connected before start(), so that a quick finish is not missed.
        QSignalSpy finished(first.get(), &Task::finished);
        first->start();
        QCOMPARE(metaIndex->loadTask().get(), first.get());
        QVERIFY(finished.wait(30000));
        // Once finished, the shared task is given up: a further call returns a new one, which does
        // not run until it is started.
        QVERIFY(metaIndex->loadTask().get() != first.get());
        QVERIFY(!metaIndex->loadTask()->isRunning());
    }

    void versionLoadTaskComposition()
    {
        serveAll();
        auto *metaIndex = env->metadataIndex();
        auto offline = metaIndex->loadVersion("net.minecraft", "1.12.2", Net::Mode::Offline, true);
        QVERIFY(!qobject_cast<SequentialTask *>(offline.get()));

        QVERIFY(runTask(metaIndex->loadTask()));
        server->clearRequests();
        QVERIFY(runTask(metaIndex->loadVersion("net.minecraft", "1.12.2", Net::Mode::Online, false)));
        QCOMPARE(requestsFor("/v1/index.json"), 0);
    }

    void getLoadedVersionWaits()
    {
        serveAll();
        const auto version = env->metadataIndex()->getLoadedVersion("net.minecraft", "1.12.2");
        QVERIFY(version->isLoaded());

        server->clearRoutes();
        const auto missing = env->metadataIndex()->getLoadedVersion("net.minecraft", "9.9.9");
        // An unknown version yields an object without data, not a null pointer, so callers have to
        // test isLoaded().
        QVERIFY(missing);
        QVERIFY(!missing->isLoaded());
        QVERIFY(!missing->data());
    }

    void waitToLoadSurvivesLosingItsOwner()
    {
        serveAll();
        // This pointer keeps the list alive once the restart has taken its index away.
        auto list = env->metadataIndex()->get("net.minecraft");
        // Queued, so the restart runs from the event loop while waitToLoad() is still waiting, and
        // not inside the code that emits nameChanged.
        QObject::connect(list.get(), &Meta::VersionList::nameChanged, list.get(), [this] { env->restartIndex(); },
                         Qt::QueuedConnection);
        list->waitToLoad();
        QVERIFY(list->isLoaded());
        QCOMPARE(list->count(), 3);
    }
};

// Runs with a QCoreApplication and no GUI. The moc include below is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_GUILESS_MAIN(MetaLoadingTest)
#include "tst_MetaLoading.moc"
