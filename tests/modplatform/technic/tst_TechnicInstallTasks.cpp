/*
 * Installs Technic packs, as a single zip or from a Solder build, against a local fake web service
 * and examines the instance folder that results. A test registers its replies on the server, then
 * starts a task through run(), which records statuses, warnings and progress while the staging
 * fixture carries the task to its end. The outcome is then compared along with the files, the
 * components and, after a failure, the absence of leftovers. init() builds a new environment,
 * server and staging for each test and data row, and cleanup() takes them down in reverse order.
 */
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "modplatform/PackInstallChecks.h"
#include "modplatform/TechnicFakes.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

#include "core/FileSystem.h"
#include "core/archive/ArchiveWriter.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "modplatform/technic/SingleZipPackInstallTask.h"
#include "modplatform/technic/SolderPackInstallTask.h"
#include "modplatform/technic/TechnicInstall.h"
#include "net/HttpMetaCache.h"

using TechnicFakes::Archive;
using TechnicFakes::Solder;
using TechnicFakes::zipBytes;

// Makes the list usable as a column type in failures_data() and with QFETCH. The macro has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Archive>)

namespace {

// A modpack.jar that names Forge for 1.12.2 in its version.json.
QByteArray forgeJar()
{
    // The library's version carries the game version in front: "1.12.2-14.23.5.2860" is expected
    // to become the component net.minecraftforge=14.23.5.2860, with 1.12.2 as the game's own
    // version.
    const QJsonObject version{ { "inheritsFrom", "1.12.2" },
                               { "libraries", QJsonArray{ QJsonObject{ { "name", "net.minecraftforge:forge:1.12.2-14.23.5.2860" } } } } };
    return zipBytes({ { "version.json", QJsonDocument(version).toJson() } });
}

}  // namespace

using PackInstallChecks::Outcome;

class TechnicInstallTasksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<InstanceStagingFixture> staging;
    std::shared_ptr<SettingsObject> global;
    // These three lists describe the latest run(), which clears them at its start. A test that
    // runs two installs must read them before the second one.
    QStringList statuses;
    QStringList warnings;
    // Pairs of current and total, recorded until the status "Extracting modpack" arrives, so they
    // cover the download alone.
    QList<QPair<qint64, qint64>> progress;

    QString instancesDir() const { return env->path("instances"); }

    // Gives the task a fixed name and icon and attaches the recorders before starting it, so that
    // the first status is not lost. The callback whileRunning receives the wrapper around the
    // task, which is how a test can step in before the end.
    Outcome run(InstanceTask *task, const std::function<void(Task &)> &whileRunning = {})
    {
        task->setName(InstanceName(QStringLiteral("Tekkit"), QStringLiteral("1.0")));
        task->setIconKey(QStringLiteral("default"));
        statuses.clear();
        warnings.clear();
        progress.clear();
        connect(task, &Task::status, this, [this](const QString &text) { statuses << text; });
        connect(task, &Task::warningLogged, this, [this](const QString &text) { warnings << text; });
        connect(task, &Task::progress, this, [this](qint64 current, qint64 total) {
            // Progress after the extraction has begun is left out, because it may pass the middle
            // of the bar and would break the check on the download's share.
            if (!statuses.contains("Extracting modpack"))
                progress.append({ current, total });
        });
        return PackInstallChecks::runWrapped(*staging, task, whileRunning);
    }

    Outcome runSingleZip(const QUrl &url, const QString &minecraft = QStringLiteral("1.12.2"),
                         const std::function<void(Task &)> &whileRunning = {})
    {
        return run(new Technic::SingleZipPackInstallTask(url, minecraft), whileRunning);
    }
    Outcome runSolder(const QString &pack, const QString &build, const QString &minecraft = QStringLiteral("1.6.4"))
    {
        // Used here for the API address. The routes a test has registered through another,
        // temporary Solder on the same server still answer, so a test serves its build first and
        // then calls this.
        Solder solder(*server);
        return run(new Technic::SolderPackInstallTask(env->network(), solder.apiUrl(), pack, build, minecraft));
    }

    QString onlyInstance() const { return PackInstallChecks::onlyInstance(instancesDir()); }
    QStringList escapedFiles() const { return PackInstallChecks::escapedFiles(env->path(), instancesDir()); }

    // A failed QCOMPARE returns from this helper but not from the test that called it, so the
    // tests call it as their last step.
    void verifyNothingLeft() const
    {
        QCOMPARE(PackInstallChecks::instanceFolders(instancesDir()), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }

    // A zip of the entries, with a link entry "out" to the folder "outside" of the test when asked.
    QByteArray hostileZip(const ZipFixture::Entries &entries, bool linkOut)
    {
        const QString path = env->path("hostile.zip");
        // Starts from no file, so entries of an earlier archive cannot remain in this one.
        QFile::remove(path);
        KVLZip::ArchiveWriter zip(path);
        // Every failure in here returns an empty array. The caller checks for that before
        // installing, so a broken fixture is not taken for a refused archive.
        if (!zip.open())
            return {};
        // The link goes in ahead of the files. An extractor working in order then meets "out"
        // first, and "out/escaped-f" would be written through it into the folder "outside".
        if (linkOut) {
            QDir().mkpath(env->path("outside"));
            const QString link = env->path("link-to-outside");
            // QFile::link does not replace an existing file, so a link left at this path would
            // make it fail.
            QFile::remove(link);
            if (!QFile::link(env->path("outside"), link) || !zip.addFile(link, QStringLiteral("out")))
                return {};
        }
        for (const auto &[name, data] : entries) {
            if (!zip.addFile(name, data))
                return {};
        }
        // The archive has to be finished on disk before its bytes are read back; a zip's directory
        // of entries is written at the end.
        zip.close();
        return TestFiles::read(path);
    }

private slots:
    // Sends QStandardPaths to test locations, which keeps the run away from the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        // The single zip is downloaded through this cache base, and singleZipInstallsThePack()
        // looks for the stored file below the same folder.
        env->cache()->addBase("general", env->path("cache"));
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        global = TestInstances::makeGlobalSettings(env->path("global.cfg"));
        // Comes last because it needs the folder inside env and the global settings made just
        // above.
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), global);
    }

    void cleanup()
    {
        // The processor is a static hook that outlives a test. Without this, the one set by
        // importOfATechnicZip() would remain for whichever test runs next.
        PackImporters::setTechnicProcessor({});
        // Objects given to deleteLater() wait for an event loop that no longer runs here.
        // Delivering their deletion now destroys them while the environment and server still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        server.reset();
        env.reset();
    }

    // The zip lands in the game folder through the "general" cache; a second install asks the
    // server again, conditionally, and takes the cached copy on 304.
    void singleZipInstallsThePack()
    {
        const QByteArray zip = zipBytes({ { "bin/modpack.jar", forgeJar() },
                                          { "config/pack.cfg", "setting=1\n" },
                                          { "mods/a.jar", "mod a" } });
        int served = 0;
        server->route("GET", "/packs/tekkit/pack.zip", [&](const RecordedRequest &request) {
            ++served;
            // The first request carries no tag and gets the whole zip with the tag "v1". The
            // second sends "v1" back and gets a 304 without a body, so its content can come from
            // the cache alone.
            if (request.header("If-None-Match") == "\"v1\"")
                return FakeReply::statusOnly(304).header("ETag", "\"v1\"");
            return FakeReply::text(zip, 200, "application/zip").header("ETag", "\"v1\"");
        });
        const QUrl url(server->baseUrl() + "/packs/tekkit/pack.zip");

        const auto outcome = runSingleZip(url, "1.12.2");
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(statuses.first(), "Downloading modpack:\n" + url.toString());
        QVERIFY(statuses.contains("Extracting modpack"));
        // The download fills at most the first half of the bar.
        QVERIFY(!progress.isEmpty());
        // Twice the current value may not exceed the total: 50 of 100 passes, 51 of 100 fails. The
        // second half is left for the extraction.
        for (const auto &[current, total] : std::as_const(progress))
            QVERIFY2(current * 2 <= total, qPrintable(QStringLiteral("%1 of %2").arg(current).arg(total)));

        const QString root = onlyInstance();
        QVERIFY(!root.isEmpty());
        QCOMPARE(PackInstallChecks::components(root), QStringList({ "*net.minecraft=1.12.2", "net.minecraftforge=14.23.5.2860" }));
        QCOMPARE(PackInstallChecks::filesBelow(FS::PathCombine(root, "minecraft")),
                 QStringList({ "bin/modpack.jar", "config/pack.cfg", "mods/a.jar" }));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/mods/a.jar")), QByteArray("mod a"));
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("Tekkit 1.0"));
        // run() sets the icon key "default", yet the instance's setting reads back empty. Compare
        // importOfATechnicZip(), where "technic" is kept.
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString());
        // Cached under the host, "/" and the path.
        QCOMPARE(TestFiles::read(env->path("cache/127.0.0.1/packs/tekkit/pack.zip")), zip);

        const auto again = runSingleZip(url, "1.12.2");
        QCOMPARE(again.state, Task::State::Succeeded);
        // Two requests for two installs show that the cached copy was not used without asking the
        // server.
        QCOMPARE(served, 2);
        QCOMPARE(server->requests("GET", "/packs/tekkit/pack.zip").last().header("If-None-Match"), QByteArray("\"v1\""));
        // The list has to be read again from disk to see the new folders. Both installs have the
        // same name, and the second must not replace the first.
        staging->list().loadList();
        QCOMPARE(staging->list().rowCount(), 2);
    }

    // Three archives in order into the game folder, the later over the earlier; the build's
    // game version wins; an archive without digest is named in a warning.
    void solderInstallsTheBuild()
    {
        Solder solder(*server);
        // Archives 0 and 2 both hold config/a.cfg, so the content tells which was extracted last.
        // Archive 1 has an empty digest and a modpack.jar whose four numbers, 10, 13, 4 and 1614,
        // should become the Forge version 10.13.4.1614.
        solder.serveBuild("tekkit", "1.0.5", "1.7.10",
                          { { zipBytes({ { "config/a.cfg", "from 0" }, { "mods/base.jar", "base" } }) },
                            { zipBytes({ { "bin/modpack.jar", zipBytes({ { "forgeversion.properties",
                                                                            "forge.major.number=10\nforge.minor.number=13\n"
                                                                            "forge.revision.number=4\nforge.build.number=1614\n" } }) } }),
                              "" },
                            { zipBytes({ { "config/a.cfg", "from 2" } }) } });
        // Asks with 1.6.4 although the build says 1.7.10, so that the component checked below
        // shows which of the two was used.
        const auto outcome = runSolder("tekkit", "1.0.5", "1.6.4");
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(statuses.first(), QString("Resolving modpack files"));
        // Archives are named from zero, so archive-1 is the second one. Comparing the whole list
        // also proves that the two with digests raised no warning.
        QCOMPARE(warnings, QStringList{ "The archive archive-1 of the modpack has no checksum; it was not verified." });

        QCOMPARE(server->requests("GET", Solder::buildPath("tekkit", "1.0.5")).size(), 1);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(server->requests("GET", Solder::archivePath(i)).size(), 1);
        const QString root = onlyInstance();
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/config/a.cfg")), QByteArray("from 2"));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/mods/base.jar")), QByteArray("base"));
        // This modpack.jar has no version.json, and it is also expected as a jar mod, hence the
        // extra "jarmod" component that the single zip test does not have.
        QCOMPARE(PackInstallChecks::components(root),
                 QStringList({ "*net.minecraft=1.7.10", "jarmod", "net.minecraftforge=10.13.4.1614" }));
        QCOMPARE(PackInstallChecks::jarMods(root).size(), 1);
        QCOMPARE(PackInstallChecks::patchCount(root), 1);
    }

    void solderBuildWithoutArchives()
    {
        // An empty game version in the build falls back to the one given to the task, here 1.6.4.
        // The game folder must exist even though no archive was there to create it.
        Solder(*server).serveBuild("empty", "1", "", {});
        QCOMPARE(runSolder("empty", "1", "1.6.4").state, Task::State::Succeeded);
        const QString root = onlyInstance();
        QVERIFY(QFileInfo(FS::PathCombine(root, "minecraft")).isDir());
        QCOMPARE(PackInstallChecks::components(root), QStringList{ "*net.minecraft=1.6.4" });
    }

    // Pack and build from outside stay one segment each of the build's address.
    void solderAddressKeepsItsSegments()
    {
        // Put into the address unescaped, "b?x=1" would ask for build "b" with the query "x=1".
        // The recorded path must hold the question mark and the query must be empty. With no
        // archives, the build is the single request.
        Solder(*server).serveBuild("tekkit", "b?x=1", "1.7.10", {});
        QCOMPARE(runSolder("tekkit", "b?x=1").state, Task::State::Succeeded);
        const auto requests = server->requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().path, QString("/api/modpack/tekkit/b?x=1"));
        QVERIFY(requests.first().query.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");  // "single" or "solder"
        QTest::addColumn<QByteArray>("buildReply");
        QTest::addColumn<QList<Archive>>("archives");
        // An empty prefix matches every reason; such rows merely require that failures() finds
        // some text.
        QTest::addColumn<QString>("reason");  // a prefix of the reason

        const QByteArray zip = zipBytes({ { "config/a.cfg", "x" } });
        // With no archive listed, failures() registers no route, so the server has nothing to
        // serve for the zip.
        QTest::newRow("single: pack missing") << "single" << QByteArray() << QList<Archive>{} << "";
        QTest::newRow("single: not a zip") << "single" << QByteArray() << QList<Archive>{ { "no zip here" } } << "Failed to extract modpack";
        // The jar is a valid zip without version.json, and failures() passes an empty game version
        // to the single zip task, so there is nothing to take the version from.
        QTest::newRow("single: processor fails")
            << "single" << QByteArray() << QList<Archive>{ { zipBytes({ { "bin/modpack.jar", zipBytes({ { "a.class", "x" } }) } }) } }
            << "Could not find \"version.json\" inside \"bin/modpack.jar\", but Minecraft version is unknown";
        QTest::newRow("solder: reply no JSON") << "solder" << QByteArray("<html>") << QList<Archive>{} << "The Solder server's reply is not valid JSON";
        QTest::newRow("solder: build without mods")
            << "solder" << QByteArray(R"({"minecraft":"1.7.10"})") << QList<Archive>{}
            << "Could not understand pack manifest:\n'mods's parent does not contain 'mods'";
        // An MD5 digest is 32 hex digits, so index 31 is the last. A "0" becomes "1" and any other
        // digit becomes "0", which guarantees a different but well-formed digest.
        QString wrong = TechnicFakes::md5(zip);
        wrong[31] = wrong[31] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        // The first archive keeps its right digest, so the install must fail on the second one and
        // also drop what it had already fetched.
        QTest::newRow("solder: digest off by its last digit") << "solder" << QByteArray() << QList<Archive>{ { zip }, { zip, wrong } } << "";
        QTest::newRow("solder: digest that is no MD5")
            << "solder" << QByteArray() << QList<Archive>{ { zip, "abc" } } << "The archive archive-0 of the modpack has an invalid checksum";
        QTest::newRow("solder: second archive not a zip")
            << "solder" << QByteArray() << QList<Archive>{ { zip }, { "no zip" } } << "Failed to extract modpack";
    }
    void failures()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, buildReply);
        QFETCH(QList<Archive>, archives);
        QFETCH(QString, reason);

        Outcome outcome;
        if (kind == QLatin1String("single")) {
            if (!archives.isEmpty())
                server->route("GET", "/pack.zip", FakeReply::text(archives.first().bytes));
            outcome = runSingleZip(QUrl(server->baseUrl() + "/pack.zip"), "");
        } else {
            Solder(*server).serveBuild("p", "1", "1.7.10", archives);
            // Registered after serveBuild() so that it takes the place of the generated build
            // reply. The test is for null, not empty: rows with QByteArray() keep the generated
            // reply.
            if (!buildReply.isNull())
                server->route("GET", Solder::buildPath("p", "1"), FakeReply::json(buildReply));
            outcome = runSolder("p", "1");
        }
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.startsWith(reason), qPrintable(outcome.reason));
        QVERIFY(!outcome.reason.isEmpty());
        verifyNothingLeft();
    }

    // Addresses the server hands out must be https (or this machine).
    void insecureAddresses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        QTest::newRow("single zip over http") << "single" << "http://packs.example.invalid/p.zip"
                                              << "The modpack's address is not a secure one: http://packs.example.invalid/p.zip";
        QTest::newRow("single zip over ftp") << "single" << "ftp://packs.example.invalid/p.zip"
                                             << "The modpack's address is not a secure one: ftp://packs.example.invalid/p.zip";
        // The build itself comes from the fake server on this machine and is accepted; the address
        // inside its reply is what must be turned down.
        QTest::newRow("solder archive over http") << "archive" << "http://cdn.example.invalid/a.zip"
                                                  << "The archive a of the modpack has no secure address: http://cdn.example.invalid/a.zip";
        QTest::newRow("solder archive as a file") << "archive" << "file:///etc/passwd"
                                                  << "The archive a of the modpack has no secure address: file:///etc/passwd";
        QTest::newRow("solder api over http") << "solder" << "http://solder.example.invalid/api"
                                              << "The Solder server's address is not a secure one: http://solder.example.invalid/api";
    }
    void insecureAddresses()
    {
        QFETCH(QString, kind);
        QFETCH(QString, url);
        QFETCH(QString, reason);
        Outcome outcome;
        if (kind == QLatin1String("single")) {
            outcome = runSingleZip(QUrl(url));
        } else if (kind == QLatin1String("solder")) {
            outcome = run(new Technic::SolderPackInstallTask(env->network(), QUrl(url), "p", "1", "1.7.10"));
        } else {
            // Written by hand because the row supplies the archive's address, where serveBuild()
            // would supply its own.
            const QJsonObject build{ { "minecraft", "1.7.10" },
                                     { "mods", QJsonArray{ QJsonObject{ { "name", "a" }, { "md5", "" }, { "url", url } } } } };
            server->route("GET", Solder::buildPath("p", "1"), FakeReply::json(QJsonDocument(build)));
            outcome = runSolder("p", "1");
        }
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, reason);
        // The archive rows reach the fake server once, for the build that names the address. The
        // other rows point elsewhere, so it must see no request.
        QCOMPARE(server->requests().size(), kind == QLatin1String("archive") ? 1 : 0);
        verifyNothingLeft();
    }

    // Nothing a pack zip names lands outside the staging folder.
    void hostileArchives_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<ZipFixture::Entries>("entries");
        QTest::addColumn<bool>("linkOut");
        QTest::addColumn<bool>("refused");

        for (const QString kind : { "single", "solder" }) {
            // Starts a row with the kind already filled in and returns it, so the remaining three
            // columns can be streamed on. Every case thus runs for both tasks.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(kind + ": " + name)) << kind; };
            row("parent") << ZipFixture::Entries{ { "ok.txt", "x" }, { "../escaped-a", "x" } } << false << true;
            // One ".." undoes "config" and the other two climb above the extraction folder, so
            // looking at the start of the name is not enough.
            row("parent inside the path") << ZipFixture::Entries{ { "config/../../../escaped-b", "x" } } << false << true;
            // The path of "minecraft-x" begins with the same characters as that of "minecraft".
            // Comparing the two as plain strings, without the separator, would take the file for
            // one inside the folder.
            row("sibling sharing the prefix") << ZipFixture::Entries{ { "../minecraft-x/escaped-c", "x" } } << false << true;
            // Rows that are not refused assert no outcome, just that nothing landed outside.
            row("absolute: made relative") << ZipFixture::Entries{ { "@ABS@/escaped-d", "x" } } << false << false;
            row("backslashes") << ZipFixture::Entries{ { "..\\..\\escaped-e", "x" } } << false << false;
            row("link out, then a file through it") << ZipFixture::Entries{ { "out/escaped-f", "x" } } << true << true;
        }
    }
    void hostileArchives()
    {
        QFETCH(QString, kind);
        QFETCH(ZipFixture::Entries, entries);
        QFETCH(bool, linkOut);
        QFETCH(bool, refused);
        // Filled in here because each row gets a new environment, whose path is not known when the
        // rows are made.
        for (auto &entry : entries)
            entry.first.replace("@ABS@", env->path());
        const QByteArray zip = hostileZip(entries, linkOut);
        QVERIFY(!zip.isEmpty());

        Outcome outcome;
        if (kind == QLatin1String("single")) {
            server->route("GET", "/pack.zip", FakeReply::text(zip));
            outcome = runSingleZip(QUrl(server->baseUrl() + "/pack.zip"));
        } else {
            // The hostile archive comes second, after a good one, so the refusal must also clear
            // away what the first had put into staging.
            Solder(*server).serveBuild("p", "1", "1.7.10", { { zipBytes({ { "config/first.cfg", "1" } }) }, { zip } });
            outcome = runSolder("p", "1");
        }
        QCOMPARE(escapedFiles(), QStringList());
        // Checked separately for files written through the link. The listing is also empty when
        // the folder was never made, as in the rows without a link.
        QCOMPARE(QDir(env->path("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (refused) {
            QCOMPARE(outcome.state, Task::State::Failed);
            QCOMPARE(outcome.reason, QString("Failed to extract modpack"));
            verifyNothingLeft();
        }
    }

    // Refused before the download reports progress, taken while it runs.
    void abortDuringTheDownload_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("single zip") << "single";
        QTest::newRow("solder archives") << "solder";
    }
    void abortDuringTheDownload()
    {
        QFETCH(QString, kind);
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        InstanceTask *task = nullptr;
        QString waitFor;
        if (kind == QLatin1String("single")) {
            server->route("GET", "/slow.zip", silent);
            task = new Technic::SingleZipPackInstallTask(QUrl(server->baseUrl() + "/slow.zip"), "1.12.2");
            waitFor = "/slow.zip";
        } else {
            Solder(*server).serveBuild("p", "1", "1.7.10", { { "never sent" } });
            // Replaces the archive's route from serveBuild() with one that never answers, which
            // holds the download open until the abort.
            server->route("GET", Solder::archivePath(0), silent);
            task = new Technic::SolderPackInstallTask(env->network(), Solder(*server).apiUrl(), "p", "1", "1.7.10");
            waitFor = Solder::archivePath(0);
        }
        // Both flags start at the value that fails the checks below, so a callback that never
        // runs, or that returns early from a timed-out wait, cannot pass the test.
        bool early = true;
        bool taken = false;
        const auto outcome = run(task, [&](Task &wrapper) {
            early = task->abort();
            // Waiting for the request makes sure the download is under way. A wrapper that has
            // already finished ends the wait too, so a task that failed early does not cost the
            // full 30 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!server->requests("GET", waitFor).isEmpty() || wrapper.isFinished(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(wrapper.canAbort() || wrapper.isFinished(), 30000);
            taken = wrapper.abort();
        });
        QVERIFY(!early);
        QVERIFY(taken);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        verifyNothingLeft();
    }

    // The user gets read and write on what a pack brought, and execute on its folders; links
    // and what they lead to are left alone.
    void permissionFix()
    {
        const QString root = env->path("fix");
        QVERIFY(TestFiles::write(root + "/minecraft/config/read-only.cfg", "x"));
        QVERIFY(TestFiles::write(root + "/minecraft/fine.txt", "x"));
        QVERIFY(QDir().mkpath(root + "/minecraft/closed"));
        QVERIFY(TestFiles::write(env->path("outside-file"), "x"));
        QVERIFY(QFile::setPermissions(env->path("outside-file"), QFile::ReadUser));
        QVERIFY(QFile::link(env->path("outside-file"), root + "/minecraft/link"));
        QVERIFY(QFile::setPermissions(root + "/minecraft/config/read-only.cfg", QFile::ReadUser | QFile::ReadGroup));
        // A folder without execute permission cannot be entered, even by its owner, so this is the
        // case where the execute bit has to be added.
        QVERIFY(QFile::setPermissions(root + "/minecraft/closed", QFile::ReadUser | QFile::WriteUser));
        const auto fine = QFileInfo(root + "/minecraft/fine.txt").permissions();

        // Never started; it gives fixPermissions() a task to report to, and the spy then shows
        // that no warning was logged.
        class Probe final : public Task {
        protected:
            void executeTask() override {}
        } task;
        QSignalSpy warned(&task, &Task::warningLogged);
        TechnicInstall::fixPermissions(root, task);
        QCOMPARE(warned.size(), 0);
        // The mode bits, as the owner flags read them.
        const auto mode = [](const QString &path) {
            return QFileInfo(path).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::WriteGroup | QFile::ExeGroup);
        };
        // Write is added for the owner while the group keeps its plain read: mode 0440 becomes
        // 0640. The folder below goes from 0600 to 0700.
        QCOMPARE(mode(root + "/minecraft/config/read-only.cfg"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(mode(root + "/minecraft/closed"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QFileInfo(root + "/minecraft/fine.txt").permissions(), fine);
        // Still read-only, which shows that the link inside the pack was not followed.
        QCOMPARE(mode(env->path("outside-file")), QFile::ReadOwner);
    }

    // The import of a Technic zip runs the processor installed at start-up.
    void importOfATechnicZip()
    {
        PackImporters::setTechnicProcessor([](const TechnicImportRequest &request, std::function<void()> succeeded,
                                              std::function<void(const QString &)> failed) {
            // Passes an empty game version, so the 1.12.2 expected below has to come from the
            // version.json that forgeJar() writes.
            TechnicInstall::runProcessor(request, QString(), false, succeeded, failed);
        });
        const QString zip = env->path("technic.zip");
        QVERIFY(ZipFixture::write(zip, { { "bin/modpack.jar", forgeJar() }, { "mods/m.jar", "m" } }));
        auto *task = new InstanceImportTask(QUrl::fromLocalFile(zip));
        // This test does not go through run(), so it sets the name and icon itself before wrapping
        // the task.
        task->setName(InstanceName(QStringLiteral("Imported"), QString()));
        task->setIconKey(QStringLiteral("technic"));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        InstanceStagingFixture::run(*wrapper, 60000);
        // Compared before the state so that a failure prints its reason.
        QCOMPARE(wrapper->failReason(), QString());
        QCOMPARE(wrapper->getState(), Task::State::Succeeded);
        const QString root = onlyInstance();
        QCOMPARE(PackInstallChecks::components(root), QStringList({ "*net.minecraft=1.12.2", "net.minecraftforge=14.23.5.2860" }));
        QCOMPARE(TestFiles::read(FS::PathCombine(root, "minecraft/mods/m.jar")), QByteArray("m"));
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString("technic"));
    }
};

// Runs on a QCoreApplication, without a display. The moc file has to be included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TechnicInstallTasksTest)
#include "tst_TechnicInstallTasks.moc"
