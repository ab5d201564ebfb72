/*
 * Checks the installation of legacy FTB packs from the download to the finished instance, against
 * a local web service. The base address is passed through an environment variable, which has to be
 * set before the overrides are reloaded and before a task is created. The tests build a zip in
 * memory or on disk, serve it, and call install(), which runs the wrapped task and records its
 * status texts and warnings. Afterwards they compare the outcome, the requests the server saw and
 * the files left on disk. Failed or aborted installs must leave neither an instance nor a staging
 * folder.
 */
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "modplatform/LegacyFTBFakes.h"
#include "modplatform/PackInstallChecks.h"
#include "modplatform/TechnicFakes.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"
#include "support/ZipFixture.h"

#include "core/Config.h"
#include "core/FileSystem.h"
#include "instances/InstanceList.h"
#include "modplatform/legacy_ftb/PackInstallTask.h"
#include "net/HttpMetaCache.h"

using TechnicFakes::zipBytes;

namespace {

// Builds a pack.json that holds nothing but library names, as the Forge version is worked out from
// these.
QByteArray packJson(const QStringList &libraries)
{
    QJsonArray array;
    for (const QString &name : libraries)
        array.append(QJsonObject{ { "name", name } });
    return QJsonDocument(QJsonObject{ { "libraries", array } }).toJson();
}

// The game version 1.6.4 and the pack version 1.2.5 differ on purpose, so a mix-up shows: the
// first appears in the expected components, the second in addresses and the instance name.
LegacyFTB::Modpack myPack(LegacyFTB::PackType type = LegacyFTB::PackType::Public)
{
    LegacyFTB::Modpack pack;
    pack.name = "MyPack";
    pack.dir = "MyPack";
    pack.file = "MyPack.zip";
    pack.mcVersion = "1.6.4";
    pack.oldVersions = { "1.2.5" };
    pack.currentVersion = "1.2.5";
    pack.type = type;
    return pack;
}

// The dots of version 1.2.5 become underscores in the address. This is the place for public packs;
// private ones are served from /privatepacks.
const QString zipPath = QStringLiteral("/modpacks/MyPack/1_2_5/MyPack.zip");

}  // namespace

using PackInstallChecks::Outcome;

class LegacyFTBPackInstallTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    std::unique_ptr<InstanceStagingFixture> staging;
    std::shared_ptr<SettingsObject> global;
    // Both lists are cleared at the start of install(), so they describe the latest run only.
    QStringList statuses;
    QStringList warnings;

    QString instancesDir() const { return env->path("instances"); }

    // Runs one installation of version 1.2.5 to its end. The optional callback gets both the inner
    // task and its wrapper while they are running, which the abort tests need.
    Outcome install(const LegacyFTB::Modpack &pack, const QString &icon = "default",
                    const std::function<void(LegacyFTB::PackInstallTask &, Task &)> &whileRunning = {})
    {
        auto *task = new LegacyFTB::PackInstallTask(env->network(), pack, "1.2.5");
        task->setName(InstanceName(pack.name, "1.2.5"));
        task->setIconKey(icon);
        statuses.clear();
        warnings.clear();
        connect(task, &Task::status, this, [this](const QString &s) { statuses << s; });
        connect(task, &Task::warningLogged, this, [this](const QString &s) { warnings << s; });
        // The lambda adds the inner task to the callback's arguments. It captures by reference, so
        // it may be used only until install() returns. Without a callback an empty function is
        // passed on, since a lambda calling the empty whileRunning would throw.
        return PackInstallChecks::runWrapped(*staging, task,
                                             whileRunning ? [&](Task &w) { whileRunning(*task, w); } : std::function<void(Task &)>());
    }

    QString onlyInstance() const { return PackInstallChecks::onlyInstance(instancesDir()); }
    // A failing comparison in here returns from this helper only: the test is marked as failed,
    // but its caller carries on with the next line.
    void verifyNothingLeft() const
    {
        QCOMPARE(PackInstallChecks::instanceFolders(instancesDir()), QStringList());
        QCOMPARE(staging->staged(), QStringList());
    }
    void serve(const QByteArray &zip) { LegacyFTBFakes::serveZip(*server, myPack(), "1.2.5", zip); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The order is fixed by what each step needs: the server must have started before its address
    // is read, and the overrides are reloaded after the variable is set, so that tasks see the
    // local address.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        // Downloaded packs are kept under this base; addressesAndCache() looks for the zip in the
        // same folder.
        env->cache()->addBase("FTBPacks", env->path("cache/FTBPacks"));
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        qputenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL", (server->baseUrl() + "/").toUtf8());
        Config::reloadOverrides();
        global = TestInstances::makeGlobalSettings(env->path("global.cfg"));
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), global);
    }
    void cleanup()
    {
        // Delivers pending deleteLater() calls now, while the objects they may refer to still
        // exist. The fixtures are then taken down in reverse order of their creation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        // The variable is removed before the second reload, so the address of a stopped server
        // does not linger in the configuration.
        qunsetenv("TORVELLAHOLD_LEGACY_FTB_BASE_URL");
        Config::reloadOverrides();
        server.reset();
        env.reset();
    }

    void installMethods_data()
    {
        // An empty reason stands for a successful install. The rows cover the two ways to install,
        // Forge named in pack.json and jar mods in instMods, each alone, both together, and
        // neither. The components are compared in order, with Forge ahead of the jar mods.
        QTest::addColumn<ZipFixture::Entries>("zip");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("components");
        QTest::addColumn<QStringList>("gameFiles");

        // The unrelated library comes first and must be passed over. The file list has
        // config/a.cfg alone, so pack.json must not remain in the game folder.
        QTest::newRow("forge from pack.json")
            << ZipFixture::Entries{ { "minecraft/config/a.cfg", "a" },
                                    { "minecraft/pack.json", packJson({ "org.x:y:1", "net.minecraftforge:minecraftforge:9.11.1.965" }) } }
            << "" << QStringList{ "*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965" } << QStringList{ "config/a.cfg" };
        QTest::newRow("forge cut of the game version and hyphens")
            << ZipFixture::Entries{ { "minecraft/pack.json", packJson({ "net.minecraftforge:forge:1.6.4-9.11.1.965-1.6.4" }) } }
            << "" << QStringList{ "*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965" } << QStringList{};
        QTest::newRow("jar mods, no pack.json")
            << ZipFixture::Entries{ { "minecraft/mods/m.jar", "m" }, { "instMods/a.jar", "a" }, { "instMods/b.zip", "b" } } << ""
            << QStringList{ "*net.minecraft=1.6.4", "jarmod", "jarmod" } << QStringList{ "mods/m.jar" };
        QTest::newRow("jar mods and forge both")
            << ZipFixture::Entries{ { "minecraft/pack.json", packJson({ "net.minecraftforge:minecraftforge:9.11.1.965" }) },
                                    { "instMods/a.jar", "a" } }
            << "" << QStringList{ "*net.minecraft=1.6.4", "net.minecraftforge=9.11.1.965", "jarmod" } << QStringList{};
        // The zip has no minecraft folder at all. Jar mods alone are enough, so its absence must
        // not fail the install.
        QTest::newRow("jar mods without a game folder")
            << ZipFixture::Entries{ { "instMods/a.jar", "a" } } << "" << QStringList{ "*net.minecraft=1.6.4", "jarmod" } << QStringList{};
        QTest::newRow("pack.json without forge")
            << ZipFixture::Entries{ { "minecraft/pack.json", packJson({ "org.x:y:1" }) } } << "No installation method found!" << QStringList{}
            << QStringList{};
        // Unreadable JSON gets no message of its own; it ends like a pack.json without Forge,
        // because no way to install is found.
        QTest::newRow("pack.json that is no JSON")
            << ZipFixture::Entries{ { "minecraft/pack.json", "{ nope" } } << "No installation method found!" << QStringList{} << QStringList{};
    }
    void installMethods()
    {
        QFETCH(ZipFixture::Entries, zip);
        QFETCH(QString, reason);
        QFETCH(QStringList, components);
        QFETCH(QStringList, gameFiles);
        serve(zipBytes(zip));
        const auto outcome = install(myPack());
        // Checked ahead of the outcome, so it holds for failing rows too: the zip is fetched
        // exactly once.
        QCOMPARE(server->requests("GET", zipPath).size(), 1);
        if (!reason.isEmpty()) {
            QCOMPARE(outcome.state, Task::State::Failed);
            QCOMPARE(outcome.reason, reason);
            verifyNothingLeft();
            return;
        }
        // The reason is compared before the state, so that an unexpected failure shows its message
        // and not just a differing state.
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(statuses, QStringList({ "Downloading zip for MyPack", "Extracting modpack", "Installing modpack" }));
        QCOMPARE(warnings, QStringList{ "The zip MyPack.zip of the pack comes without a checksum; it was not verified." });
        const QString root = onlyInstance();
        QCOMPARE(PackInstallChecks::components(root), components);
        QCOMPARE(PackInstallChecks::filesBelow(FS::PathCombine(root, "minecraft")), gameFiles);
        // The zip is unpacked into a folder of its own inside the instance, which must be gone
        // once the files have been moved.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(root, "unzip")));
        // Ties the stored jar mod files to the component list: two "jarmod" entries, as for a.jar
        // and b.zip, call for two files.
        QCOMPARE(PackInstallChecks::jarMods(root).size(), int(components.count("jarmod")));
        QCOMPARE(PackInstallChecks::setting(root, "name"), QString("MyPack 1.2.5"));
        QCOMPARE(PackInstallChecks::setting(root, "iconKey"), QString("ftb_logo"));
    }

    // Public and private packs lie in different folders; the cache keeps "dir/version/file";
    // a second install asks again, conditionally.
    void addressesAndCache()
    {
        const QByteArray zip = zipBytes({ { "instMods/a.jar", "a" } });
        int served = 0;
        server->route("GET", "/privatepacks/MyPack/1_2_5/MyPack.zip", [&](const RecordedRequest &request) {
            ++served;
            // A request that carries the stored tag gets a 304 without the zip, so the second
            // install can succeed only with the copy in the cache.
            if (request.header("If-None-Match") == "\"z\"")
                return FakeReply::statusOnly(304).header("ETag", "\"z\"");
            return FakeReply::text(zip).header("ETag", "\"z\"");
        });
        QCOMPARE(install(myPack(LegacyFTB::PackType::Private), "chosen").state, Task::State::Succeeded);
        QCOMPARE(TestFiles::read(env->path("cache/FTBPacks/MyPack/1_2_5/MyPack.zip")), zip);
        // Has to come before the second install, as onlyInstance() relies on there being a single
        // folder.
        QCOMPARE(PackInstallChecks::setting(onlyInstance(), "iconKey"), QString("chosen"));

        QCOMPARE(install(myPack(LegacyFTB::PackType::Private)).state, Task::State::Succeeded);
        // One request for each install: the cached file is neither used unasked nor fetched in
        // full again. The public address must stay untouched, since the pack is private.
        QCOMPARE(served, 2);
        QCOMPARE(server->requests().last().header("If-None-Match"), QByteArray("\"z\""));
        QCOMPARE(server->requests("GET", zipPath).size(), 0);
        staging->list().loadList();
        QCOMPARE(staging->list().rowCount(), 2);
    }

    // Folder, version and file name are each one segment: nothing is asked for otherwise.
    void invalidListEntries_data()
    {
        // Each row spoils one of the two fields and keeps the other good, so a refusal can be put
        // down to that field. The backslash counts as a separator on any platform, and ".." is
        // refused even without a slash.
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("file");
        QTest::newRow("dir with a parent") << "../MyPack" << "MyPack.zip";
        QTest::newRow("dir ..") << ".." << "MyPack.zip";
        QTest::newRow("file with a slash") << "MyPack" << "x/MyPack.zip";
        QTest::newRow("file with a backslash") << "MyPack" << "..\\MyPack.zip";
        QTest::newRow("empty file") << "MyPack" << "";
    }
    void invalidListEntries()
    {
        QFETCH(QString, dir);
        QFETCH(QString, file);
        auto pack = myPack();
        pack.dir = dir;
        pack.file = file;
        const auto outcome = install(pack);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY2(outcome.reason.startsWith("The pack list names an invalid download for MyPack"), qPrintable(outcome.reason));
        // No request at all shows that the entry is checked before the download starts, and not
        // merely rejected by the server.
        QCOMPARE(server->requests().size(), 0);
        verifyNothingLeft();
    }

    void hostileZip_data()
    {
        // Each entry but the absolute one must make the whole extraction fail, not just be
        // skipped.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("refused");
        QTest::newRow("parent") << "../escaped-a" << true;
        QTest::newRow("parent inside") << "minecraft/../../escaped-b" << true;
        // The unpacking folder is called unzip. A bare comparison of path beginnings would accept
        // "unzip-x" as lying within it, although it is a sibling.
        QTest::newRow("sibling sharing the prefix") << "../unzip-x/escaped-c" << true;
        QTest::newRow("backslashes") << "..\\..\\escaped-d" << true;
        // The marker is replaced in the test itself, because data functions run before init() and
        // env does not exist yet at that point.
        QTest::newRow("absolute: made relative") << "@ABS@/escaped-e" << false;
        QTest::newRow("link out") << "link" << true;
    }
    void hostileZip()
    {
        QFETCH(QString, entry);
        QFETCH(bool, refused);
        const QString zipFile = env->path("hostile.zip");
        {
            KVLZip::ArchiveWriter zip(zipFile);
            QVERIFY(zip.open());
            // A good jar mod goes in first, so the pack could be installed if it were not for the
            // second entry. The absolute row depends on it to succeed.
            QVERIFY(zip.addFile("instMods/a.jar", QByteArray("a")));
            if (entry == QLatin1String("link")) {
                QVERIFY(QDir().mkpath(env->path("outside")));
                // Two entries work together here: the first unpacks as a link to the outside
                // folder, and the second is a file below that link, which would be written through
                // it.
                QVERIFY(QFile::link(env->path("outside"), env->path("a-link")));
                QVERIFY(zip.addFile(env->path("a-link"), QStringLiteral("minecraft/out")));
                QVERIFY(zip.addFile("minecraft/out/escaped-e", QByteArray("x")));
            } else {
                QVERIFY(zip.addFile(QString(entry).replace("@ABS@", env->path()), QByteArray("x")));
            }
            // Closing completes the archive, so it must happen before the file is read back and
            // served.
            QVERIFY(zip.close());
        }
        serve(TestFiles::read(zipFile));
        const auto outcome = install(myPack());
        // Inside the instance is fine: the unzip folder goes, and what lies in it with it.
        QCOMPARE(PackInstallChecks::escapedFiles(env->path(), instancesDir()), QStringList());
        // In rows other than the link one this folder was never made; listing a missing folder
        // gives an empty list, so the check holds there as well.
        QCOMPARE(QDir(env->path("outside")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        if (refused) {
            QCOMPARE(outcome.state, Task::State::Failed);
            QCOMPARE(outcome.reason, QString("Failed to extract the zip of MyPack."));
            verifyNothingLeft();
        } else {
            QCOMPARE(outcome.state, Task::State::Succeeded);
        }
    }

    void abortWhileDownloading()
    {
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        server->route("GET", zipPath, silent);
        bool taken = false;
        const auto outcome = install(myPack(), "default", [&](LegacyFTB::PackInstallTask &, Task &wrapper) {
            // Waits for the request to arrive, so that the abort meets a running download. The
            // wait also ends when the task finishes early, and if it times out the lambda returns
            // with taken still false, which the check after the run reports.
            QTRY_VERIFY_WITH_TIMEOUT(!server->requests("GET", zipPath).isEmpty() || wrapper.isFinished(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(wrapper.canAbort() || wrapper.isFinished(), 30000);
            taken = wrapper.abort();
        });
        QVERIFY(taken);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        verifyNothingLeft();
    }

    // From the extraction on the worker writes into the staging folder: an abort is refused
    // and the install ends as it would have.
    void abortRefusedOnceUnpacking()
    {
        serve(zipBytes({ { "instMods/a.jar", "a" } }));
        QList<bool> answers;
        const auto outcome = install(myPack(), "default", [&](LegacyFTB::PackInstallTask &task, Task &) {
            // The abort is called from within the status handler, so it comes just as each step is
            // announced.
            connect(&task, &Task::status, this, [&](const QString &status) {
                if (status == QLatin1String("Extracting modpack") || status == QLatin1String("Installing modpack"))
                    answers << task.abort();
            });
        });
        // One refusal is expected for each of the two steps. A step that was never announced would
        // make the list shorter and fail the test too.
        QCOMPARE(answers, QList<bool>({ false, false }));
        QCOMPARE(outcome.state, Task::State::Succeeded);
    }
};

// No GUI application is needed, as icons appear here only as key texts in the settings.
QTEST_GUILESS_MAIN(LegacyFTBPackInstallTest)
#include "tst_LegacyFTBPackInstall.moc"
