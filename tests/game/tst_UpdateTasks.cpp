/*
 * Runs the folder, library, asset and legacy Forge library steps of a game update against a local
 * web server and a test environment, both made anew for each test. A test usually registers
 * replies with the server, fills the profile of the fake instance, runs a task and then checks the
 * files on disk, the failure reason and the requests the server recorded. Counting requests is how
 * the tests prove that something was skipped or taken from disk. The asset helpers that need no
 * network are called directly on prepared index and object files.
 */
#include "game/GameTestSupport.h"
#include "support/FakeWebService.h"

#include "game/AssetDownloadTask.h"
#include "game/AssetUpdateTask.h"
#include "game/AssetsUtils.h"
#include "game/FoldersTask.h"
#include "game/LegacyFMLLibrariesTask.h"
#include "game/LibrariesTask.h"
#include "game/UpdateTarget.h"
#include "game/VersionFilterData.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include "support/TestFiles.h"

namespace {

// Gives 40 lower-case hex digits, the form used both for the expected checksums and for the names
// of asset objects.
QString sha1(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// Hash and size are both worked out from the content passed in, not from what the server sends.
// Passing other bytes than the registered reply is therefore how a test sets up a checksum
// mismatch.
MojangDownloadInfo::Ptr download(const QString &url, const QByteArray &content)
{
    auto out = std::make_shared<MojangDownloadInfo>();
    out->url = url;
    out->sha1 = sha1(content);
    out->size = content.size();
    return out;
}

// Derives its folders from one root and hands out a profile that the tests fill in. The library
// and jar mod folders end in a slash, so a file name can be appended directly, while gameRoot()
// and libDir() have none and need one added.
class FakeInstance final : public UpdateTarget {
public:
    explicit FakeInstance(const QString &root) : m_root(root) {}

    QString name() const override { return QStringLiteral("Test instance"); }
    QString gameRoot() const override { return m_root + QStringLiteral("/minecraft"); }
    QString getLocalLibraryPath() const override { return m_root + QStringLiteral("/libraries/"); }
    QString jarModsDir() const override { return m_root + QStringLiteral("/jarmods/"); }
    QString libDir() const override { return gameRoot() + QStringLiteral("/lib"); }
    // Fixed instead of taken from the host, so that the choice between the linux and osx natives
    // comes out the same on every machine.
    RuntimeContext runtimeContext() const override { return { "64", "amd64", "linux" }; }
    std::shared_ptr<const UpdateProfile> updateProfile() override { return profile; }
    QString getComponentVersion(const QString &uid) const override { return components.value(uid); }
    bool hasComponent(const QString &uid) const override { return components.contains(uid); }

    // Handed out by updateProfile() as the same shared object, so a change made by a test between
    // two runs is seen by the next task without setting it again.
    std::shared_ptr<UpdateProfile> profile = std::make_shared<UpdateProfile>();
    QMap<QString, QString> components;

private:
    QString m_root;
};

}  // namespace

class UpdateTasksTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<FakeInstance> instance;

