/*
 * Runs the FTB pack install task from start to finish against a local fake web service and checks
 * the result on disk, the failure reason and the requests made. Before each test a small pack is
 * built as JSON entries and served files; a test then alters the entries, serves the manifest and
 * calls the install helper, which runs the task inside the staging wrapper and returns its final
 * state. The manifest is a snapshot, so entries must be changed before it is served. Unattended
 * mode is tested for strict checks on the pack, interactive mode for the smaller set it still
 * applies.
 */
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTest>

#include "game/ProfileTestSupport.h"
#include "instances/TestInstanceFixtures.h"
#include "modplatform/PackInstallChecks.h"
#include "support/FakeWebService.h"
#include "support/InstanceStagingFixture.h"
#include "support/TestFiles.h"

#include "core/Config.h"
#include "core/INIFile.h"
#include "game/ComponentUpdateTask.h"
#include "versions/LaunchProfile.h"
#include "game/PackProfile.h"
#include "instances/InstanceList.h"
#include "modplatform/ftb/FTBPackInstallTask.h"

using Mode = FTB::PackInstallTask::Mode;

namespace {

// The .invalid top-level domain is reserved and does not resolve, so a request that missed the
// redirect below would fail instead of reaching a real host.
const QString fileHost = QStringLiteral("files.example.invalid");
// The numbers are the pack id 23 and the version id 99 that pack() and manifest() use. The part
// before /modpack matches the API base address set in init(), so changing one of these means
// changing the others.
const QString manifestPath = QStringLiteral("/v1/modpacks/public/modpack/23/99");

// A real pack lists https addresses on a file host; this manager sends them to the local fake
// over plain http, so the task sees and checks the addresses as a pack gives them.
class FileHostNetwork final : public QNetworkAccessManager {
public:
    // Each test starts its own fake service, so init() sets this again before any request is made.
    quint16 port = 0;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QUrl url = request.url();
        if (url.host() != fileHost)
            return QNetworkAccessManager::createRequest(op, request, data);
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(port);
        // Copying the request before changing its address keeps the headers and attributes the
        // task has set.
        QNetworkRequest local(request);
        local.setUrl(url);
        return QNetworkAccessManager::createRequest(op, local, data);
    }
};

// Requests released through deleteLater hold replies the manager owns: one for the whole run.
FileHostNetwork &network()
{
    // The manager is created on first use and never deleted, so no reply it owns can be destroyed
    // under a request that still waits for its deferred deletion.
    static auto *manager = new FileHostNetwork();
    return *manager;
}

QString sha1(const QByteArray &data)
{
    // toHex() gives 40 lower-case digits, which is why the pack needs a separate entry to cover an
    // upper-case digest.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

QJsonObject target(const QString &type, const QString &name, const QString &version)
{
    return { { "id", 1 }, { "type", type }, { "name", name }, { "version", version }, { "updated", 1 } };
}

// Builds one manifest entry. The size is 1 whatever the content, so the tests do not depend on a
// true size; path, name, address, digest and the server-only flag are what they vary.
QJsonObject fileEntry(const QString &path, const QString &name, const QString &url, const QString &hash,
                      bool serverOnly = false)
{
    return { { "id", 1 },           { "type", "mod" },       { "path", path },          { "name", name },
             { "version", "1" },    { "url", url },          { "sha1", hash },          { "size", 1 },
             { "clientonly", false }, { "serveronly", serverOnly }, { "optional", false }, { "updated", 1 } };
}

// Applies one edit, given as JSON text, to a top-level key; "-" removes it.
QJsonObject edited(QJsonObject object, const QString &key, const QString &json)
{
    // Table rows that need no edit pass an empty key and get the manifest back as it was.
    if (key.isEmpty())
        return object;
    // A lone dash is not valid JSON, so it can't be mistaken for a value to store.
    if (json == QLatin1String("-"))
        object.remove(key);
    else
        object[key] = QJsonDocument::fromJson("[" + json.toUtf8() + "]").array().at(0);
    return object;
}

}  // namespace

