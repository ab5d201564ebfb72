/*
 * Drives the import and update of Modrinth packs from end to end: a test writes a .mrpack archive,
 * runs an import task on it, then checks the instance folder, the staging folder and the requests
 * that reached local fake servers. One fake server plays both the download host and the game
 * metadata host, a second one plays the Modrinth API. Questions to the player go to recording
 * handlers, which answer from member fields that a test sets before it starts the import. Servers,
 * settings and handlers are built anew before each test row and taken down after it. The order
 * matters, because the servers must be running before their addresses go into the environment and
 * the settings.
 */
#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/UserQuestion.h"
#include "game/InstanceTestSupport.h"
#include "game/ProfileTestSupport.h"
#include "instances/InstanceImportTask.h"
#include "instances/InstanceList.h"
#include "instances/PackImporters.h"
#include "modplatform/PlatformFakes.h"
#include "modplatform/modpack/PackFilePrompts.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"
#include "net/NetTestSupport.h"
#include "support/InstanceStagingFixture.h"
#include "support/ZipFixture.h"

namespace {

// Gives lower-case hex, the form written into the pack index. The fake API uses the same text as
// its lookup key, so both sides must get their digests from here.
QString sha512(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex());
}

using ZipFixture::Entries;

// Tests that import twice reuse one archive path, so the earlier archive goes first. The result of
// the removal is ignored because on a first import there is nothing to remove.
bool writeZip(const QString &path, const Entries &entries)
{
    QFile::remove(path);
    return ZipFixture::write(path, entries);
}

// All files below `folder`, relative to it, sorted.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    // The Hidden flag lets the walk enter folders whose name starts with a dot. Without it,
    // mods/.index would be missing from the listings on Unix.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, and the results are compared with whole lists, so sorting
    // makes the comparison stable.
    found.sort();
    return found;
}