    // Needs the server made by init(), so it can be used in a test body but not in a _data
    // function, which Qt Test calls before init().
    QString url(const QString &path) const { return server->baseUrl() + path; }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // file, route or recorded request carries over.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        instance = std::make_unique<FakeInstance>(env->path("instances/test"));
    }
    void cleanup()
    {
        // Carries out pending deleteLater() calls now, while the instance, the environment and the
        // server that those objects may still refer to exist. The resets below must stay after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        instance.reset();
        env.reset();
        server.reset();
    }

    // The second run shows that folders which already exist are no error. The last one has a plain
    // file in the way: the game root would be blocker/inside/minecraft, and nothing can be created
    // beneath a file.
    void foldersTask()
    {
        QVERIFY(runTask(makeShared<FoldersTask>(instance.get())));
        QVERIFY(QFileInfo(instance->gameRoot()).isDir());
        QVERIFY(runTask(makeShared<FoldersTask>(instance.get())));
        QVERIFY(TestFiles::write(env->path("blocker"), "x"));
        // The task is given a bare pointer, so this instance is declared before it and outlives
        // it.
        FakeInstance blocked(env->path("blocker/inside"));
        auto task = makeShared<FoldersTask>(&blocked);
        QVERIFY(!runTask(task));
        QCOMPARE(task->failReason(), QStringLiteral("Failed to create folder for Minecraft binaries."));
    }

    // Covers the three ways a library gets its address: a full download entry, a native picked by
    // classifier, and a Maven repository. The runs build on each other, since files fetched by one
    // are what the next finds on disk.
    void librariesAreFetchedVerifiedAndNotFetchedAgain()
    {
        const QByteArray patchy = "patchy jar";
        const QByteArray natives = "linux natives";
        const QByteArray maven = "maven jar";
        server->route("GET", "/libs/patchy.jar", FakeReply::text(patchy));
        server->route("GET", "/libs/natives-linux.jar", FakeReply::text(natives));
        server->route("GET", "/libs/natives-osx.jar", FakeReply::text("osx natives"));
        server->route("GET", "/maven/org/example/lib/1.0/lib-1.0.jar", FakeReply::text(maven));

        auto vendor = std::make_shared<Library>("com.mojang:patchy:1.1");
        auto vendorInfo = std::make_shared<MojangLibraryDownloadInfo>();
        vendorInfo->artifact = download(url("/libs/patchy.jar"), patchy);
        vendor->setMojangDownloadInfo(vendorInfo);

        auto native = std::make_shared<Library>("org.lwjgl.lwjgl:lwjgl-platform:2.9.4");
        // Both classifiers have a download and a route, so fetching the wrong one would succeed;
        // only the request count for the osx jar at the end of this run shows that it was left
        // out.
        native->setNativeClassifier("linux", "natives-linux");
        native->setNativeClassifier("osx", "natives-osx");
        auto nativeInfo = std::make_shared<MojangLibraryDownloadInfo>();
        nativeInfo->classifiers.insert("natives-linux", download(url("/libs/natives-linux.jar"), natives));
        nativeInfo->classifiers.insert("natives-osx", download(url("/libs/natives-osx.jar"), "osx natives"));
        native->setMojangDownloadInfo(nativeInfo);

        auto plain = std::make_shared<Library>("org.example:lib:1.0");
        // With no download entry the address comes from the name: org.example:lib:1.0 becomes
        // org/example/lib/1.0/lib-1.0.jar below the repository. The base has no trailing slash
        // here, so one has to be put in between.
        plain->setRepositoryURL(url("/maven"));

        instance->profile->libraries = { vendor, plain };
        instance->profile->nativeLibraries = { native };

        // A main jar the server does not have stops the whole update.
        auto mainJar = std::make_shared<Library>("com.mojang:minecraft:1.12.2:client");
        auto mainInfo = std::make_shared<MojangLibraryDownloadInfo>();
        // The server has no route for this address yet, which is what makes the first run fail.
        // Registering it further down is the only change needed for the second run to succeed.
        mainInfo->artifact = download(url("/libs/client.jar"), "client");
        mainJar->setMojangDownloadInfo(mainInfo);
        instance->profile->mainJar = mainJar;
        auto failing = makeShared<LibrariesTask>(instance.get());
        QVERIFY(!runTask(failing));
        QVERIFY(failing->failReason().startsWith("Game update failed: it was impossible to fetch the required libraries."));

        server->route("GET", "/libs/client.jar", FakeReply::text("client"));
        QVERIFY(runTask(makeShared<LibrariesTask>(instance.get())));
        // Downloaded libraries land in the shared libraries folder of the environment, laid out by
        // Maven path, and not in the instance's own library folder, which is for files marked
        // local.
        QCOMPARE(TestFiles::read(env->path("libraries/com/mojang/patchy/1.1/patchy-1.1.jar")), patchy);
        // The chosen classifier becomes part of the file name, so natives of different systems can
        // lie side by side in one version folder.
        QCOMPARE(TestFiles::read(env->path("libraries/org/lwjgl/lwjgl/lwjgl-platform/2.9.4/lwjgl-platform-2.9.4-natives-linux.jar")),
                 natives);
        QCOMPARE(TestFiles::read(env->path("libraries/org/example/lib/1.0/lib-1.0.jar")), maven);
        QCOMPARE(TestFiles::read(env->path("libraries/com/mojang/minecraft/1.12.2/minecraft-1.12.2-client.jar")), QByteArray("client"));
        QCOMPARE(server->requests("GET", "/libs/natives-osx.jar").size(), 0);

        // Everything is present and current now.
        server->clearRequests();
        QVERIFY(runTask(makeShared<LibrariesTask>(instance.get())));
        QCOMPARE(server->requestCount(), 0);

        // An always-stale library is asked for on every run.
        plain->setHint("always-stale");
        // The hint reaches the task because the profile holds the same library object. The jar is
        // already on disk with the right content, so the single request can only come from the
        // hint.
        QVERIFY(runTask(makeShared<LibrariesTask>(instance.get())));
        QCOMPARE(server->requests("GET", "/maven/org/example/lib/1.0/lib-1.0.jar").size(), 1);
    }

    // The server sends other bytes than the ones the hash and size were worked out from, so the
    // run must fail and leave nothing under the final name, where a later run could take it for
    // the real jar.
    void checksumMismatchLeavesNoFile()
    {
        server->route("GET", "/libs/bad.jar", FakeReply::text("tampered"));
        auto library = std::make_shared<Library>("org.example:bad:1.0");
        auto info = std::make_shared<MojangLibraryDownloadInfo>();
        info->artifact = download(url("/libs/bad.jar"), "the real content");
        library->setMojangDownloadInfo(info);
        instance->profile->libraries = { library };
        // The main jar is marked local and written to disk as b-1.jar, the file name that a:b:1
        // gives. It needs no download, which leaves the bad checksum as the only reason for the
        // run to fail.
        instance->profile->mainJar = std::make_shared<Library>("a:b:1");
        instance->profile->mainJar->setHint("local");
        QVERIFY(TestFiles::write(instance->getLocalLibraryPath() + "b-1.jar", "main"));
        QVERIFY(!runTask(makeShared<LibrariesTask>(instance.get())));
        QVERIFY(!QFileInfo::exists(env->path("libraries/org/example/bad/1.0/bad-1.0.jar")));
    }

    // Files marked local cannot be downloaded, so their absence ends the run with a list of paths
    // for the user.
    void missingLocalFilesAreListed()
    {
        auto localLibrary = std::make_shared<Library>("org.example:mine:1");
        localLibrary->setHint("local");
        auto remote = std::make_shared<Library>("org.example:remote:1");
        remote->setRepositoryURL(url("/maven/"));
        auto jarMod = std::make_shared<Library>("org.example.jarmods:abc:1");
        jarMod->setHint("local");
        // An explicit file name replaces the one derived from the library's name, so the list must
        // show mod.jar and not abc-1.jar.
        jarMod->setFilename("mod.jar");
        instance->profile->libraries = { localLibrary, remote };
        instance->profile->jarMods = { jarMod };
        instance->profile->mainJar = remote;

        auto task = makeShared<LibrariesTask>(instance.get());
        QVERIFY(!runTask(task));
        // One path per line, libraries before jar mods. The local library is expected directly in
        // the folder as mine-1.jar, without the org/example/mine/1 folders a downloaded one gets.
        const QString expected = instance->getLocalLibraryPath() + "mine-1.jar\n" + instance->jarModsDir() + "mod.jar";
        QVERIFY2(task->failReason().contains(expected), qPrintable(task->failReason()));
        // The remote library is missing as well, yet nothing is asked for: absent local files stop
        // the run before any download begins.
        QCOMPARE(server->requestCount(), 0);

        // A null entry is reported with its own message, even though the local library beside it
        // is still missing too.
        instance->profile->libraries = { localLibrary, nullptr };
        auto nullTask = makeShared<LibrariesTask>(instance.get());
        QVERIFY(!runTask(nullTask));
        QCOMPARE(nullTask->failReason(), QStringLiteral("Null jar is specified in the metadata, aborting."));

        // Aborting a task that was never started reports success and leaves its state as it was.
        auto idle = makeShared<LibrariesTask>(instance.get());
        QVERIFY(idle->abort());
        QCOMPARE(idle->getState(), Task::State::Inactive);
    }

    // Starts with one complete object, one absent and one cut short, so a single run shows that
    // only the last two are downloaded.
    void assetsIndexAndObjects()
    {
        const QByteArray present = "present object";
        const QByteArray missing = "missing object";
        const QByteArray wrongSize = "full content of this object";
        auto entry = [](const QByteArray &content) {
            return QJsonObject { { "hash", sha1(content) }, { "size", content.size() } };
        };
        // The bytes are produced once and reused as the reply, as the source of the index hash and
        // in the comparison with the file on disk, so all three agree exactly.
        const QByteArray indexJson = QJsonDocument(QJsonObject {
            { "objects", QJsonObject { { "minecraft/sounds/a.ogg", entry(present) },
                                       { "minecraft/sounds/b.ogg", entry(missing) },
                                       { "icons/icon.png", entry(wrongSize) } } } }).toJson();
        // The ETag has to be remembered with the downloaded index, because the second run is
        // expected to send it back as If-None-Match.
        server->route("GET", "/indexes/1.12.json", FakeReply::json(indexJson).header("ETag", "\"index-1\""));
        // Each object is stored and served under its hash, in a folder named after the first two
        // digits, so a hash starting with 3f is found at 3f/3f... both on the server and on disk.
        for (const auto &content : { present, missing, wrongSize })
            server->route("GET", "/objects/" + sha1(content).left(2) + "/" + sha1(content), FakeReply::text(content));
        env->set("ResourceURLOverride", url("/objects/"));

        auto assets = std::make_shared<MojangAssetIndexInfo>();
        assets->id = "1.12";
        assets->url = url("/indexes/1.12.json");
        assets->sha1 = sha1(indexJson);
        instance->profile->assets = assets;

        QVERIFY(TestFiles::write(env->path("assets/objects/" + sha1(present).left(2) + "/" + sha1(present)), present));
        // Three bytes are on disk where the index lists 27, so the size alone shows that this
        // object has to be fetched again.
        QVERIFY(TestFiles::write(env->path("assets/objects/" + sha1(wrongSize).left(2) + "/" + sha1(wrongSize)), "cut"));

        auto task = makeShared<AssetUpdateTask>(instance.get());
        QStringList statuses;
        connect(task.get(), &Task::status, this, [&](const QString &s) { statuses.append(s); });
        QVERIFY(runTask(task));
        // The last status names the host taken from the overridden address, without its port or
        // path.
        QCOMPARE(statuses.last(), QStringLiteral("Getting the asset files from 127.0.0.1..."));
        QCOMPARE(TestFiles::read(env->path("assets/indexes/1.12.json")), indexJson);
        QCOMPARE(TestFiles::read(env->path("assets/objects/" + sha1(missing).left(2) + "/" + sha1(missing))), missing);
        QCOMPARE(TestFiles::read(env->path("assets/objects/" + sha1(wrongSize).left(2) + "/" + sha1(wrongSize))), wrongSize);
        QCOMPARE(server->requests("GET", "/objects/" + sha1(present).left(2) + "/" + sha1(present)).size(), 0);

        // A second run asks only for the index, conditionally, and fetches no object.
        server->clearRequests();
        QVERIFY(runTask(makeShared<AssetUpdateTask>(instance.get())));
        QCOMPARE(server->requestCount(), 1);
        QCOMPARE(server->requests().at(0).path, QStringLiteral("/indexes/1.12.json"));
        QCOMPARE(server->requests().at(0).header("If-None-Match"), QByteArray("\"index-1\""));
    }

    void assetFailures()
    {
        auto assets = std::make_shared<MojangAssetIndexInfo>();
        assets->id = "broken";
        assets->url = url("/indexes/broken.json");
        // The hash fits the served text, so the download itself passes its check and the failure
        // comes from reading the content as an index.
        assets->sha1 = sha1("not json");
        instance->profile->assets = assets;
        server->route("GET", "/indexes/broken.json", FakeReply::text("not json"));
        auto unreadable = makeShared<AssetUpdateTask>(instance.get());
        QVERIFY(!runTask(unreadable));
        QCOMPARE(unreadable->failReason(), QStringLiteral("Failed to read the assets index!"));
        // The file matches its checksum, so nothing but the stale mark tells a later run not to
        // rely on the cached copy of this unreadable index.
        QVERIFY(env->cache()->resolveEntry("asset_indexes", "broken.json")->stale);

        // An object whose content does not match its hash fails the update and is not kept.
        const QByteArray indexJson = QJsonDocument(QJsonObject { { "objects", QJsonObject { { "a", QJsonObject {
            { "hash", "0123456789abcdef0123456789abcdef01234567" }, { "size", 3 } } } } } }).toJson();
        server->route("GET", "/indexes/bad.json", FakeReply::json(indexJson));
        // The reply has the three bytes the index lists, so the size check cannot catch it and
        // only comparing the hash can.
        server->route("GET", "/objects/01/0123456789abcdef0123456789abcdef01234567", FakeReply::text("bad"));
        env->set("ResourceURLOverride", url("/objects/"));
        // Changes the object the profile already holds, so the next task sees the new index
        // without the profile being touched.
        assets->id = "bad";
        assets->url = url("/indexes/bad.json");
        assets->sha1 = sha1(indexJson);
        auto mismatch = makeShared<AssetUpdateTask>(instance.get());
        QVERIFY(!runTask(mismatch));
        QVERIFY(mismatch->failReason().startsWith("Failed to download assets:"));
        QVERIFY(!QFileInfo::exists(env->path("assets/objects/01/0123456789abcdef0123456789abcdef01234567")));

        // An index id that would leave the indexes folder is refused before any request.
        server->clearRequests();
        assets->id = "../../escape";
        QVERIFY(!runTask(makeShared<AssetUpdateTask>(instance.get())));
        // The address still points at the index served just before, so a request would have been
        // answered. The zero count shows that the id alone was enough to stop the task.
        QCOMPARE(server->requestCount(), 0);

        auto idle = makeShared<AssetUpdateTask>(instance.get());
        QVERIFY(idle->abort());
        QCOMPARE(idle->getState(), Task::State::Inactive);
    }

    // Each row describes one object by what the server sends and what lies on disk, and gives the
    // outcome expected from both.
    void assetObjectsFetchedWhenMissingOrWrong_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("onDisk");  // null: no file
        QTest::addColumn<int>("names");          // index entries naming the object
        QTest::addColumn<int>("requests");       // -1: not counted
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QByteArray>("after");   // null: no file at all under the objects

        const QByteArray good = "the object's content";
        const QString hash = sha1(good);
        QTest::addRow("missing") << hash << good << QByteArray() << 1 << 1 << true << good;
        QTest::addRow("present") << hash << good << good << 1 << 0 << true << good;
        // Five of the 20 listed bytes are on disk here, and 21 in the next row. A wrong size in
        // either direction must lead to a new download.
        QTest::addRow("cut short") << hash << good << good.left(5) << 1 << 1 << true << good;
        QTest::addRow("longer than listed") << hash << good << good + "!" << 1 << 1 << true << good;
        // Two index entries share one hash and so one file, which may be requested only once.
        QTest::addRow("shared by two names") << hash << good << QByteArray() << 2 << 1 << true << good;
        // The served text has the right length of 20 bytes but one changed character. The update
        // fails and the five bytes that were on disk stay as they were, so a rejected download
        // does not replace the old file.
        QTest::addRow("served content is not the hash's") << hash << QByteArray("the object's c0ntent") << good.left(5) << 1 << -1
                                                           << false << good.left(5);
        // Entries whose hash is no usable file name are passed over: the task still succeeds, with
        // no request and no file.
        QTest::addRow("empty hash") << QString() << good << QByteArray() << 1 << 0 << true << QByteArray();
        QTest::addRow("hash leaving the folder") << "../../" + hash << good << QByteArray() << 1 << 0 << true << QByteArray();
    }
    void assetObjectsFetchedWhenMissingOrWrong()
    {
        QFETCH(QString, hash);
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, onDisk);
        QFETCH(int, names);
        QFETCH(int, requests);
        QFETCH(bool, succeeds);
        QFETCH(QByteArray, after);

        const QByteArray good = "the object's content";
        // Built the same way as the request address. For the empty hash the address becomes
        // /objects//, and for the climbing one the two-character folder is itself a pair of dots.
        const QString objectPath = "assets/objects/" + hash.left(2) + "/" + hash;
        server->route("GET", "/objects/" + hash.left(2) + "/" + hash, FakeReply::text(served));
        // Every other address a request could be made of answers too, so that a request that
        // should not be made succeeds and only the count shows it.
        server->route("GET", "/objects//", FakeReply::text(served));
        if (!onDisk.isNull())
            QVERIFY(TestFiles::write(env->path(objectPath), onDisk));

        AssetsIndex index;
        index.id = "table";
        for (int i = 0; i < names; ++i)
            index.objects.insert(QStringLiteral("minecraft/sounds/%1.ogg").arg(i), AssetObject { hash, good.size() });
        auto task = makeShared<AssetDownloadTask>(index, url("/objects/"));
        QSignalSpy downloading(task.get(), &AssetDownloadTask::downloading);
        QCOMPARE(runTask(task), succeeds);
        // The signal marks the move from looking to downloading: once when something has to be
        // fetched, not at all otherwise. The row with -1 requests does download, so it counts as
        // one.
        QCOMPARE(downloading.size(), requests == 0 ? 0 : 1);
        if (requests >= 0)
            QCOMPARE(server->requestCount(), requests);

        QStringList files;
        // Lists hidden files and sub-folders too, so a partial download left beside the object
        // would fail the comparison.
        QDirIterator it(env->path("assets/objects"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(env->path()).relativeFilePath(it.next()));
        QCOMPARE(files, after.isNull() ? QStringList() : QStringList { objectPath });
        if (!after.isNull())
            QCOMPARE(TestFiles::read(env->path(objectPath)), after);
    }

    // An abort must take effect at once, with the state set and the signal sent before abort()
    // returns, even though worker threads may still be checking files.
    void assetDownloadAbortedWhileLooking()
    {
        // Enough objects that the look is still going on when the abort comes; either way
        // nothing may be fetched after it.
        AssetsIndex index;
        index.id = "many";
        for (int i = 0; i < 2000; ++i) {
            const QByteArray content = QByteArray::number(i);
            // None of these objects is on disk or has a route, so if the task went on after the
            // abort it would have something to request and the server would record it.
            index.objects.insert(QString::number(i), AssetObject { sha1(content), content.size() });
        }
        auto task = makeShared<AssetDownloadTask>(index, url("/objects/"));
        QSignalSpy aborted(task.get(), &Task::aborted);
        QSignalSpy finished(task.get(), &Task::finished);
        QSignalSpy downloading(task.get(), &AssetDownloadTask::downloading);
        task->start();
        QVERIFY(task->isRunning());
        QVERIFY(task->abort());
        QCOMPARE(task->getState(), Task::State::AbortedByUser);
        QCOMPARE(aborted.size(), 1);

        // What the look still hands over once its workers are done reaches nobody.
        QThreadPool::globalInstance()->waitForDone();
        const QByteArray single = "one more object";
        index.objects = { { "single", AssetObject { sha1(single), single.size() } } };
        server->route("GET", "/objects/" + sha1(single).left(2) + "/" + sha1(single), FakeReply::text(single));
        // Running a second task keeps events flowing until it ends, which gives results queued by
        // the first one the chance to arrive. The one request is then the second task's own, and
        // the signal counts and state of the first must not have moved.
        QVERIFY(runTask(makeShared<AssetDownloadTask>(index, url("/objects/"))));
        QCOMPARE(server->requestCount(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(downloading.size(), 0);
        QCOMPARE(task->getState(), Task::State::AbortedByUser);
    }

    // Old game versions read assets by their real names, so the objects are copied back from their
    // hashed names, either into a folder below assets/virtual or into the resources folder.
    void reconstructsLegacyLayouts()
    {
        const QByteArray sound = "sound bytes";
        const QString objectPath = "assets/objects/" + sha1(sound).left(2) + "/" + sha1(sound);
        QVERIFY(TestFiles::write(env->path(objectPath), sound));
        // Besides one good entry, the index has a name that climbs out of the folder and an object
        // that is not on disk. The calls below still return true, so such entries are skipped
        // without failing the rest.
        auto index = [&](bool isVirtual, bool mapToResources) {
            const QJsonObject object { { "hash", sha1(sound) }, { "size", sound.size() } };
            QJsonObject root { { "objects", QJsonObject { { "sounds/a.ogg", object },
                                                          { "../../outside.txt", object },
                                                          { "gone.ogg", QJsonObject { { "hash", QString(40, 'f') }, { "size", 1 } } } } } };
            if (isVirtual)
                root.insert("virtual", true);
            if (mapToResources)
                root.insert("map_to_resources", true);
            return QJsonDocument(root).toJson();
        };
        // Both flags are set here, and the virtual folder takes precedence, for the copying as
        // well as for getAssetsDir().
        QVERIFY(TestFiles::write(env->path("assets/indexes/virt.json"), index(true, true)));
        QVERIFY(TestFiles::write(env->path("assets/indexes/res.json"), index(false, true)));
        QVERIFY(TestFiles::write(env->path("assets/indexes/plain.json"), index(false, false)));

        QVERIFY(AssetsUtils::reconstructAssets("virt", env->path("resources")));
        QCOMPARE(TestFiles::read(env->path("assets/virtual/virt/sounds/a.ogg")), sound);
        QVERIFY(!QFileInfo::exists(env->path("outside.txt")));
        // From assets/virtual/virt, two steps up lead to assets, so this is where the climbing
        // name would have ended up.
        QVERIFY(!QFileInfo::exists(env->path("assets/outside.txt")));
        QCOMPARE(AssetsUtils::getAssetsDir("virt", "res").path(), QStringLiteral("assets/virtual/virt"));

        // A copy cut short is repaired; a complete one is left alone.
        QVERIFY(TestFiles::write(env->path("assets/virtual/virt/sounds/a.ogg"), "cut"));
        QVERIFY(AssetsUtils::reconstructAssets("virt", env->path("resources")));
        QCOMPARE(TestFiles::read(env->path("assets/virtual/virt/sounds/a.ogg")), sound);
        // The repair must not leave its partial file next to the finished copy.
        QVERIFY(!QFileInfo::exists(env->path("assets/virtual/virt/sounds/a.ogg.part")));

        QVERIFY(AssetsUtils::reconstructAssets("res", env->path("resources")));
        QCOMPARE(TestFiles::read(env->path("resources/sounds/a.ogg")), sound);
        QCOMPARE(AssetsUtils::getAssetsDir("res", "my/resources").path(), QStringLiteral("my/resources"));

        // With neither flag there is nothing to rebuild: the call succeeds and creates no folder.
        QVERIFY(AssetsUtils::reconstructAssets("plain", env->path("resources2")));
        QVERIFY(!QFileInfo::exists(env->path("resources2")));
        QVERIFY(!QFileInfo::exists(env->path("assets/virtual/plain")));

        QVERIFY(!AssetsUtils::reconstructAssets("none", env->path("resources")));
        // This id would lead back to virt.json, which exists and is readable, so the refusal is
        // due to the path in the id and not to a missing file.
        QVERIFY(!AssetsUtils::reconstructAssets("../indexes/virt", env->path("resources")));
    }

    // Names come from a downloaded index: each stays inside the folder it is rebuilt in, the
    // virtual one as well as the resources folder of the game, on the first run as on every
    // run after it, when the folder is already there.
    void reconstructionKeepsNamesInTheirFolder_data()
    {
        // The victim is filled in where the name points at a file that could already exist, to
        // show that it is not overwritten. Rows without one rely on the file listing alone.
        QTest::addColumn<bool>("isVirtual");
        QTest::addColumn<QString>("name");  // %ROOT%: the test's folder
        QTest::addColumn<QString>("victim");  // a file where the name would land, seeded; empty: none
        QTest::newRow("virtual: climbs to the assets") << true << "../../outside.txt" << "assets/outside.txt";
        // Two steps up from assets/virtual/hostile and into indexes is the very index being read,
        // so the test compares its bytes after each run.
        QTest::newRow("virtual: climbs to the indexes") << true << "../../indexes/hostile.json" << "";
        // The full path would begin with the same characters as assets/virtual/hostile, so
        // comparing paths as text without a closing separator would let it through.
        QTest::newRow("virtual: sibling sharing the prefix") << true << "../hostile-x/a.ogg" << "";
        // The first pair of dots only undoes sounds; the other two climb to assets, so looking at
        // the start of the name is not enough.
        QTest::newRow("virtual: climbs from a sub-folder") << true << "sounds/../../../outside.txt" << "";
        QTest::newRow("virtual: absolute") << true << "%ROOT%/outside.txt" << "";
        // A backslash is an ordinary character in a Linux file name but a separator on Windows.
        // The name is expected to produce no file on either.
        QTest::newRow("virtual: backslashes") << true << "..\\..\\outside.txt" << "";
        QTest::newRow("resources: into the game folder") << false << "../options.txt" << "instances/test/minecraft/options.txt";
        QTest::newRow("resources: out of the game folder") << false << "../../instance.cfg" << "instances/test/instance.cfg";
        QTest::newRow("resources: sibling sharing the prefix") << false << "../resources-x/a.ogg" << "";
        QTest::newRow("resources: absolute") << false << "%ROOT%/outside.txt" << "";
        // This one would stay inside the folder, but it is still expected to be left out, so names
        // with a dot segment are skipped even when they do not climb.
        QTest::newRow("resources: a single dot") << false << "./a.ogg" << "";
    }

    void reconstructionKeepsNamesInTheirFolder()
    {
        QFETCH(bool, isVirtual);
        QFETCH(QString, name);
        QFETCH(QString, victim);
        // The rows are built before init() has made the environment, so the real folder can only
        // be put in here.
        name.replace("%ROOT%", env->path());
        const QByteArray sound = "sound bytes";
        const QByteArray theirs = "the user's own file";
        QVERIFY(TestFiles::write(env->path("assets/objects/" + sha1(sound).left(2) + "/" + sha1(sound)), sound));
        const QJsonObject object { { "hash", sha1(sound) }, { "size", sound.size() } };
        QJsonObject root { { "objects", QJsonObject { { "sounds/a.ogg", object }, { name, object } } } };
        root.insert(isVirtual ? "virtual" : "map_to_resources", true);
        QVERIFY(TestFiles::write(env->path("assets/indexes/hostile.json"), QJsonDocument(root).toJson()));
        if (!victim.isEmpty())
            QVERIFY(TestFiles::write(env->path(victim), theirs));
        const QString resources = instance->gameRoot() + "/resources";
        const QString target = isVirtual ? env->path("assets/virtual/hostile") : resources;

        // Covers the whole environment and not just the target folder, so a file written anywhere
        // within it shows up. Sorting is needed because the iterator promises no order.
        const auto allFiles = [this] {
            QStringList files;
            QDirIterator it(env->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << QDir(env->path()).relativeFilePath(it.next());
            files.sort();
            return files;
        };
        const QByteArray indexBytes = TestFiles::read(env->path("assets/indexes/hostile.json"));
        // Taken after all the seeding and before the first run, so the rebuilt sounds/a.ogg is the
        // only new file allowed. The second run may add nothing.
        QStringList expected = allFiles() << QDir(env->path()).relativeFilePath(target + "/sounds/a.ogg");
        expected.sort();

        for (int run = 1; run <= 2; ++run) {
            QVERIFY(AssetsUtils::reconstructAssets("hostile", resources));
            QCOMPARE(TestFiles::read(target + "/sounds/a.ogg"), sound);
            QCOMPARE(allFiles(), expected);
            // The listing holds names only and would miss an overwritten file, so the index and
            // the victim are also compared by content.
            QCOMPARE(TestFiles::read(env->path("assets/indexes/hostile.json")), indexBytes);
            if (!victim.isEmpty())
                QCOMPARE(TestFiles::read(env->path(victim)), theirs);
        }
    }

    // Unlike the check before a download, this one has to read the files. The result names the
    // index entries and not their hashes.
    void checksObjectsAgainstTheIndex()
    {
        const QByteArray good = "good object";
        const QByteArray spoiled = "spoiled obj";  // same size as the good one
        AssetsIndex index;
        index.id = "check";
        index.objects.insert("a", AssetObject { sha1(good), good.size() });
        index.objects.insert("b", AssetObject { sha1(spoiled), spoiled.size() });
        index.objects.insert("c", AssetObject { sha1("never written"), 13 });
        index.objects.insert("d", AssetObject { "../../x", 1 });
        QVERIFY(TestFiles::write(env->path("assets/objects/" + sha1(good).left(2) + "/" + sha1(good)), good));
        // Puts the good bytes under the hash of the spoiled ones. Both are 11 bytes long, so entry
        // b can only be found by hashing the file, while c has no file and d has no usable hash.
        QVERIFY(TestFiles::write(env->path("assets/objects/" + sha1(spoiled).left(2) + "/" + sha1(spoiled)), good));
        QCOMPARE(AssetsUtils::findInvalidObjects(index), (QStringList { "b", "c", "d" }));
    }

    void legacyForgeLibraries()
    {
        const QStringList files = g_VersionFilterData.fmlLibsByGameVersion.value("1.5.2");
        // Each file is served with its own name as content, so a mix-up between two files would
        // show when they are read back.
        for (const auto &file : files)
            server->route("GET", "/fml/" + file, FakeReply::text(file.toUtf8()));
        env->set("LegacyFMLLibsURLOverride", url("/fml/"));

        // Without the trait nothing happens at all.
        auto untouched = makeShared<LegacyFMLLibrariesTask>(instance.get());
        // Shared by the first two tasks. The first must add nothing, so the exact comparison after
        // the second one proves that a single status was sent in all.
        QStringList statuses;
        connect(untouched.get(), &Task::status, this, [&](const QString &s) { statuses.append(s); });
        QVERIFY(runTask(untouched));
        QVERIFY(statuses.isEmpty());

        instance->profile->traits.insert("legacyFML");
        // The trait and the game version are there but Forge is not, so the task announces its
        // check and then ends without a download.
        instance->components.insert("net.minecraft", "1.5.2");
        auto noForge = makeShared<LegacyFMLLibrariesTask>(instance.get());
        connect(noForge.get(), &Task::status, this, [&](const QString &s) { statuses.append(s); });
        QVERIFY(runTask(noForge));
        QCOMPARE(statuses, QStringList { "Checking for FML libraries..." });
        QCOMPARE(server->requestCount(), 0);

        instance->components.insert("net.minecraftforge", "7.8.1.738");
        auto task = makeShared<LegacyFMLLibrariesTask>(instance.get());
        QList<qint64> steps;
        // Only the current value is kept, as the copying is followed by the number of files done.
        connect(task.get(), &Task::progress, this, [&](qint64 current, qint64) { steps.append(current); });
        QVERIFY(runTask(task));
        // Skipping five characters removes the leading /fml/ from each path and leaves the bare
        // file name.
        QStringList requested;
        for (const auto &request : server->requests())
            requested.append(request.path.mid(5));
        // The downloads run side by side, so they reach the server in any order.
        QStringList expected = files;
        requested.sort();
        expected.sort();
        QCOMPARE(requested, expected);
        for (const auto &file : files)
            QCOMPARE(TestFiles::read(instance->libDir() + "/" + file), file.toUtf8());
        // Copying into the instance comes last and reports once at the start and once per file,
        // hence 0 to 6 for six files. Any values sent before that are left out by taking only the
        // last seven.
        QCOMPARE(steps.mid(steps.size() - 7), (QList<qint64> { 0, 1, 2, 3, 4, 5, 6 }));

        // Everything is in place: no job at all.
        server->clearRequests();
        QVERIFY(runTask(makeShared<LegacyFMLLibrariesTask>(instance.get())));
        QCOMPARE(server->requestCount(), 0);

        // Missing in the instance but present in the shared cache: copied without a request.
        QFile::remove(instance->libDir() + "/" + files.at(0));
        // Only the instance's copy was removed. The shared one is left from the download earlier
        // in this test, so this step depends on that run.
        QVERIFY(runTask(makeShared<LegacyFMLLibrariesTask>(instance.get())));
        QCOMPARE(server->requestCount(), 0);
        QCOMPARE(TestFiles::read(instance->libDir() + "/" + files.at(0)), files.at(0).toUtf8());
    }
};

// The guiless main creates only a QCoreApplication, so no display is needed. The moc output is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(UpdateTasksTest)
#include "tst_UpdateTasks.moc"