// Holds the environment, the fake service and the pack of the running test. Qt Test calls init()
// and cleanup() around each data row, not just each test function, so a row may change the entries
// freely without affecting the next one.
class FTBPackInstallTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> env;
    std::unique_ptr<FakeWebService> server;
    // Works in folders below the environment's path, so it is created after the environment and
    // released before it.
    std::unique_ptr<InstanceStagingFixture> staging;
    std::shared_ptr<SettingsObject> global;
    // Null means the variable was not set before the test, which is different from set but empty;
    // cleanup() relies on that difference to restore it.
    QByteArray previousBase;
    // Path and name of every file the pack lists for the client, with its bytes.
    QList<std::tuple<QString, QString, QByteArray>> clientFiles;
    // The manifest entries, including server-only ones. Tests that append here directly leave the
    // list of expected client files alone, so only buildPack() keeps the two in step.
    QJsonArray files;
    QJsonArray targets;
    // Numbers the served paths, so two files with the same content still get different addresses
    // and can be counted apart.
    int servedFiles = 0;
    // What the last install showed, in order, without repeats.
    QStringList statuses;

    QString instancesDir() const { return env->path("instances"); }

    // Serves `content` at a fresh path of the file host and returns its https address.
    QString host(const QByteArray &content, const FakeReply &reply = {})
    {
        // The counter goes up before use, so the first file of a test is /files/1. Some table rows
        // name that address directly and count on it being served.
        const QString path = QStringLiteral("/files/%1").arg(++servedFiles);
        FakeReply served = reply;
        // A body given in the reply wins over the content, which lets a test serve wrong bytes. A
        // reply with another delivery, such as a silent one, is left without a body.
        if (served.body.isEmpty() && served.delivery == FakeReply::Delivery::Normal)
            served.body = content;
        server->route("GET", path, served);
        return QStringLiteral("https://%1%2").arg(fileHost, path);
    }

    void addFile(const QString &path, const QString &name, const QByteArray &content, QString hash = QString())
    {
        // Only a null string asks for a computed digest. An empty but non-null string is kept, so
        // an entry can be listed with an empty digest.
        if (hash.isNull())
            hash = sha1(content);
        // host() only registers the route. Nothing is requested until an install reaches its
        // downloads, so the request count is still zero here.
        files.append(fileEntry(path, name, host(content), hash));
        clientFiles.append({ path, name, content });
    }

    // A pack of a few dozen small files in the usual folders, one with its hash in upper case,
    // and a server-only file whose entry would fail every check and whose address answers 404.
    void buildPack()
    {
        // Names are padded to two digits, mod-00.jar to mod-19.jar. The duplicate tests refer to
        // mod-01, mod-03 and mod-04 by name, so these must stay in the pack.
        for (int i = 0; i < 20; ++i)
            addFile("mods", QStringLiteral("mod-%1.jar").arg(i, 2, 10, QLatin1Char('0')), "mod " + QByteArray::number(i));
        for (int i = 0; i < 8; ++i)
            addFile("config/pack", QStringLiteral("cfg-%1.toml").arg(i), "setting=" + QByteArray::number(i));
        addFile("", "options.txt", "lang:ru_ru\n");
        // The leading ./ and the trailing slash show that such a path is accepted and lands in the
        // plain resourcepacks folder.
        addFile("./resourcepacks/", "Pack.zip", "zip bytes");
        addFile("mods", "upper.jar", "upper", sha1("upper").toUpper());
        // Goes straight into the entries and not through addFile(), so it is not expected on disk
        // and takes no served path. The pack ends up with 31 client files and 32 entries.
        files.append(fileEntry("../server", "server.properties", "http://files.example.invalid/none", "", true));
        targets = { target("game", "minecraft", "1.20.1"), target("modloader", "forge", "47.2.0") };
    }

    // Reads the targets and files as they are at the time of the call. The ids 99 and 23 and the
    // name 3.1.0 agree with pack(), so the unedited manifest passes the unattended identity
    // checks.
    QJsonObject manifest() const
    {
        return { { "id", 99 },        { "parent", 23 },    { "name", "3.1.0" }, { "type", "release" },
                 { "installs", 1 },   { "plays", 1 },      { "updated", 1 },
                 { "specs", QJsonObject { { "id", 1 }, { "minimum", 1024 }, { "recommended", 4096 } } },
                 { "targets", targets }, { "files", files } };
    }

    void serveManifest(const QJsonObject &object) { server->route("GET", manifestPath, FakeReply::json(QJsonDocument(object))); }

    // The pack as the caller picked it, before any manifest is fetched. The version name can be
    // changed to test the lookup by name, while the id stays 99.
    static FTB::Modpack pack(const QString &versionName = QStringLiteral("3.1.0"))
    {
        FTB::Modpack p;
        p.id = 23;
        p.name = QStringLiteral("Torvella Base");
        FTB::VersionEntry entry;
        entry.id = 99;
        entry.name = versionName;
        p.versions = { entry };
        return p;
    }

    struct Outcome {
        Task::State state = Task::State::Inactive;
        QString reason;
    };

    // Runs the install inside the registry's staging wrapper. `whileRunning` runs once the
    // wrapper has started and gets it, e.g. to abort.
    Outcome install(Mode mode, FTB::Modpack p = pack(), const QString &version = QStringLiteral("3.1.0"),
                    const std::function<void(Task &)> &whileRunning = {})
    {
        auto *task = new FTB::PackInstallTask(std::move(p), version, nullptr, mode, &network());
        // Sets the pack's own name and version first, then a plain name as a user would type it.
        // The instance must be called Varno, while the stored pack name stays Torvella Base.
        task->setName(InstanceName(QStringLiteral("Torvella Base"), version));
        task->setName(QStringLiteral("Varno"));
        task->setIconKey(QStringLiteral("varno-icon"));
        const std::unique_ptr<Task> wrapper = staging->wrap(task);
        statuses.clear();
        // Only a text equal to the one just before it is dropped, so a status that comes back
        // later would show up again. The exact lists in the tests therefore check the order of the
        // steps too.
        connect(wrapper.get(), &Task::status, this, [this](const QString &text) {
            if (statuses.isEmpty() || statuses.last() != text)
                statuses << text;
        });
        InstanceStagingFixture::run(*wrapper, 60000, whileRunning);
        return { wrapper->getState(), wrapper->failReason() };
    }

    QStringList instanceFolders() const { return PackInstallChecks::instanceFolders(instancesDir()); }

    QStringList stagingLeft() const { return staging->staged(); }

    // host() is the only place that gives out paths below /files/, so this counts pack downloads
    // and leaves out manifest and metadata requests.
    int fileRequests() const
    {
        int count = 0;
        for (const auto &request : server->requests())
            count += request.path.startsWith("/files/") ? 1 : 0;
        return count;
    }

    // Files named "escaped*" anywhere in the test's data folder.
    QStringList escapedFiles() const { return PackInstallChecks::filesNamed(env->path(), "escaped*"); }

    // Checks that neither a finished instance nor a staging folder remains. A failed QCOMPARE
    // returns from this helper only: the test is marked as failed, but the calling function
    // carries on.
    void verifyNothingLeft()
    {
        QCOMPARE(instanceFolders(), QStringList());
        QCOMPARE(stagingLeft(), QStringList());
    }

    static QStringList components(const QString &root) { return PackInstallChecks::components(root); }

    QString onlyInstance() const { return PackInstallChecks::onlyInstance(instancesDir()); }