// Makes a comparison independent of line order. Text that ends in a line feed yields one empty
// last part, which sorts to the front: "b\na\n" becomes "", "a", "b". That is why expected lists
// start with an empty string.
QStringList sortedLines(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    lines.sort();
    return lines;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, calling init and cleanup around
// each data row. A row therefore starts without instances, and a test that needs an installed pack
// has to import it itself.
class ModrinthCreationTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GameTestEnvironment> m_env;
    // Also carries the metadata that m_meta publishes, so its request log mixes pack files and
    // metadata. Pack files made by served() lie below /f/, and checks that no pack file was
    // fetched filter on that prefix.
    std::unique_ptr<FakeWebService> m_files;
    std::unique_ptr<FakeWebService> m_api;
    // Built on a reference to the service in m_files, so it has to be destroyed before that
    // service.
    std::unique_ptr<FakeMetaServer> m_meta;
    std::unique_ptr<InstanceStagingFixture> m_staging;

    // What the player was asked, and how the questions are answered.
    QList<QStringList> m_untrustedAsked;
    // Holds one list for each time the question was asked, so an empty outer list means that
    // nobody was asked.
    QList<QStringList> m_optionalAsked;
    bool m_confirmUntrusted = true;
    // Without a value the choice counts as cancelled and the import is aborted. An empty list is a
    // real answer, meaning that no optional file is wanted.
    std::optional<QStringList> m_optionalChoice;
    QStringList m_questionTitles;
    // Consumed from the front, one for each question, so a test must queue its answers in the
    // order the questions appear.
    QList<UserQuestion::Answer> m_answers;

    QString instancesDir() const { return m_env->path("instances"); }
    QString zip() const { return m_env->path("pack.mrpack"); }

    // An index entry whose file the file host serves under /f/<path>, unless `urls` says otherwise.
    QJsonObject served(const QString &path, const QByteArray &content, const QJsonValue &env = QJsonValue::Undefined,
                       QStringList urls = {})
    {
        // The route is registered even when the entry names other addresses. A test with its own
        // addresses therefore counts requests on those, because nothing in its index leads to this
        // route.
        const QString route = "/f/" + path;
        m_files->route("GET", route, FakeReply::text(content, 200, "application/java-archive"));
        if (urls.isEmpty())
            urls << m_files->baseUrl() + route;
        // Both digests are computed from the served content, so an entry is valid as built. A test
        // that needs a wrong digest alters the returned object afterwards.
        QJsonObject entry{{"path", path},
                          {"hashes", QJsonObject{{"sha1", QString(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex())},
                                                 {"sha512", sha512(content)}}},
                          {"downloads", QJsonArray::fromStringList(urls)},
                          {"fileSize", content.size()}};
        // Undefined stands for an entry without any "env" key, which differs from one whose "env"
        // lacks a side. The mod sides.jar covers the second case.
        if (!env.isUndefined())
            entry.insert("env", env);
        return entry;
    }

    // The default dependencies match the versions that init() publishes as metadata. A test that
    // changes a version here needs metadata for it too, unless the import is expected to stop
    // earlier.
    static QByteArray index(const QJsonArray &files, const QString &versionId = "v1",
                            const QJsonObject &dependencies = {{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.0"}})
    {
        return QJsonDocument(QJsonObject{{"formatVersion", 1},
                                         {"game", "minecraft"},
                                         {"versionId", versionId},
                                         {"name", "Test Pack"},
                                         {"summary", "A pack"},
                                         {"files", files},
                                         {"dependencies", dependencies}})
            .toJson();
    }

    // Writes the archive, runs the import through the staging wrapper and returns the final state.
    // Inactive means that the archive could not be written, Running that the run did not complete
    // within 60000 ms. Tests expect Succeeded, Failed or AbortedByUser, so either value makes
    // their state comparison fail. On these two early returns `reason` stays untouched.
    Task::State import(const Entries &entries, const InstanceName &name, QString *reason = nullptr, bool trusted = false,
                       QMap<QString, QString> extra = {}, const std::function<void(Task &)> &whileRunning = {})
    {
        if (!writeZip(zip(), entries))
            return Task::State::Inactive;
        auto *task = new InstanceImportTask(QUrl::fromLocalFile(zip()), trusted, nullptr, std::move(extra));
        task->setName(name);
        // Only a starting value: a complete import is expected to end with the icon key
        // "modrinth".
        task->setIconKey("default");
        const std::unique_ptr<Task> wrapper = m_staging->wrap(task);
        if (!InstanceStagingFixture::run(*wrapper, 60000, whileRunning))
            return Task::State::Running;
        // Read from the wrapper, not from the inner task, so tests compare the text as it arrives
        // at the outside, including what was put in front of it.
        if (reason)
            *reason = wrapper->failReason();
        // Reloads the list from disk so that a test looking up an instance afterwards gets what
        // was committed, whether the import made a new folder or changed an old one.
        m_staging->list().loadList();
        return wrapper->getState();
    }

    // The creation waits for its downloads in a loop of its own, so the abort comes from an event:
    // the file host receiving the request for `path`.
    std::function<void(Task &)> abortOnRequestOf(const QString &path)
    {
        // The path is captured by value because the returned function outlives this call. The
        // wrapper is the context of the connection, so the connection ends with it. The abort is
        // queued, so it runs from the event loop once the server's signal handling has returned,
        // not in the middle of it.
        return [this, path](Task &wrapper) {
            connect(m_files.get(), &FakeWebService::requestReceived, &wrapper, [&wrapper, path](const RecordedRequest &request) {
                if (request.path == path)
                    QMetaObject::invokeMethod(&wrapper, [&wrapper] { wrapper.abort(); }, Qt::QueuedConnection);
            });
        };
    }

    // QDir::Hidden is left out, so on Unix folders starting with a dot are not counted as
    // instances.
    QStringList instanceFolders() const { return QDir(instancesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    // No instance and nothing left in the staging folder.
    void expectNothingMade()
    {
        // A failing QCOMPARE returns only from this helper, not from the test that called it.
        // Callers therefore make this their last check or return right after it.
        QCOMPARE(instanceFolders(), QStringList{});
        QCOMPARE(m_staging->staged(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // Counts since the server started or since the last clearRequests(). Update tests clear the
    // log after the first import so that the number belongs to the update alone.
    int fetches(const QString &path) const { return m_files->requests("GET", "/f/" + path).size(); }

    // The Modrinth API knows the jar of `content` as project `id`.
    void knowOnModrinth(const QString &id, const QByteArray &content)
    {
        // May be called after the API routes are set up, since the route handler looks into the
        // map when a request arrives.
        m_known.insert(sha512(content), id);
    }
    // Maps the hex SHA-512 digest of a file to its project id. It is emptied in init(), because
    // the test object itself lives on across tests.
    QHash<QString, QString> m_known;

    // The first version: two mods (one optional), a resource pack, a file only for servers, and
    // both kinds of overrides.
    Entries firstVersion()
    {
        // Only alpha.jar is known to the API, so it alone gets a metadata file in mods/.index. The
        // other mods show that files unknown to the platform are installed without one.
        knowOnModrinth("P-alpha", "alpha jar");
        // options.txt is in both override folders with different text, to show which one wins.
        // sides.jar names only a server side in its "env" and is expected to be skipped like
        // server.jar, whose client side is "unsupported". config/old.toml and config/gone.toml
        // exist to be dropped by the later version, one through the index and one through the
        // overrides.
        return {{"modrinth.index.json",
                 index({served("mods/alpha.jar", "alpha jar"),
                        served("mods/beta.jar", "beta jar", QJsonObject{{"client", "optional"}, {"server", "optional"}}),
                        served("resourcepacks/look.zip", "look zip", QJsonObject{{"client", "required"}, {"server", "unsupported"}}),
                        served("mods/server.jar", "server jar", QJsonObject{{"client", "unsupported"}, {"server", "required"}}),
                        served("mods/sides.jar", "sides jar", QJsonObject{{"server", "required"}}),
                        served("config/old.toml", "dropped later")})},
                {"overrides/config/a.toml", "a=1"},
                {"overrides/options.txt", "from overrides"},
                {"overrides/config/gone.toml", "dropped later"},
                {"client-overrides/options.txt", "from client overrides"},
                {"client-overrides/config/b.toml", "b=1"}};
    }

private slots:
    void initTestCase()
    {
        MinecraftInstance::registerWithInstanceList();
        // The factory is set once for all tests while m_staging is still null. It captures only
        // `this` and reads m_staging when an import runs, so it reaches the list of the current
        // test.
        PackImporters::setModrinthFactory([this](const PackImportRequest &request) -> InstanceCreationTask * {
            return new ModrinthCreationTask(request.stagingFolder, request.trustedSource, request.globalSettings,
                                            request.parent, request.projectId, request.versionId,
                                            request.originalInstanceId, &m_staging->list());
        });
    }

    // The factory holds a pointer to this test object, so it must not stay registered after the
    // object is gone.
    void cleanupTestCase() { PackImporters::setModrinthFactory({}); }

    void init()
    {
        // Comes first because the settings, the instance folder and the archive path are all taken
        // from this environment.
        m_env = std::make_unique<GameTestEnvironment>();
        GameInstanceTests::registerGameSettings(*m_env->settings());
        m_env->settings()->registerSettings(GlobalSettingKeys::InstRenamingMode, GlobalSettingKeys::SkipModpackUpdatePrompt);

        m_files = std::make_unique<FakeWebService>();
        m_api = std::make_unique<FakeWebService>();
        // Both servers have to listen before baseUrl() is used below, since the addresses end up
        // in the API variable and the metadata setting.
        QVERIFY(m_files->start());
        QVERIFY(m_api->start());
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (m_api->baseUrl() + "/v2").toUtf8());
        // Downloads from this host carry the platform's download reason.
        qputenv("TORVELLAHOLD_MODRINTH_CDN_HOST", "127.0.0.1");
        // Both variables are set before the reload. cleanup() mirrors this by unsetting them first
        // and reloading afterwards, so their values do not carry over to the next test.
        Config::reloadOverrides();

        // Points the metadata at the file server under /v1/, apart from the pack files under /f/.
        m_env->set("MetaURLOverride", m_files->baseUrl() + "/v1/");
        m_meta = std::make_unique<FakeMetaServer>(*m_files);
        m_meta->addGameWithFiles("1.20.1");
        m_meta->addVersion("net.fabricmc.fabric-loader", {{"version", "0.15.0"}, {"name", "Fabric Loader"}});
        m_meta->publish();

        m_known.clear();
        // Answers a lookup by digest with an object keyed by digest. Digests missing from m_known
        // are left out of the reply, which is how a file is unknown to the platform. For the
        // digest of "alpha jar" the reply holds project P-alpha with version ver-P-alpha.
        m_api->route("POST", "/v2/version_files", [this](const RecordedRequest &request) {
            const QJsonArray asked = PlatformFakes::bodyOf(request).object().value("hashes").toArray();
            QJsonObject reply;
            for (const QJsonValue &hash : asked) {
                const QString id = m_known.value(hash.toString());
                if (!id.isEmpty())
                    reply.insert(hash.toString(), PlatformFakes::modrinthVersion(id, "ver-" + id, "1.0",
                                                                                 {{id + ".jar", "https://cdn.example/x.jar", hash.toString()}},
                                                                                 {"fabric"}, {"1.20.1"}));
            }
            return FakeReply::json(QJsonDocument(reply));
        });
        m_api->route("GET", "/v2/project/*", [](const RecordedRequest &request) {
            // Takes the last part of the path as the project id, so /v2/project/P-alpha gives
            // P-alpha. The call below cuts off the first two characters, leaving "alpha", the base
            // name expected for alpha.pw.toml.
            const QString id = request.path.section('/', -1);
            return FakeReply::json(QJsonDocument(PlatformFakes::modrinthProject(id, "Project " + id, id.mid(2))));
        });
        m_api->route("GET", "/v2/projects", [](const RecordedRequest &request) {
            // The ids arrive as a JSON array inside one query item, such as ["P-alpha"], and the
            // reply keeps their order.
            const QJsonArray ids = QJsonDocument::fromJson(request.query.queryItemValue("ids").toUtf8()).array();
            QJsonArray reply;
            for (const QJsonValue &id : ids)
                reply.append(PlatformFakes::modrinthProject(id.toString(), "Project " + id.toString(), id.toString().mid(2)));
            return FakeReply::json(QJsonDocument(reply));
        });

        // Made after the settings are registered, because it receives the same settings object for
        // its instance list.
        m_staging = std::make_unique<InstanceStagingFixture>(instancesDir(), m_env->settings());

        m_untrustedAsked.clear();
        m_optionalAsked.clear();
        // By default the player accepts untrusted files and picks no optional ones. Optional mods
        // are then still installed, but under a name ending in .disabled.
        m_confirmUntrusted = true;
        m_optionalChoice = QStringList{};
        PackFilePrompts::Handlers handlers;
        handlers.confirmUntrustedFiles = [this](QObject *, const QList<UntrustedFile> &files) {
            QStringList shown;
            for (const UntrustedFile &file : files)
                shown << (file.hosts.isEmpty() ? file.path : file.path + " from " + file.hosts.join(", "));
            m_untrustedAsked << shown;
            return m_confirmUntrusted;
        };
        handlers.chooseOptionalFiles = [this](QObject *, const QStringList &entries) {
            m_optionalAsked << entries;
            return m_optionalChoice;
        };
        PackFilePrompts::setHandlers(handlers);

        m_questionTitles.clear();
        m_answers.clear();
        // Once the queue is empty, a question gets its own safe answer. Some tests rely on this to
        // cancel: an update question without a queued answer ends the import as aborted by the
        // user.
        UserQuestion::setAsker([this](const UserQuestion &question) {
            m_questionTitles << question.title;
            return m_answers.isEmpty() ? question.safeAnswer : m_answers.takeFirst();
        });
    }

    void cleanup()
    {
        // The asker and the handlers capture this object and write to its fields, so they are
        // withdrawn before anything they belong to is taken down.
        UserQuestion::setAsker({});
        PackFilePrompts::setHandlers({});
        // Goes in the reverse order of construction: the staging fixture uses the settings in
        // m_env, and m_meta uses m_files. The environment goes last.
        m_staging.reset();
        m_meta.reset();
        m_api.reset();
        m_files.reset();
        m_env.reset();
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_CDN_HOST");
        Config::reloadOverrides();
    }

    void importsACompleteInstance()
    {
        QString reason;
        // Must exist before the import starts, because the check on "for writing" below needs the
        // messages of the whole run.
        LogCapture log;
        // The source is not trusted here, so the later check that nobody was asked really depends
        // on where the files come from.
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0"), &reason, false,
                        {{"pack_id", "proj1"}, {"pack_version_id", "ver1"}}),
                 Task::State::Succeeded);
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        // Once committed, nothing of the import writes into its staging folder any more, not even
        // when its last objects go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains("for writing"), qPrintable(line));

        QCOMPARE(instanceFolders().size(), 1);
        const QString root = FS::PathCombine(instancesDir(), instanceFolders().first());
        // The cast also checks the type: null means either that the id is not in the list or that
        // the folder was not loaded as a Minecraft instance.
        auto *instance = dynamic_cast<MinecraftInstance *>(m_staging->list().getInstanceById(instanceFolders().first()));
        QVERIFY(instance);
        QCOMPARE(instance->name(), QStringLiteral("Test Pack 1.0"));
        QCOMPARE(instance->iconKey(), QStringLiteral("modrinth"));
        QCOMPARE(instance->getManagedPackType(), QStringLiteral("modrinth"));
        QCOMPARE(instance->getManagedPackID(), QStringLiteral("proj1"));
        QCOMPARE(instance->getManagedPackName(), QStringLiteral("Test Pack"));
        QCOMPARE(instance->getManagedPackVersionID(), QStringLiteral("ver1"));
        // The version name comes from the InstanceName given to the import, not from the index,
        // whose versionId is "v1".
        QCOMPARE(instance->getManagedPackVersionName(), QStringLiteral("1.0"));

        const QJsonArray components = QJsonDocument::fromJson(TestFiles::read(root + "/kvl-pack.json")).object().value("components").toArray();
        // Exactly two components are expected, the game first and the loader second. The index key
        // "fabric-loader" has become the uid net.fabricmc.fabric-loader.
        QCOMPARE(components.size(), 2);
        QCOMPARE(components.at(0).toObject().value("uid").toString(), QStringLiteral("net.minecraft"));
        QCOMPARE(components.at(0).toObject().value("version").toString(), QStringLiteral("1.20.1"));
        QCOMPARE(components.at(0).toObject().value("important").toBool(), true);
        QCOMPARE(components.at(1).toObject().value("uid").toString(), QStringLiteral("net.fabricmc.fabric-loader"));
        QCOMPARE(components.at(1).toObject().value("version").toString(), QStringLiteral("0.15.0"));

        const QString game = root + "/minecraft";
        // Comparing the complete listing also catches files that should not be there. Neither
        // server.jar nor sides.jar appears, and beta.jar carries .disabled because no optional
        // file was chosen.
        QCOMPARE(filesBelow(game), QStringList({"config/a.toml", "config/b.toml", "config/gone.toml", "config/old.toml",
                                                "mods/.index/alpha.pw.toml", "mods/alpha.jar", "mods/beta.jar.disabled",
                                                "options.txt", "resourcepacks/look.zip"}));
        QCOMPARE(TestFiles::read(game + "/mods/alpha.jar"), QByteArray("alpha jar"));
        QCOMPARE(TestFiles::read(game + "/mods/beta.jar.disabled"), QByteArray("beta jar"));
        // Both override folders hold this file, and the client's copy has to win. Applying them in
        // the other order would leave "from overrides".
        QCOMPARE(TestFiles::read(game + "/options.txt"), QByteArray("from client overrides"));
        QVERIFY(TestFiles::read(game + "/mods/.index/alpha.pw.toml").contains("P-alpha"));
        // Zero requests show that files not meant for the client are left out before the download,
        // not deleted after it.
        QCOMPARE(fetches("mods/server.jar"), 0);
        QCOMPARE(fetches("mods/sides.jar"), 0);

        // The index and the override lists stay with the instance for the next update.
        QCOMPARE(filesBelow(root + "/mrpack"), QStringList({"client-overrides.txt", "modrinth.index.json", "overrides.txt"}));
        QVERIFY(!QFileInfo::exists(root + "/modrinth.index.json"));
        QVERIFY(!QFileInfo::exists(root + "/overrides"));
        QVERIFY(!QFileInfo::exists(root + "/client-overrides"));
        // The lists hold paths relative to their override folder. options.txt is in both lists
        // because both folders brought one.
        QCOMPARE(sortedLines(TestFiles::read(root + "/mrpack/overrides.txt")),
                 QStringList({"", "config/a.toml", "config/gone.toml", "options.txt"}));
        QCOMPARE(sortedLines(TestFiles::read(root + "/mrpack/client-overrides.txt")), QStringList({"", "config/b.toml", "options.txt"}));

        // Every pack file came from the download host: nothing to confirm.
        QCOMPARE(m_untrustedAsked, QList<QStringList>{});

        const auto requests = m_files->requests("GET", "/f/mods/alpha.jar");
        QCOMPARE(requests.size(), 1);
        const QJsonObject downloadMeta = QJsonDocument::fromJson(requests.first().header("modrinth-download-meta")).object();
        // Compares the whole object, so an extra key fails as well. The game version and the
        // loader are those of the pack's dependencies.
        QCOMPARE(downloadMeta, QJsonObject({{"reason", "modpack"}, {"game_version", "1.20.1"}, {"loader", "fabric"}}));
        QCOMPARE(m_staging->staged(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    void placesFilesInsideTheGameFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("placedAt");  // empty: refused

        // A ".." part is not refused as such. What counts is where the resolved path ends, and
        // here that is still inside the game folder.
        QTest::newRow("parent part resolved") << "mods/../x.jar" << "x.jar";
        QTest::newRow("backslashes") << "config\\deep\\x.toml" << "config/deep/x.toml";
        QTest::newRow("two levels up") << "../../x.jar" << QString();
        QTest::newRow("one level up") << "../x.jar" << QString();
        QTest::newRow("up through mods") << "mods/../../x.jar" << QString();
        // A bare comparison of leading text would accept this one, since ".../minecraft-x" starts
        // with ".../minecraft". The boundary has to fall on a path separator.
        QTest::newRow("sibling sharing the prefix") << "../minecraft-x/x.jar" << QString();
        QTest::newRow("absolute") << "/tmp/x.jar" << QString();
        // Resolves to the folder itself, which is not outside but cannot be a file either.
        QTest::newRow("the game folder itself") << "." << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("drive letter") << "C:/x.jar" << QString();
        QTest::newRow("drive letter and backslash") << "C:\\x.jar" << QString();
        QTest::newRow("drive letter part") << "mods/C:/x.jar" << QString();
        // A colon within a longer name is replaced by a dash and the file is kept, whereas a part
        // that is just a drive letter, as in the row before, is refused.
        QTest::newRow("colon inside a name") << "mods/a:b.jar" << "mods/a-b.jar";
    }
    void placesFilesInsideTheGameFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, placedAt);
        // Served under the neutral route /f/x, with the path exchanged afterwards. The odd path
        // thus never becomes part of a web address, and the download itself can succeed.
        QJsonObject entry = served("x", "content of x");
        entry.insert("path", path);
        QString reason;
        // From an unknown source, so that a path judged too late would first reach the question.
        const auto state = import({{"modrinth.index.json", index({entry})}}, InstanceName("P", ""), &reason, false);
        if (placedAt.isEmpty()) {
            QCOMPARE(state, Task::State::Failed);
            // The message quotes the path exactly as the index gave it, before any resolving or
            // change of separators.
            QCOMPARE(reason, "Error while creating new instance:\nCould not understand pack index:\nOne of the files has a path "
                             "that leads to an arbitrary location (" + path + "). This is a security risk and isn't allowed.");
            QCOMPARE(fetches("x"), 0);
            QCOMPARE(m_untrustedAsked, QList<QStringList>{});
            expectNothingMade();
            // The checks below take the first instance folder, and there is none after a refusal.
            return;
        }
        QCOMPARE(state, Task::State::Succeeded);
        QCOMPARE(TestFiles::read(FS::PathCombine(instancesDir(), instanceFolders().first(), "minecraft", placedAt)),
                 QByteArray("content of x"));
    }

    // Each of these packs must leave no instance and no staging folder behind.
    void hostilePacksLeaveNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reasonStart");  // empty: aborted
        QTest::addColumn<QStringList>("mentions");  // further texts the reason holds

        const QString failed = QStringLiteral("Error while creating new instance:\n");
        const QString unreadable = failed + QStringLiteral("Could not understand pack index:\n");
        // Has to equal the content served for mods/a.jar in the test function, since the digests
        // expected in the messages are computed from it.
        const QByteArray jar("the real jar");
        const auto digest = [&jar](QCryptographicHash::Algorithm algorithm) {
            return QString::fromLatin1(QCryptographicHash::hash(jar, algorithm).toHex());
        };
        // Turns the last hex digit into 0, or into 1 if it was 0. The result always differs from
        // the input but keeps its length and stays valid hex, so only comparing it with the real
        // content can reveal it. The test function applies the same rule to the index.
        const auto lastByteFlipped = [](QString hex) {
            hex[hex.size() - 1] = hex.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            return hex;
        };
        QTest::newRow("sha512 differs in its last byte")
            << "digest" << failed
            << QStringList{"mods/a.jar", "SHA-512", lastByteFlipped(digest(QCryptographicHash::Sha512)),
                           digest(QCryptographicHash::Sha512)};
        // One matching digest is not enough: SHA-512 is right here, and the wrong SHA-1 must still
        // stop the import.
        QTest::newRow("sha1 differs in its last byte, sha512 right")
            << "sha1" << failed
            << QStringList{"mods/a.jar", "SHA-1", lastByteFlipped(digest(QCryptographicHash::Sha1)), digest(QCryptographicHash::Sha1)};
        QTest::newRow("file not found") << "404" << failed << QStringList{};
        // Unlike the rows built on `unreadable`, this one lacks the pack index line in its
        // message, and it is not among the kinds the test treats as refused while the archive is
        // read.
        QTest::newRow("no download link") << "nolink"
                                          << failed + "The file 'mods/a.jar' is missing a download link. This is invalid in "
                                                      "the pack format."
                                          << QStringList{};
        QTest::newRow("empty digest") << "emptydigest" << unreadable + "The SHA-512 hash of mods/a.jar is not valid" << QStringList{};
        QTest::newRow("untrusted files refused") << "untrusted" << QString() << QStringList{};
        QTest::newRow("optional choice cancelled") << "optional" << QString() << QStringList{};
        QTest::newRow("no Minecraft version") << "nogame"
                                              << unreadable + "The index names no Minecraft version among its dependencies."
                                              << QStringList{};

        // Refused while the index and the archive are read: before any request and any question.
        QTest::newRow("a local file's address") << "file" << unreadable + "The download address file:" << QStringList{"mods/a.jar"};
        // The bad address belongs to the last of three files. The two good ones before it must not
        // be downloaded either, so all addresses have to be judged before the first request.
        QTest::newRow("one bad address among good siblings") << "sibling" << unreadable + "The download address ftp:"
                                                             << QStringList{"mods/c.jar"};
        // After the folder name and its slash are cut off, "/tmp/escaped.txt" remains, an absolute
        // path. Joining it carelessly to the game folder could lead out of it.
        QTest::newRow("override with an absolute remainder") << "override:overrides//tmp/escaped.txt"
                                                             << "The pack's archive holds an override with a path that "
                                                                         "leads to an arbitrary location (overrides//tmp/escaped.txt)."
                                                             << QStringList{};
        QTest::newRow("client override with an absolute remainder")
            << "override:client-overrides//tmp/escaped.txt"
            << "The pack's archive holds an override with a path that leads to an arbitrary location "
                        "(client-overrides//tmp/escaped.txt)."
            << QStringList{};
        QTest::newRow("override with a drive letter") << "override:overrides/C:/escaped.txt"
                                                      << "The pack's archive holds an override with a path that leads "
                                                                  "to an arbitrary location (overrides/C:/escaped.txt)."
                                                      << QStringList{};
        const QString arbitrary = unreadable + "One of the files has a path that leads to an arbitrary location (%1).";
        // Windows drops trailing dots and spaces from names, so ".. " would become ".." there. The
        // two rows after this one cover ordinary names that would change in the same way.
        QTest::newRow("dot dot space, which Windows reads as dot dot") << "path:.. /x.jar" << arbitrary.arg(".. /x.jar") << QStringList{};
        QTest::newRow("name ending in a dot") << "path:mods/a.jar." << arbitrary.arg("mods/a.jar.") << QStringList{};
        QTest::newRow("folder ending in a space") << "path:mods /a.jar" << arbitrary.arg("mods /a.jar") << QStringList{};
        // 252 letters plus ".jar" make 256 characters, one more than the 255 that common file
        // systems allow for a single name.
        const QString longName = "mods/" + QString(252, 'n') + ".jar";
        QTest::newRow("name longer than a file name may be") << "path:" + longName << unreadable + "The file " + longName
                                                             << QStringList{"longer than a file name may be"};
        // 5 characters for "mods/", 2046 times 2 for the folders and 5 for "a.jar" make 4102,
        // above the 4096 of Linux. Each single part is short, so only the limit for whole paths
        // can apply.
        QTest::newRow("path longer than the system allows") << "path:mods/" + QString("d/").repeated(2046) + "a.jar"
                                                            << unreadable + "The file mods/d/d/"
                                                            << QStringList{"longer than this system allows"};
        // The colon separates the kind from its argument, here the path of a second index entry.
        // The entry for mods/a.jar is put in front of it, hence the order of the names in the
        // message.
        QTest::newRow("one path twice") << "twice:mods/a.jar"
                                        << unreadable + "The index names mods/a.jar and mods/a.jar, which are one file." << QStringList{};
        // The names differ only in case and would be the same file on a file system that ignores
        // case, so they are refused everywhere.
        QTest::newRow("one path twice, by case") << "twice:Mods/A.jar"
                                                 << unreadable + "The index names mods/a.jar and Mods/A.jar, which are one file."
                                                 << QStringList{};
        // The archive holds a file called "mods" while the index needs a folder of that name. Both
        // cannot exist, and finding this out while placing files would be too late to refuse
        // without a download.
        QTest::newRow("file below a file of the overrides")
            << "override:overrides/mods" << unreadable + "The pack places mods/a.jar below mods, which is one of its files."
            << QStringList{};
        QTest::newRow("file below a file of the client overrides")
            << "override:client-overrides/mods" << unreadable + "The pack places mods/a.jar below mods, which is one of its files."
            << QStringList{};
        QTest::newRow("file below a file of the index")
            << "twice:mods/a.jar/b.jar" << unreadable + "The pack places mods/a.jar/b.jar below mods/a.jar, which is one of its files."
            << QStringList{};
        // The part after "dep:" is the dependency's name, and what follows the equals sign is its
        // version. A version with slashes or consisting of dots could change the meaning of a path
        // or address built from it.
        QTest::newRow("Minecraft version climbing") << "dep:minecraft=1.20.1/../../x"
                                                    << unreadable + "The Minecraft version \"1.20.1/../../x\" is no version"
                                                    << QStringList{};
        QTest::newRow("Fabric Loader version of dots") << "dep:fabric-loader=.."
                                                       << unreadable + "The Fabric Loader version \"..\" is no version" << QStringList{};
        QTest::newRow("Fabric Loader version with a slash") << "dep:fabric-loader=0.15/0"
                                                            << unreadable + "The Fabric Loader version \"0.15/0\" is no version"
                                                            << QStringList{};
        // The right length, hex up to a line feed at the end.
        QTest::newRow("digest ending in a line feed") << "digest line feed"
                                                      << unreadable + "The SHA-512 hash of mods/a.jar is not valid" << QStringList{};
        QTest::newRow("override with a backslash remainder") << "override:overrides/\\tmp\\escaped.txt"
                                                             << "The pack's archive holds an override with a path that "
                                                                         "leads to an arbitrary location (overrides/\\tmp\\escaped.txt)."
                                                             << QStringList{};
    }
    void hostilePacksLeaveNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reasonStart);
        QFETCH(QStringList, mentions);
        QJsonObject entry = served("mods/a.jar", "the real jar");
        QJsonArray files;
        Entries extra;
        bool trusted = true;
        // The branches below turn one valid entry into the faulty pack named by the row. They may
        // change the entry, add siblings, add archive members or set how the player answers.
        if (kind == "digest" || kind == "sha1") {
            QJsonObject hashes = entry.value("hashes").toObject();
            const QString key = kind == "digest" ? "sha512" : "sha1";
            QString hex = hashes.value(key).toString();
            hex[hex.size() - 1] = hex.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
            hashes.insert(key, hex);
            entry.insert("hashes", hashes);
        } else if (kind == "404") {
            entry.insert("downloads", QJsonArray{m_files->baseUrl() + "/f/missing.jar"});
        } else if (kind == "nolink") {
            entry.remove("downloads");
        } else if (kind == "emptydigest") {
            // Replaces the whole set of digests, so no valid SHA-1 is left to stand in for the
            // empty SHA-512.
            entry.insert("hashes", QJsonObject{{"sha512", ""}});
        } else if (kind == "untrusted") {
            trusted = false;
            m_confirmUntrusted = false;
            entry.insert("downloads", QJsonArray{"https://localhost:1/mods/a.jar"});
        } else if (kind == "optional") {
            entry.insert("env", QJsonObject{{"client", "optional"}});
            m_optionalChoice.reset();
        } else if (kind == "file") {
            // The local file has exactly the right content, so its digests would match. The
            // refusal can only come from the kind of address.
            const QString secret = m_env->path("secret.txt");
            QVERIFY(TestFiles::write(secret, "the real jar"));
            entry.insert("downloads", QJsonArray{QUrl::fromLocalFile(secret).toString()});
        } else if (kind == "sibling") {
            files << served("mods/b.jar", "b jar");
            QJsonObject bad = served("mods/c.jar", "c jar");
            bad.insert("downloads", QJsonArray{"ftp://127.0.0.1:1/c.jar"});
            files << bad;
        } else if (kind.startsWith("path:")) {
            entry = served(kind.mid(5), "the real jar");
        } else if (kind.startsWith("twice:")) {
            files << served(kind.mid(6), "another jar");
        } else if (kind == "digest line feed") {
            QJsonObject hashes = entry.value("hashes").toObject();
            // 127 hex digits and a line feed make 128 characters, the proper length of a SHA-512
            // in hex. A check of the length alone, or a pattern whose end also matches before a
            // final line feed, would let it pass.
            hashes.insert("sha512", hashes.value("sha512").toString().left(127) + "\n");
            entry.insert("hashes", hashes);
        } else if (kind.startsWith("override:")) {
            extra << std::pair<QString, QByteArray>(kind.mid(9), "from the archive");
        }
        // A refusal that comes too late meets the questions first: with an unknown source the one
        // about untrusted files, with an optional file the choice of optional files.
        const bool refusedWhileRead = kind == "file" || kind == "sibling" || kind.startsWith("override:") || kind == "nogame" ||
                                      kind.startsWith("path:") || kind.startsWith("twice:") || kind.startsWith("dep:") ||
                                      kind == "digest line feed";
        if (refusedWhileRead) {
            trusted = false;
            // Has to come after the branches, because the "path:" branch replaces the entry as a
            // whole, and before the entry is copied into the array below.
            entry.insert("env", QJsonObject{{"client", "optional"}});
        }
        files.prepend(entry);
        QJsonObject dependencies{{"minecraft", "1.20.1"}, {"fabric-loader", "0.15.0"}};
        if (kind == "nogame")
            dependencies.remove("minecraft");
        // For "dep:minecraft=1.20.1/../../x" the name is "minecraft" and the version
        // "1.20.1/../../x". The insert overwrites the good default, so the other dependency stays
        // valid.
        if (kind.startsWith("dep:"))
            dependencies.insert(kind.mid(4).section('=', 0, 0), kind.section('=', 1));
        QString reason;
        const auto state = import(Entries{{"modrinth.index.json", index(files, "v1", dependencies)}} + extra, InstanceName("P", ""),
                                  &reason, trusted);
        // An empty start means that the player ended the import. There the state is checked and
        // the reason is not.
        if (reasonStart.isEmpty()) {
            QCOMPARE(state, Task::State::AbortedByUser);
        } else {
            QCOMPARE(state, Task::State::Failed);
            QVERIFY2(reason.startsWith(reasonStart), qPrintable(reason));
            for (const QString &text : std::as_const(mentions))
                QVERIFY2(reason.contains(text), qPrintable(text + " not in: " + reason));
        }
        if (kind == "untrusted" || kind == "optional" || kind == "nolink" || kind == "emptydigest")
            QCOMPARE(fetches("mods/a.jar"), 0);
        if (refusedWhileRead) {
            // Metadata comes from the same server, so only requests below /f/ count as pack
            // downloads.
            for (const RecordedRequest &request : m_files->requests())
                QVERIFY2(!request.path.startsWith("/f/"), qPrintable(request.path));
            QCOMPARE(m_untrustedAsked, QList<QStringList>{});
            QCOMPARE(m_optionalAsked, QList<QStringList>{});
        }
        expectNothingMade();
    }

    void untrustedUnlessHttpsFromTheDownloadHost_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<bool>("overridesBringAMod");
        QTest::addColumn<bool>("trustedSource");
        QTest::addColumn<QStringList>("asked");  // empty: no question
        QTest::addColumn<bool>("refused");       // while the index is read

        // Port 1 refuses at once: the downloads of the rows that pass fail without leaving 127.0.0.1.
        const QString host = "https://127.0.0.1:1/a.jar";
        QTest::newRow("https from the download host") << QStringList{host} << false << false << QStringList{} << false;
        QTest::newRow("http from the loopback download host of the test override")
            << QStringList{"http://127.0.0.1:1/a.jar"} << false << false << QStringList{} << false;
        QTest::newRow("http from another loopback host") << QStringList{"http://127.0.0.2:1/a.jar"} << false << false
                                                         << QStringList{} << true;
        QTest::newRow("https from another host") << QStringList{"https://localhost:1/a.jar"} << false << false
                                                 << QStringList{"mods/a.jar from localhost"} << false;
        QTest::newRow("host sharing the prefix") << QStringList{"https://127.0.0.10:1/a.jar"} << false << false
                                                 << QStringList{"mods/a.jar from 127.0.0.10"} << false;
        // One foreign address is enough to ask about a file, since that address may be the one
        // used. Only the foreign host is named in the question.
        QTest::newRow("second address elsewhere") << QStringList{host, "https://localhost:1/a.jar"} << false << false
                                                  << QStringList{"mods/a.jar from localhost"} << false;
        QTest::newRow("both addresses elsewhere") << QStringList{"https://localhost:1/a.jar", "https://127.0.0.3:1/a.jar"} << false
                                                  << false << QStringList{"mods/a.jar from localhost, 127.0.0.3"} << false;
        // The index entry is fine here, so the question is about the archive alone. The mod lies
        // in a subfolder of mods and must still be found.
        QTest::newRow("mod from the overrides") << QStringList{host} << true << false << QStringList{"mods/extra/x.jar"} << false;
        QTest::newRow("both kinds in one question") << QStringList{"https://localhost:1/a.jar"} << true << false
                                                    << QStringList{"mods/a.jar from localhost", "mods/extra/x.jar"} << false;
        QTest::newRow("trusted source asks nothing") << QStringList{"https://localhost:1/a.jar"} << true << true << QStringList{}
                                                     << false;
        // Trust in the source removes the question but not the rule about addresses, so plain http
        // to a foreign host still ends the import.
        QTest::newRow("trusted source still refuses plain http") << QStringList{"http://localhost:1/a.jar"} << false << true
                                                                 << QStringList{} << true;
    }
    void untrustedUnlessHttpsFromTheDownloadHost()
    {
        QFETCH(QStringList, urls);
        QFETCH(bool, overridesBringAMod);
        QFETCH(bool, trustedSource);
        QFETCH(QStringList, asked);
        QFETCH(bool, refused);
        // A refusal makes sure that no row installs anything. Rows with a question end there, the
        // others fail on the address check or on the closed port, so the test does not look at the
        // returned state.
        m_confirmUntrusted = false;
        Entries entries{{"modrinth.index.json", index({served("mods/a.jar", "jar", QJsonValue::Undefined, urls)})}};
        if (overridesBringAMod)
            entries.append(std::pair<QString, QByteArray>("overrides/mods/extra/x.jar", "code from the archive"));
        QString reason;
        import(entries, InstanceName("P", ""), &reason, trustedSource);
        // Both kinds of files must arrive in one question. Two separate questions would give two
        // inner lists and fail the comparison.
        QCOMPARE(m_untrustedAsked, asked.isEmpty() ? QList<QStringList>{} : QList<QStringList>{asked});
        // Checked in both directions: rows that merely fail to download must not carry this
        // message either.
        QCOMPARE(reason.contains("is not an https address."), refused);
        expectNothingMade();
    }

    void secondAddressStandsInForTheFirst_data()
    {
        QTest::addColumn<QStringList>("routes");  // "ok", "404" or "bad" (wrong content) per address
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QList<int>>("fetched");

        QTest::newRow("first fails, second serves") << QStringList{"404", "ok"} << true << QList<int>{1, 1};
        QTest::newRow("first has wrong content") << QStringList{"bad", "ok"} << true << QList<int>{1, 1};
        QTest::newRow("first serves") << QStringList{"ok", "ok"} << true << QList<int>{1, 0};
        // The counts show the retry rule. A first address is left after one bad answer, but wrong
        // content from the last usable address is fetched three times in all before the import
        // fails.
        QTest::newRow("second has wrong content") << QStringList{"404", "bad"} << false << QList<int>{1, 3};
        QTest::newRow("only address fails") << QStringList{"bad"} << false << QList<int>{3};
        // At most two addresses are used for a file. The second one answers 404 and is not asked
        // again, and the third stays unused although it could serve the file.
        QTest::newRow("third never tried") << QStringList{"404", "404", "ok"} << false << QList<int>{1, 1, 0};
    }
    void secondAddressStandsInForTheFirst()
    {
        QFETCH(QStringList, routes);
        QFETCH(bool, succeeds);
        QFETCH(QList<int>, fetched);
        QStringList urls;
        for (int i = 0; i < routes.size(); ++i) {
            const QString path = QStringLiteral("/u%1/a.jar").arg(i);
            urls << m_files->baseUrl() + path;
            // An address marked "404" gets no route at all, so the server has nothing to return
            // for it. "bad" serves content that does not match the digests in the index.
            if (routes[i] == "ok")
                m_files->route("GET", path, FakeReply::text("jar"));
            else if (routes[i] == "bad")
                m_files->route("GET", path, FakeReply::text("not the jar"));
        }
        QString reason;
        const auto state = import({{"modrinth.index.json", index({served("mods/a.jar", "jar", QJsonValue::Undefined, urls)})}},
                                  InstanceName("P", ""), &reason, true);
        QCOMPARE(state == Task::State::Succeeded, succeeds);
        for (int i = 0; i < fetched.size(); ++i)
            QCOMPARE(m_files->requests("GET", QStringLiteral("/u%1/a.jar").arg(i)).size(), fetched[i]);
        if (succeeds)
            QCOMPARE(TestFiles::read(FS::PathCombine(instancesDir(), instanceFolders().first(), "minecraft/mods/a.jar")),
                     QByteArray("jar"));
        else
            expectNothingMade();
    }

    void abortDuringTheDownloadsLeavesNothing()
    {
        m_files->route("GET", "/slow/a.jar", FakeReply{200, {}, "jar", FakeReply::Delivery::Silent});
        const auto state = import({{"modrinth.index.json",
                                    index({served("mods/a.jar", "jar", QJsonValue::Undefined, {m_files->baseUrl() + "/slow/a.jar"})})}},
                                  InstanceName("P", ""), nullptr, true, {}, abortOnRequestOf("/slow/a.jar"));
        QCOMPARE(state, Task::State::AbortedByUser);
        // Shows that the abort fell into the download phase: the request did arrive, and it was
        // not repeated afterwards.
        QCOMPARE(m_files->requests("GET", "/slow/a.jar").size(), 1);
        expectNothingMade();
    }

    void updateFetchesOnlyWhatChanged()
    {
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0"), nullptr, false,
                        {{"pack_id", "proj1"}, {"pack_version_id", "ver1"}}),
                 Task::State::Succeeded);
        const QString id = instanceFolders().first();
        const QString game = FS::PathCombine(instancesDir(), id, "minecraft");
        // A file that no version of the pack knows. The update may remove what the old version
        // brought, but this has to survive.
        TestFiles::write(game + "/saves/mine/level.dat", "the player's world");
        m_files->clearRequests();
        m_untrustedAsked.clear();

        // alpha stays, beta changes, config/old.toml and the override gone.toml are dropped, a new mod comes.
        const Entries second{{"modrinth.index.json",
                              index({served("mods/alpha.jar", "alpha jar"),
                                     served("mods/beta.jar", "beta jar 2", QJsonObject{{"client", "optional"}}),
                                     served("resourcepacks/look.zip", "look zip"), served("mods/gamma.jar", "gamma jar")},
                                    "v2")},
                             {"overrides/config/a.toml", "a=2"},
                             {"overrides/options.txt", "from overrides 2"}};
        // The second field of an answer is the index of the chosen button: 0 updates the installed
        // instance, 1 makes a new one next to it. -1 is used where a standard button answers
        // instead.
        m_answers << UserQuestion::Answer{UserQuestion::NoButton, 0, false}   // update the existing instance
                  << UserQuestion::Answer{UserQuestion::No, -1, false};      // keep its name
        QString reason;
        // As the managed-pack page of the instance asks for it.
        QCOMPARE(import(second, InstanceName("Test Pack", "2.0"), &reason, false,
                        {{"pack_id", "proj1"}, {"pack_version_id", "ver2"}, {"original_instance_id", id}}),
                 Task::State::Succeeded);
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QCOMPARE(m_questionTitles, QStringList({"Similar modpack was found!", "Change instance name"}));

        QCOMPARE(instanceFolders(), QStringList{id});
        // alpha.jar and look.zip have the same content in both versions, so the installed copies
        // are kept. The changed "env" of look.zip does not cause a download.
        QCOMPARE(fetches("mods/alpha.jar"), 0);
        QCOMPARE(fetches("resourcepacks/look.zip"), 0);
        QCOMPARE(fetches("mods/beta.jar"), 1);
        QCOMPARE(fetches("mods/gamma.jar"), 1);
        // config/b.toml came with the old client overrides, which the new version no longer has.
        QCOMPARE(filesBelow(game), QStringList({"config/a.toml", "mods/.index/alpha.pw.toml",
                                                "mods/alpha.jar", "mods/beta.jar.disabled", "mods/gamma.jar", "options.txt",
                                                "resourcepacks/look.zip", "saves/mine/level.dat"}));
        QCOMPARE(TestFiles::read(game + "/mods/beta.jar.disabled"), QByteArray("beta jar 2"));
        QCOMPARE(TestFiles::read(game + "/config/a.toml"), QByteArray("a=2"));
        QCOMPARE(TestFiles::read(game + "/options.txt"), QByteArray("from overrides 2"));
        QCOMPARE(TestFiles::read(game + "/saves/mine/level.dat"), QByteArray("the player's world"));

        const auto requests = m_files->requests("GET", "/f/mods/gamma.jar");
        // The first import reports "modpack" as the reason for its downloads, an update has to
        // report "update".
        QCOMPARE(QJsonDocument::fromJson(requests.first().header("modrinth-download-meta")).object().value("reason").toString(),
                 QStringLiteral("update"));
        m_staging->list().loadList();
        auto *instance = m_staging->list().getInstanceById(id);
        QVERIFY(instance);
        QCOMPARE(instance->getManagedPackVersionName(), QStringLiteral("2.0"));
        QCOMPARE(instance->getManagedPackVersionID(), QStringLiteral("ver2"));
        // "v2" is the versionId of the new index, while "2.0" above is the name given to the
        // import. The stored index must be the new one, or the next update would compare with the
        // wrong version.
        QVERIFY(TestFiles::read(FS::PathCombine(instancesDir(), id, "mrpack/modrinth.index.json")).contains("\"v2\""));
        QCOMPARE(m_staging->staged(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    void updateToTheSameFilesFetchesNothing()
    {
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0")), Task::State::Succeeded);
        const QString game = FS::PathCombine(instancesDir(), instanceFolders().first(), "minecraft");
        // Taken after the first import, so that the second one must give the same set of files,
        // including the disabled mod and the metadata in mods/.index.
        const QStringList before = filesBelow(game);
        m_files->clearRequests();
        m_answers << UserQuestion::Answer{UserQuestion::NoButton, 0, false};
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0")), Task::State::Succeeded);
        for (const RecordedRequest &request : m_files->requests())
            QVERIFY2(!request.path.startsWith("/f/"), qPrintable(request.path));
        QCOMPARE(filesBelow(game), before);
        QCOMPARE(instanceFolders().size(), 1);
    }

    void createNewInsteadOfUpdating()
    {
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0")), Task::State::Succeeded);
        const QString first = instanceFolders().first();
        // Gives the installed instance the other name a game folder can have. The list is reloaded
        // afterwards so that it sees the folder under its new name before the second import
        // starts.
        QDir(instancesDir()).rename(first + "/minecraft", first + "/.minecraft");
        m_staging->list().loadList();
        m_files->clearRequests();
        // If the question were asked, this answer would enable beta.jar. The .disabled name
        // expected below therefore shows that it was not.
        m_optionalChoice = QStringList{"mods/beta.jar"};
        m_answers << UserQuestion::Answer{UserQuestion::NoButton, 1, false};
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0")), Task::State::Succeeded);

        QStringList folders = instanceFolders();
        QCOMPARE(folders.size(), 2);
        // Leaves only the folder made by the second import, whatever name it was given.
        folders.removeAll(first);
        const QString root = FS::PathCombine(instancesDir(), folders.first());
        // Read as an update reads it: no question about optional files, which stay disabled, and
        // the game folder named as the installed instance's.
        QVERIFY(QFileInfo::exists(root + "/.minecraft/mods/beta.jar.disabled"));
        QVERIFY(!QFileInfo::exists(root + "/minecraft"));
        // The new instance needs its own copy, so alpha.jar is downloaded again although the first
        // instance has the same file.
        QCOMPARE(fetches("mods/alpha.jar"), 1);
        QVERIFY(QFileInfo::exists(FS::PathCombine(instancesDir(), first, ".minecraft/mods/alpha.jar")));
    }

    // Whatever stops the update before the commit leaves the installed instance as it was.
    void stoppedUpdateChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("state");
        QTest::newRow("update question cancelled") << "cancel" << int(Task::State::AbortedByUser);
        QTest::newRow("no old index, not continued") << "noindex" << int(Task::State::AbortedByUser);
        QTest::newRow("new index unreadable") << "badindex" << int(Task::State::Failed);
        QTest::newRow("aborted while downloading") << "abort" << int(Task::State::AbortedByUser);
    }
    void stoppedUpdateChangesNothing()
    {
        QFETCH(QString, how);
        QFETCH(int, state);
        QCOMPARE(import(firstVersion(), InstanceName("Test Pack", "1.0")), Task::State::Succeeded);
        const QString id = instanceFolders().first();
        const QString root = FS::PathCombine(instancesDir(), id);
        if (how == "noindex")
            QVERIFY(QFile::remove(root + "/mrpack/modrinth.index.json"));
        // Taken after the row's own change, so a removed index is part of the state that must be
        // preserved.
        const QStringList before = filesBelow(root);
        const QByteArray cfg = TestFiles::read(root + "/instance.cfg");
        m_files->clearRequests();

        // alpha.jar gets new content here, so an update that wrote into the installed instance
        // before its commit would show in the check of that file below.
        QJsonArray files{served("mods/alpha.jar", "alpha jar 2"),
                         served("mods/slow.jar", "slow", QJsonValue::Undefined, {m_files->baseUrl() + "/slow.jar"})};
        m_files->route("GET", "/slow.jar", FakeReply{200, {}, "slow", FakeReply::Delivery::Silent});
        // This entry has no path, which makes the index unreadable after two valid entries.
        if (how == "badindex")
            files.append(QJsonObject{{"hashes", QJsonObject{}}});
        // "cancel" queues nothing and so gets the safe answer to the update question. "noindex"
        // agrees to the update, and its next question, about the missing index, then gets the safe
        // answer and stops the import.
        if (how != "cancel")
            m_answers << UserQuestion::Answer{UserQuestion::NoButton, 0, false};
        QString reason;
        const auto result = import({{"modrinth.index.json", index(files, "v2")}}, InstanceName("Test Pack", "2.0"), &reason,
                                   false, {}, how == "abort" ? abortOnRequestOf("/slow.jar") : std::function<void(Task &)>());
        QCOMPARE(int(result), state);
        if (how == "badindex")
            QCOMPARE(reason, QStringLiteral("Error while creating new instance:\nCould not understand pack index:\n"
                                            "'path's parent does not contain 'path'"));
        if (how == "noindex")
            QVERIFY(m_questionTitles.contains("No index file."));
        // Stricter than the /f/ filter used elsewhere: when the update stops this early, not even
        // metadata may have been requested.
        if (how != "abort")
            QCOMPARE(m_files->requests().size(), 0);
        QCOMPARE(instanceFolders(), QStringList{id});
        QCOMPARE(filesBelow(root), before);
        QCOMPARE(TestFiles::read(root + "/minecraft/mods/alpha.jar"), QByteArray("alpha jar"));
        QCOMPARE(TestFiles::read(root + "/instance.cfg"), cfg);
        QCOMPARE(m_staging->staged(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }
};

// Runs the tests under a QCoreApplication, which gives the servers and queued calls an event loop
// without needing a display. The moc file has to be included below because the Q_OBJECT class is
// declared in a source file.
QTEST_GUILESS_MAIN(ModrinthCreationTaskTest)
#include "tst_ModrinthCreationTask.moc"