private slots:
    // Runs once before all tests and points QStandardPaths at test locations, so the user's own
    // settings and data folders are not used.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The order matters: the port and base address exist only once the service has started, the
    // overrides must be read again after the variable is set, and buildPack() comes last because
    // it registers routes on the new service and uses the reset counter and lists.
    void init()
    {
        env = std::make_unique<GameTestEnvironment>();
        server = std::make_unique<FakeWebService>();
        QVERIFY(server->start());
        network().port = server->port();
        previousBase = qgetenv("TORVELLAHOLD_FTB_API_BASE_URL");
        qputenv("TORVELLAHOLD_FTB_API_BASE_URL", (server->baseUrl() + "/v1/modpacks/public").toUtf8());
        Config::reloadOverrides();
        global = TestInstances::makeGlobalSettings(env->path("global.cfg"));
        staging = std::make_unique<InstanceStagingFixture>(instancesDir(), global);
        clientFiles.clear();
        servedFiles = 0;
        files = {};
        targets = {};
        buildPack();
    }

    void cleanup()
    {
        // The factory is static and would outlive the test that set it. The case without a
        // CurseForge resolver depends on finding none.
        FTB::PackInstallTask::setCurseForgeStepFactory({});
        // Objects released through deleteLater are destroyed here, while the service and the
        // folders they may still use exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        staging.reset();
        env.reset();
        server.reset();
        if (previousBase.isNull())
            qunsetenv("TORVELLAHOLD_FTB_API_BASE_URL");
        else
            qputenv("TORVELLAHOLD_FTB_API_BASE_URL", previousBase);
        // The configuration is read again so that it drops the fake service's address, which is no
        // longer valid.
        Config::reloadOverrides();
    }

    void unattendedInstallMakesTheInstance()
    {
        serveManifest(manifest());
        const auto outcome = install(Mode::Unattended);
        // The reason is compared before the state, so a failed install prints why it failed and
        // not just a state number.
        QCOMPARE(outcome.reason, QString());
        QCOMPARE(outcome.state, Task::State::Succeeded);
        QCOMPARE(statuses, QStringList({ "Getting the manifest...", "Creating the instance...", "Downloading mods..." }));
        QCOMPARE(stagingLeft(), QStringList());
        const QString root = onlyInstance();
        QVERIFY(!root.isEmpty());

        const QString game = FS::PathCombine(root, ".minecraft");
        QStringList expected;
        for (const auto &[path, name, content] : clientFiles) {
            const QString file = FS::PathCombine(game, path, name);
            QCOMPARE(TestFiles::read(file), content);
            expected << QDir(game).relativeFilePath(file);
        }
        // Lists what is really on disk, hidden files included, and compares it with the expected
        // list. The loop above finds missing or wrong files; this finds extra ones.
        QStringList written;
        QDirIterator it(game, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(game).relativeFilePath(it.next());
        expected.sort();
        written.sort();
        QCOMPARE(written, expected);
        // The server-only entry has the path ../server, which seen from .minecraft is this folder
        // beside it.
        QVERIFY(!QFileInfo::exists(FS::PathCombine(root, "server")));

        QCOMPARE(components(root), QStringList({ "*net.minecraft=1.20.1", "net.minecraftforge=47.2.0" }));
        const QString cfg = FS::PathCombine(root, "instance.cfg");
        // The display name and icon come from what the caller set, while the pack keys below come
        // from the pack and the version entry. The ids are numbers in the pack but are compared as
        // text here.
        QCOMPARE(TestInstances::storedValue(cfg, "name").toString(), QString("Varno"));
        QCOMPARE(TestInstances::storedValue(cfg, "iconKey").toString(), QString("varno-icon"));
        QCOMPARE(TestInstances::storedValue(cfg, "InstanceType").toString(), QString("OneSix"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPack").toString(), QString("true"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackType").toString(), QString("ftb"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackID").toString(), QString("23"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackName").toString(), QString("Torvella Base"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackVersionID").toString(), QString("99"));
        QCOMPARE(TestInstances::storedValue(cfg, "ManagedPackVersionName").toString(), QString("3.1.0"));

        // One manifest request, each client file once, nothing for the server-only file.
        QCOMPARE(server->requests("GET", manifestPath).size(), 1);
        QCOMPARE(fileRequests(), clientFiles.size());
        QCOMPARE(server->requests("GET", "/none").size(), 0);

        // The registry sees the new instance with the keys the branded window looks for.
        staging->list().loadList();
        QCOMPARE(staging->list().rowCount(), 1);
        auto *instance = staging->list().getInstanceById(QFileInfo(root).fileName());
        QVERIFY(instance);
        QCOMPARE(instance->getManagedPackType(), QString("ftb"));
        QCOMPARE(instance->getManagedPackID(), QString("23"));
        QCOMPARE(instance->getManagedPackVersionID(), QString("99"));
    }

    void theComponentsResolveAgainstTheMetaServer()
    {
        // The metadata is served by the same fake service as the pack. Its files sit below /v1/
        // and the pack manifest below /v1/modpacks/, so the two do not collide.
        FakeMetaServer meta(*server);
        meta.addVersion("net.minecraft", { { "version", "1.20.1" },
                                           { "name", "Minecraft" },
                                           { "mainClass", "net.minecraft.client.main.Main" },
                                           { "libraries", QJsonArray { QJsonObject { { "name", "com.mojang:patchy:1.3.9" } } } } },
                        true);
        // This version names no main class, so the one checked below can only come from the
        // Minecraft version it requires.
        meta.addVersion("net.minecraftforge",
                        { { "version", "47.2.0" },
                          { "name", "Forge" },
                          { "libraries", QJsonArray { QJsonObject { { "name", "net.minecraftforge:forge:1.20.1-47.2.0" } } } },
                          { "requires", FakeMetaServer::reqs({ { "net.minecraft", "1.20.1", "" } }) } });
        meta.publish();
        // Points metadata lookups at the fake service. It has to be set before the profile is
        // resolved, or the lookups would go to the configured server.
        env->set("MetaURLOverride", server->baseUrl() + "/v1/");
        serveManifest(manifest());
        QCOMPARE(install(Mode::Unattended).state, Task::State::Succeeded);

        QString error;
        const auto launch = PackInstallChecks::resolvedProfile(onlyInstance(), error);
        // Comparing the error first shows the cause when resolving fails, where the null check
        // alone would say nothing.
        QCOMPARE(error, QString());
        QVERIFY(launch);
        QCOMPARE(launch->getMinecraftVersion(), QString("1.20.1"));
        QCOMPARE(launch->getMainClass(), QString("net.minecraft.client.main.Main"));
        const QStringList libraries = PackInstallChecks::libraryNames(*launch);
        QVERIFY2(libraries.contains("net.minecraftforge:forge:1.20.1-47.2.0"), qPrintable(libraries.join(", ")));
        QVERIFY(server->requests("GET", "/v1/net.minecraftforge/47.2.0.json").size() == 1);
    }

    // Each row is one entry that unattended mode must refuse before downloading anything. Most
    // file names or folders contain "escaped", so that a file written in the wrong place is found
    // by the search over the whole data folder.
    void unattendedRefusesHostileEntries_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("url");   // "good": a served https address
        QTest::addColumn<QString>("hash");  // "good": the content's SHA-1

        QTest::newRow("empty url") << "mods" << "escaped-a.jar" << "" << "good";
        // This path is really served, as the first file of the pack, so the refusal comes from the
        // scheme and not from a missing file. The next row uses the same path with a user name and
        // password in the address.
        QTest::newRow("plain http") << "mods" << "escaped-b.jar" << "http://files.example.invalid/files/1" << "good";
        QTest::newRow("user information") << "mods" << "escaped-c.jar" << "https://u:p@files.example.invalid/files/1" << "good";
        QTest::newRow("no host") << "mods" << "escaped-d.jar" << "https:///files/1" << "good";
        QTest::newRow("empty sha1") << "mods" << "escaped-e.jar" << "good" << "";
        // One digit short of the 40 a SHA-1 has; the next row has the right length but no valid
        // digit.
        QTest::newRow("39 digits") << "mods" << "escaped-f.jar" << "good" << QString(39, 'a');
        QTest::newRow("not hexadecimal") << "mods" << "escaped-g.jar" << "good" << QString(40, 'g');
        QTest::newRow("sha1 dash") << "mods" << "escaped-n.jar" << "good" << "-";
        QTest::newRow("path starts with ..") << "../escaped" << "escaped-h.jar" << "good" << "good";
        // Goes one folder down and two up, so it ends beside the game folder although it starts
        // with an ordinary name.
        QTest::newRow("parent segment inside the path") << "mods/../../escaped" << "escaped-i.jar" << "good" << "good";
        QTest::newRow("absolute path") << "/tmp/escaped" << "escaped-j.jar" << "good" << "good";
        // Resolves to the mods folder, which is inside the game folder. It is still refused,
        // because the name stands for a folder and not a file.
        QTest::newRow("name ..") << "mods/x" << ".." << "good" << "good";
        QTest::newRow("name .") << "mods" << "." << "good" << "good";
        QTest::newRow("name with a slash") << "mods" << "../escaped-k.jar" << "good" << "good";
        QTest::newRow("empty name") << "mods" << "" << "good" << "good";
        QTest::newRow("drive letter") << "C:/escaped" << "escaped-l.jar" << "good" << "good";
        QTest::newRow("backslashes") << "mods\\..\\..\\escaped" << "escaped-m.jar" << "good" << "good";
        // The pack already lists mods/mod-03.jar. The two would be one file where the file system
        // ignores letter case, so the comparison must ignore it on all platforms.
        QTest::newRow("duplicate in other case") << "mods" << "MOD-03.JAR" << "good" << "good";
        // Spelled differently, but the same target as the pack's mods/mod-04.jar once the path is
        // tidied, so duplicates must be compared after that step.
        QTest::newRow("duplicate through ./") << "./mods/" << "mod-04.jar" << "good" << "good";
    }
    void unattendedRefusesHostileEntries()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, url);
        QFETCH(QString, hash);
        const QByteArray content = "hostile";
        // Content is served only when the row says "good", and the digest is computed in the same
        // way, so a row has just the one defect it is named after.
        files.append(fileEntry(path, name, url == "good" ? host(content) : url, hash == "good" ? sha1(content) : hash));
        serveManifest(manifest());

        const auto outcome = install(Mode::Unattended);
        QCOMPARE(outcome.state, Task::State::Failed);
        // The reason names the file only, not its path. The entry is last in the manifest, after
        // 31 good client files, so zero requests below means that all entries are checked before
        // the first download.
        QCOMPARE(outcome.reason, QString("Invalid FTB download entry: %1").arg(name));
        verifyNothingLeft();
        // The download job never started: no file was requested, nothing written anywhere.
        QCOMPARE(fileRequests(), 0);
        QCOMPARE(escapedFiles(), QStringList());
    }

    // A row changes one manifest key through edited(), or replaces the whole body when the problem
    // can't be written as an edit. The last column tells whether the manifest should have been
    // requested at all.
    void manifestProblems_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("body");  // replaces the served manifest when not empty
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("requested_manifest");

        const QString different = "FTB returned a different pack version.";
        // Version names are matched with letter case. The lookup fails before the network is used,
        // so this is the one row that expects no manifest request.
        QTest::newRow("version name in other case") << "Beta" << "beta" << "" << "" << QByteArray() << "Failed to find pack version beta" << false;
        QTest::newRow("not JSON") << "3.1.0" << "3.1.0" << "" << "" << QByteArray("{ not json") << "Invalid FTB manifest." << true;
        QTest::newRow("not an object") << "3.1.0" << "3.1.0" << "" << "" << QByteArray("[]")
                                       << "Could not understand pack manifest:\nDocument is not an object" << true;
        QTest::newRow("missing files") << "3.1.0" << "3.1.0" << "files" << "-" << QByteArray()
                                       << "Could not understand pack manifest:\n'files's parent does not contain 'files'" << true;
        QTest::newRow("targets not an array") << "3.1.0" << "3.1.0" << "targets" << "{}" << QByteArray()
                                              << "Could not understand pack manifest:\n'targets' is not an array" << true;
        QTest::newRow("other pack") << "3.1.0" << "3.1.0" << "parent" << "24" << QByteArray() << different << true;
        QTest::newRow("other version id") << "3.1.0" << "3.1.0" << "id" << "98" << QByteArray() << different << true;
        QTest::newRow("other version name") << "3.1.0" << "3.1.0" << "name" << "\"3.1.1\"" << QByteArray() << different << true;
        // Unattended mode treats an empty list as a wrong version. Interactive mode accepts the
        // same manifest, as a later test shows.
        QTest::newRow("no files") << "3.1.0" << "3.1.0" << "files" << "[]" << QByteArray() << different << true;
        // The list is not empty, so it passes the check of the row above and fails only once the
        // server-only entries have been left out.
        QTest::newRow("only server files")
            << "3.1.0" << "3.1.0" << "files"
            << QString::fromUtf8(QJsonDocument(QJsonArray { fileEntry("mods", "s.jar", "", "", true) }).toJson(QJsonDocument::Compact))
            << QByteArray() << "The FTB manifest has no client files." << true;
    }
    void manifestProblems()
    {
        QFETCH(QString, entryName);
        QFETCH(QString, requested);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QFETCH(bool, requested_manifest);
        if (body.isEmpty())
            serveManifest(edited(manifest(), key, value));
        else
            server->route("GET", manifestPath, FakeReply::json(body));
        const auto outcome = install(Mode::Unattended, pack(entryName), requested);
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(server->requests("GET", manifestPath).size(), requested_manifest ? 1 : 0);
        QCOMPARE(fileRequests(), 0);
        verifyNothingLeft();
    }

    // The entries here pass the checks on path, address and digest form, so each row fails during
    // the download itself. The delivery kind is carried as an int and cast back in the test.
    void downloadFailuresLeaveNothing_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("wrongBytes");
        QTest::addColumn<bool>("lastByteOff");  // the manifest's digest differs in its last byte
        QTest::newRow("checksum mismatch") << int(FakeReply::Delivery::Normal) << 200 << true << false;
        QTest::newRow("digest differs in its last byte") << int(FakeReply::Delivery::Normal) << 200 << false << true;
        QTest::newRow("dropped connection") << int(FakeReply::Delivery::Dropped) << 200 << false << false;
        QTest::newRow("truncated body") << int(FakeReply::Delivery::Truncated) << 200 << false << false;
        // The body is still the correct content in this row and the next, so the status code alone
        // must make the download fail.
        QTest::newRow("server error") << int(FakeReply::Delivery::Normal) << 500 << false << false;
        QTest::newRow("missing file") << int(FakeReply::Delivery::Normal) << 404 << false << false;
    }
    void downloadFailuresLeaveNothing()
    {
        QFETCH(int, delivery);
        QFETCH(int, status);
        QFETCH(bool, wrongBytes);
        QFETCH(bool, lastByteOff);
        const QByteArray content = "the real bytes of the bad file";
        FakeReply reply;
        reply.status = status;
        reply.delivery = FakeReply::Delivery(delivery);
        reply.body = wrongBytes ? QByteArray("other bytes") : content;
        reply.truncateAt = 4;
        QString digest = sha1(content);
        // Swaps the last digit for a different one: 0 becomes 1, anything else becomes 0. The
        // digest stays 40 valid hexadecimal digits, so it passes the form check and fails only
        // when the whole value is compared.
        if (lastByteOff)
            digest.back() = digest.back() == u'0' ? u'1' : u'0';
        // Placed between mod-09.jar and mod-10.jar, so there are good files before and after it.
        // What has already been downloaded must be removed along with the rest.
        files.insert(10, fileEntry("mods", "bad.jar", host(content, reply), digest));
        serveManifest(manifest());

        const auto outcome = install(Mode::Unattended);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY(!outcome.reason.isEmpty());
        // Rules out the manifest and entry checks as the cause; otherwise a row could pass without
        // a download having been tried.
        QVERIFY2(!outcome.reason.startsWith("Invalid FTB"), qPrintable(outcome.reason));
        verifyNothingLeft();
    }

    void manifestRequestFailure()
    {
        server->route("GET", manifestPath, FakeReply::statusOnly(503));
        const auto outcome = install(Mode::Unattended);
        QCOMPARE(outcome.state, Task::State::Failed);
        QVERIFY(!outcome.reason.isEmpty());
        QCOMPARE(fileRequests(), 0);
        verifyNothingLeft();
    }

    void abortLeavesNothing_data()
    {
        QTest::addColumn<bool>("duringManifest");
        QTest::newRow("manifest request") << true;
        QTest::newRow("downloads") << false;
    }
    void abortLeavesNothing()
    {
        QFETCH(bool, duringManifest);
        // A reply that is never sent keeps the install waiting at a known point, so the abort
        // can't race with its completion.
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        QString waitFor = manifestPath;
        if (duringManifest) {
            server->route("GET", manifestPath, silent);
        } else {
            const QString url = host("never sent", silent);
            // The service records paths, and the redirect changes only scheme, host and port, so
            // the path is what the request can be found by.
            waitFor = QUrl(url).path();
            files.append(fileEntry("mods", "slow.jar", url, sha1("never sent")));
            serveManifest(manifest());
        }
        bool aborted = false;
        const auto outcome = install(Mode::Unattended, pack(), "3.1.0", [&](Task &wrapper) {
            // Waits until the request has arrived, so the abort hits the intended phase. A wrapper
            // that has already finished ends the wait early. On a timeout the macro returns from
            // this lambda only, leaving the flag false for the check after the install.
            QTRY_VERIFY_WITH_TIMEOUT(!server->requests("GET", waitFor).isEmpty() || wrapper.isFinished(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(wrapper.canAbort() || wrapper.isFinished(), 30000);
            aborted = wrapper.abort();
        });
        QVERIFY(aborted);
        QCOMPARE(outcome.state, Task::State::AbortedByUser);
        verifyNothingLeft();
    }

    // Interactive mode judges where the file would end up, not how the path is written: parent
    // segments are allowed as long as the result stays below the game folder.
    void interactiveConfinesTargets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("landsAt");  // empty: refused
        QTest::newRow("climbs out by its path") << "../../escaped" << "escaped-a.jar" << "";
        QTest::newRow("climbs out by its name") << "mods" << "../../../escaped-b.jar" << "";
        // Two folders down and four up gives a target two levels above the game folder.
        QTest::newRow("climbs out through a deep path") << "mods/a/../../../../escaped" << "escaped-c.jar" << "";
        QTest::newRow("the game folder itself") << "" << "." << "";
        // The path is joined below the game folder, so the leading slash loses its meaning.
        // Unattended mode refuses absolute paths outright.
        QTest::newRow("absolute path stays inside") << "/abs" << "kept.jar" << "abs/kept.jar";
        QTest::newRow("harmless parent segment") << "mods/sub/.." << "kept.jar" << "mods/kept.jar";
    }
    void interactiveConfinesTargets()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, landsAt);
        // The address and digest are good in every row, so only the target decides the outcome.
        files.append(fileEntry(path, name, host("extra"), sha1("extra")));
        serveManifest(manifest());
        const auto outcome = install(Mode::Interactive);
        QCOMPARE(escapedFiles(), QStringList());
        if (landsAt.isEmpty()) {
            QCOMPARE(outcome.state, Task::State::Failed);
            QCOMPARE(outcome.reason, QString("Invalid FTB download entry: %1").arg(name));
            QCOMPARE(fileRequests(), 0);
            verifyNothingLeft();
        } else {
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(TestFiles::read(FS::PathCombine(onlyInstance(), ".minecraft", landsAt)), QByteArray("extra"));
        }
    }

    // The browsing pages check fewer things, but never install a file whose digest names
    // nothing: not one of them is asked for.
    void interactiveRefusesDigestsThatNameNothing_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::newRow("empty") << "";
        QTest::newRow("dash") << "-";
        QTest::newRow("not hexadecimal") << "zz";
        // A real digest of the served content with its last digit cut off, so it fails by length
        // alone.
        QTest::newRow("one digit short") << sha1("unchecked").left(39);
    }
    void interactiveRefusesDigestsThatNameNothing()
    {
        QFETCH(QString, hash);
        files.append(fileEntry("mods", "escaped-unchecked.jar", host("unchecked"), hash));
        serveManifest(manifest());
        const auto outcome = install(Mode::Interactive);
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, QString("Invalid FTB download entry: escaped-unchecked.jar"));
        QCOMPARE(fileRequests(), 0);
        QCOMPARE(escapedFiles(), QStringList());
        verifyNothingLeft();
    }

    // Two manifests that unattended mode refuses, a foreign parent id and a duplicate differing in
    // letter case, are combined here and must still install.
    void interactiveSkipsTheUnattendedChecks()
    {
        // Another pack id in the manifest and a file listed twice: the browsing pages install
        // what the user picked.
        files.append(fileEntry("mods", "MOD-01.JAR", host("second copy"), sha1("second copy")));
        serveManifest(edited(manifest(), "parent", "7"));
        const auto outcome = install(Mode::Interactive);
        QCOMPARE(outcome.reason, QString());
        // Interactive mode has the extra step "Resolving mods..." even though no file in this pack
        // needs CurseForge.
        QCOMPARE(statuses, QStringList({ "Getting the manifest...", "Resolving mods...", "Creating the instance...",
                                         "Downloading mods..." }));
        const QString game = FS::PathCombine(onlyInstance(), ".minecraft");
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/MOD-01.JAR")), QByteArray("second copy"));
    }

    // The same edit makes an unattended install fail. Here the instance is created without any
    // download, and the pack file must still be written to its root.
    void interactiveWithoutClientFilesSucceeds()
    {
        serveManifest(edited(manifest(), "files", "[]"));
        QCOMPARE(install(Mode::Interactive).state, Task::State::Succeeded);
        QCOMPARE(fileRequests(), 0);
        QVERIFY(QFileInfo::exists(FS::PathCombine(onlyInstance(), "kvl-pack.json")));
    }

    void componentsFromTargets_data()
    {
        QTest::addColumn<QJsonArray>("targets");
        QTest::addColumn<QStringList>("components");
        QTest::newRow("game and neoforge")
            << QJsonArray { target("game", "minecraft", "1.20.1"), target("modloader", "neoforge", "47.1.0") }
            << QStringList { "*net.minecraft=1.20.1", "net.neoforged=47.1.0" };
        // Quilt stands before the game in the manifest, yet Minecraft comes first in the result.
        // Only the loaders keep their manifest order.
        QTest::newRow("every loader, in manifest order")
            << QJsonArray { target("modloader", "quilt", "0.2"), target("game", "minecraft", "1.20.1"),
                            target("modloader", "fabric", "0.15.0"), target("modloader", "forge", "47.2.0") }
            << QStringList { "*net.minecraft=1.20.1", "org.quiltmc.quilt-loader=0.2", "net.fabricmc.fabric-loader=0.15.0",
                             "net.minecraftforge=47.2.0" };
        // A loader the task does not know is left out and does not make the install fail.
        QTest::newRow("unknown loader") << QJsonArray { target("game", "minecraft", "1.7.10"), target("modloader", "liteloader", "1") }
                                        << QStringList { "*net.minecraft=1.7.10" };
        // Types and names are matched with letter case, so the first two targets are ignored and
        // the version comes from the third one, 1.19.2.
        QTest::newRow("other letter case")
            << QJsonArray { target("Game", "Minecraft", "1.20.1"), target("modloader", "Forge", "1"), target("game", "minecraft", "1.19.2") }
            << QStringList { "*net.minecraft=1.19.2" };
        // The first game target wins; a later one neither replaces it nor adds a second component.
        QTest::newRow("later game targets") << QJsonArray { target("game", "minecraft", "1.20.1"), target("game", "minecraft", "1.12.2") }
                                            << QStringList { "*net.minecraft=1.20.1" };
        // A loader name under the type "game" does not count as a loader. With no usable target
        // the install still succeeds, with an empty component list.
        QTest::newRow("other kinds of target") << QJsonArray { target("runtime", "java", "17"), target("game", "forge", "1") }
                                               << QStringList {};
    }
    void componentsFromTargets()
    {
        QFETCH(QJsonArray, targets);
        QFETCH(QStringList, components);
        // QFETCH declares locals with the same names as the members, so the member has to be
        // reached through this.
        this->targets = targets;
        serveManifest(manifest());
        QCOMPARE(install(Mode::Interactive).state, Task::State::Succeeded);
        QCOMPARE(this->components(onlyInstance()), components);
    }

    void filesWithoutAddress_data()
    {
        QTest::addColumn<int>("cfFile");
        QTest::addColumn<QString>("reason");
        // The digest of this entry is empty as well, but the expected reason speaks of the missing
        // address, so that check must come before the one on digests.
        QTest::newRow("no CurseForge ids") << 0 << "Invalid manifest: There's no information available to download the file 'cf.jar'!";
        QTest::newRow("negative CurseForge file id") << -4 << "Invalid manifest: There's no information available to download the file 'cf.jar'!";
        // The ids are usable here, but cleanup() has cleared the step factory, so there is nothing
        // to resolve them with.
        QTest::newRow("CurseForge without a resolver") << 5 << "The file 'cf.jar' is hosted on CurseForge, and downloads from CurseForge are not available.";
    }
    void filesWithoutAddress()
    {
        QFETCH(int, cfFile);
        QFETCH(QString, reason);
        QJsonObject entry = fileEntry("mods", "cf.jar", "", "");
        // Removes the key altogether, which is different from the empty address that fileEntry()
        // has put there. Zero in the table means that no CurseForge ids are added either.
        entry.remove("url");
        if (cfFile != 0)
            entry.insert("curseforge", QJsonObject { { "project", 3 }, { "file", cfFile } });
        files.append(entry);
        // A server-only file without any address is no problem.
        QJsonObject serverFile = fileEntry("mods", "server-cf.jar", "", "", true);
        serverFile.remove("url");
        // Put first, so that if server-only entries were not skipped, the reason would name this
        // file and not cf.jar.
        files.prepend(serverFile);
        serveManifest(manifest());
        const auto outcome = install(Mode::Interactive);
        QCOMPARE(outcome.state, Task::State::Failed);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(fileRequests(), 0);
        verifyNothingLeft();
    }

    void curseForgeStep_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("resolved, one file supplied by hand") << false;
        QTest::newRow("user cancels") << true;
    }
    void curseForgeStep()
    {
        QFETCH(bool, cancel);
        // The resolver ends at once; the step hands out one address and copies one file.
        class Resolver final : public Task {
        public:
            bool cancel = false;

        protected:
            // Finishes inside the start call, so the install must cope with a resolver that ends
            // before control returns to it.
            void executeTask() override { cancel ? emitAborted() : emitSucceeded(); }
        };
        // Shared between the test and the step, because the install owns the step and may destroy
        // it before the test reads what was recorded.
        struct Seen {
            int resolvers = 0;
            QString copiedInto;
            QList<int> askedFor;
        };
        auto seen = std::make_shared<Seen>();
        class Step final : public FTB::CurseForgeStep {
        public:
            Step(std::shared_ptr<Seen> seen, QString url, bool cancel) : m_seen(std::move(seen)), m_url(std::move(url)), m_cancel(cancel) {}
            Task::Ptr makeResolver(const FTB::Version &version, QObject *) override
            {
                ++m_seen->resolvers;
                for (int i = 0; i < version.files.size(); ++i) {
                    // Records positions in the full file list, server-only entries included. The
                    // pack's own server-only file has an address and so is not recorded.
                    if (version.files[i].url.isEmpty())
                        m_seen->askedFor << i;
                }
                auto resolver = makeShared<Resolver>();
                resolver->cancel = m_cancel;
                return resolver;
            }
            // Gives an address only to the first file asked for, here resolved.jar, and an empty
            // one to the other, which marks it as withheld. The default of -1 matches no index
            // when nothing was asked for.
            QString resolvedUrl(int index) const override { return m_seen->askedFor.value(0, -1) == index ? m_url : QString(); }
            bool hasBlockedFiles() const override { return true; }
            void copyBlockedFiles(const QString &gameFolder, Task &task) override
            {
                m_seen->copiedInto = gameFolder;
                task.setStatus("Copying Blocked Mods...");
                TestFiles::write(FS::PathCombine(gameFolder, "mods/by-hand.jar"), "by hand");
            }

        private:
            std::shared_ptr<Seen> m_seen;
            QString m_url;
            bool m_cancel;
        };
        const QString url = host("from curseforge");
        // The factory captures its values by copy, since it stays registered until cleanup(),
        // after this function's locals are gone.
        FTB::PackInstallTask::setCurseForgeStepFactory(
            [seen, url, cancel] { return std::make_unique<Step>(seen, url, cancel); });

        QJsonObject resolved = fileEntry("mods/cf", "resolved.jar", "", sha1("from curseforge"));
        resolved.insert("curseforge", QJsonObject { { "project", 3 }, { "file", 30 } });
        // The digest is empty, yet the install must succeed: a file that is not downloaded is not
        // held to the digest check.
        QJsonObject withheld = fileEntry("mods", "withheld.jar", "", "");
        withheld.insert("curseforge", QJsonObject { { "project", 4 }, { "file", 40 } });
        files.append(resolved);
        files.append(withheld);
        serveManifest(manifest());

        const auto outcome = install(Mode::Interactive);
        QCOMPARE(seen->resolvers, 1);
        // The pack has 32 entries before these two, so the positions are 32 and 33. One resolver
        // handles both files.
        QCOMPARE(seen->askedFor, QList<int>({ int(files.size()) - 2, int(files.size()) - 1 }));
        if (cancel) {
            // Cancelling the resolver must count as an abort by the user, not as a failure, and
            // must happen before any download starts.
            QCOMPARE(outcome.state, Task::State::AbortedByUser);
            QCOMPARE(fileRequests(), 0);
            verifyNothingLeft();
            return;
        }
        QCOMPARE(outcome.reason, QString());
        const QString game = FS::PathCombine(onlyInstance(), ".minecraft");
        // The address from CurseForge is fetched into the file's own folder; the withheld one
        // is not fetched, and what the user supplied was copied into the staging game folder.
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/cf/resolved.jar")), QByteArray("from curseforge"));
        QVERIFY(!QFileInfo::exists(FS::PathCombine(game, "mods/withheld.jar")));
        QCOMPARE(TestFiles::read(FS::PathCombine(game, "mods/by-hand.jar")), QByteArray("by hand"));
        // The copy goes into the staging folder, before the instance is moved into place; finding
        // by-hand.jar in the final instance shows that it was moved along.
        QVERIFY(seen->copiedInto.startsWith(staging->stagingDir()));
        QVERIFY(seen->copiedInto.endsWith("/.minecraft"));
    }
};

// Provides a main() with a QCoreApplication, which gives the network code an event loop without a
// display. The moc include below is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_GUILESS_MAIN(FTBPackInstallTaskTest)
#include "tst_FTBPackInstallTask.moc"
