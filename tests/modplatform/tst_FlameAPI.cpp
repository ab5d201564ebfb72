/*
 * Checks how a CurseForge client builds its URLs and requests, and how it reads the replies.
 * Table-driven tests get their rows from a function of the same name ending in _data. Before each
 * row a local fake server is started and the API address pointed at it through an environment
 * variable, so nothing goes to the real service. The URL tests only compare strings, the request
 * tests run a job and then look at what the server recorded, and the parsing and selection tests
 * work on values built in memory.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTest>

#include "core/Config.h"
#include "modplatform/flame/FlameAPI.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

using ModPlatform::ModLoaderTypes;

// QTest columns store their values by meta type, so a type needs this declaration before it, or a
// QList of it, can be used with addColumn and QFETCH.
Q_DECLARE_METATYPE(FakeReply)
Q_DECLARE_METATYPE(ModPlatform::IndexedVersion)
Q_DECLARE_METATYPE(ModPlatform::ModLoaderType)

namespace {

// 0 could not serve here, because it stands for a loader set that is present but empty;
// versionsUrl has a row for each of the two.
constexpr int noLoaders = -1;  // the optional loader set left out

// Turns the plain values of a test row into search arguments. An invalid QVariant, a negative
// sortIndex or noLoaders leaves the matching optional field unset, so a row can tell "not given"
// from "given but empty".
ResourceAPI::SearchArgs searchArgs(ModPlatform::ResourceType type, int offset, const QVariant &search, int sortIndex, int loaders,
                                   const QVariant &categories, const QVariant &versions)
{
    ResourceAPI::SearchArgs args;
    args.type = type;
    args.offset = offset;
    // QVariant("") is valid, so an empty search text is still set and reaches the URL as
    // "searchFilter=".
    if (search.isValid())
        args.search = search.toString();
    // The two names stay empty because the URL carries only the number: index 2 becomes
    // "sortField=2".
    if (sortIndex >= 0)
        args.sorting = ResourceAPI::SortingMethod{sortIndex, QString(), QString()};
    if (loaders != noLoaders)
        args.loaders = ModLoaderTypes(loaders);
    if (categories.isValid())
        args.categoryIds = categories.toStringList();
    // A valid but empty list sets args.versions to an empty list instead of leaving it unset,
    // which is the case the "empty lists" row needs.
    if (versions.isValid()) {
        QList<Version> list;
        for (const QString &text : versions.toStringList())
            list.append(Version(text));
        args.versions = list;
    }
    // Not part of a CurseForge search.
    args.side = ModPlatform::ClientSide;
    // The rows compare the whole URL, so either of these fields leaking into the query would make
    // them fail.
    args.openSource = true;
    return args;
}

// Fills just the fields that the latestVersion rows depend on: an id to recognise the result by, a
// date to rank it and the loaders to match.
ModPlatform::IndexedVersion file(const QString &id, const QString &date, ModLoaderTypes loaders)
{
    ModPlatform::IndexedVersion version;
    version.fileId = id;
    version.date = date;
    version.loaders = loaders;
    return version;
}

// A file entry as the API would list it, in which only the game versions vary. The other values
// are fixed, so a file dropped in texturePackFilter is dropped because of its versions or the
// requested type.
QJsonObject fileObject(const QStringList &gameVersions)
{
    return QJsonObject{{"gameVersions", QJsonArray::fromStringList(gameVersions)},
                       {"modId", 1},
                       {"id", 2},
                       {"fileDate", "2024-01-01T00:00:00Z"},
                       {"displayName", "Pack"},
                       {"fileName", "pack.zip"},
                       {"releaseType", 1}};
}

}  // namespace

// The server, network manager and application are made anew by init, so no recorded request or
// route carries over between rows. The client m_api lives for the whole run and exists before init
// first sets the address, so the expected URLs hold only if it looks the address up when called.
class FlameAPITest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebService> m_service;
    // Owned here; the application object gets only a raw pointer to it, so this has to outlive
    // m_app.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<TestApplication> m_app;
    FlameAPI m_api;

    // Depends on the running server, so it can be called only between init and cleanup. Expected
    // URLs are built from it because the address is not known before the server starts.
    QString base() const { return m_service->baseUrl() + "/v1"; }

private slots:
    // Redirects Qt's standard locations to test directories, so the run does not read or write the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this before each test function and, for table-driven ones, before each row.
    // The server has to be started first, since both addresses below include its port.
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", base().toUtf8());
        // Modrinth on another name of this machine: its token must stay off CurseForge requests.
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", QStringLiteral("http://localhost:%1/v2").arg(m_service->port()).toUtf8());
        // Has to follow both qputenv calls, so that the configuration takes in the addresses just
        // set.
        Config::reloadOverrides();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app = std::make_unique<TestApplication>();
        m_app->networkManager = m_network.get();
        // The two credentials have different values, so requests() can tell which one was sent.
        m_app->flameKey = QStringLiteral("cf-key");
        m_app->modrinthToken = QStringLiteral("mr-token");
    }
    // Runs after each row, even a failed one. The application goes first because it points at the
    // network manager, and the server goes last, when nothing that could still talk to it is left.
    void cleanup()
    {
        m_app.reset();
        m_network.reset();
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        // Reloaded after the variables are gone, so the configuration does not keep the address of
        // a server that is about to be destroyed.
        Config::reloadOverrides();
        m_service.reset();
    }

    // Each row gives the exact query text, so the order of the parameters is checked along with
    // their values.
    void searchUrl_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QVariant>("search");
        QTest::addColumn<int>("sortIndex");
        QTest::addColumn<int>("loaders");
        QTest::addColumn<QVariant>("categories");
        QTest::addColumn<QVariant>("versions");
        QTest::addColumn<QString>("query");  // after "/mods/search?gameId=432&"

        // An invalid QVariant means the argument was left out. QVariant("") and a QVariant holding
        // an empty list are valid and mean it was given but empty.
        const QVariant none;
        const int mod = int(ModPlatform::ResourceType::MOD);
        // What remains without optional arguments. The sort order is sent even when there is no
        // sort field.
        const QString plain = "classId=6&index=0&pageSize=25&sortOrder=desc";
        // With every optional part but the categories: offset 25 becomes index=25, sort index 2
        // becomes sortField=2, and Forge and Fabric become the numbers 1 and 4.
        QTest::newRow("everything") << mod << 25 << QVariant("jei") << 2 << int(ModPlatform::Forge | ModPlatform::Fabric) << none
                                    << QVariant(QStringList{"1.20.1"})
                                    << "classId=6&index=25&pageSize=25&searchFilter=jei&sortField=2&sortOrder=desc&modLoaderTypes=[1,4]"
                                       "&gameVersion=1.20.1";
        QTest::newRow("nothing optional") << mod << 0 << none << -1 << noLoaders << none << none << plain;
        // NeoForge (6) comes before Quilt (5), so the list is not sorted by number. The next row
        // fixes the full order as 6, 1, 4, 5.
        QTest::newRow("loader numbers in fixed order") << mod << 0 << none << -1 << int(ModPlatform::Quilt | ModPlatform::NeoForge) << none
                                                       << none << plain + "&modLoaderTypes=[6,5]";
        QTest::newRow("all four") << mod << 0 << none << -1
                                  << int(ModPlatform::Quilt | ModPlatform::Fabric | ModPlatform::Forge | ModPlatform::NeoForge) << none
                                  << none << plain + "&modLoaderTypes=[6,1,4,5]";
        // The data pack flag has no number in this list. Alone it leaves the whole parameter out;
        // combined with Forge, as in the next row, only Forge's 1 remains.
        QTest::newRow("data pack alone") << mod << 0 << none << -1 << int(ModPlatform::DataPack) << none << none << plain;
        QTest::newRow("data pack is dropped") << mod << 0 << none << -1 << int(ModPlatform::DataPack | ModPlatform::Forge) << none << none
                                              << plain + "&modLoaderTypes=[1]";
        // Cauldron has no number here either, but unlike the data pack flag it does not suppress
        // the parameter, so an empty pair of brackets is sent.
        QTest::newRow("cauldron alone") << mod << 0 << none << -1 << int(ModPlatform::Cauldron) << none << none
                                        << plain + "&modLoaderTypes=[]";
        // For categories and versions an empty list has the same effect as none, whereas an empty
        // search text is still sent, as a row below shows.
        QTest::newRow("empty lists") << mod << 0 << none << -1 << noLoaders << QVariant(QStringList{}) << QVariant(QStringList{}) << plain;
        QTest::newRow("categories") << mod << 0 << none << -1 << noLoaders << QVariant(QStringList{"5", "7"}) << none
                                    << plain + "&categoryIds=[5,7]";
        // The parameter holds a single version, so 1.19.2 is not sent and the order of the
        // caller's list decides which one counts.
        QTest::newRow("first game version only") << mod << 0 << none << -1 << noLoaders << none
                                                 << QVariant(QStringList{"1.20.1", "1.19.2"}) << plain + "&gameVersion=1.20.1";
        QTest::newRow("empty search text") << mod << 0 << QVariant("") << -1 << noLoaders << none << none
                                           << "classId=6&index=0&pageSize=25&searchFilter=&sortOrder=desc";
        // Left as they are, "&" would begin a new parameter, "#" would end the query and "+" would
        // be read as a space. They become %26, %23 and %2B, and the space becomes %20.
        QTest::newRow("search text encoded") << mod << 0 << QVariant("a&b #c+d") << -1 << noLoaders << none << none
                                             << "classId=6&index=0&pageSize=25&searchFilter=a%26b%20%23c%2Bd&sortOrder=desc";
        QTest::newRow("resource packs") << int(ModPlatform::ResourceType::RESOURCE_PACK) << 0 << none << -1 << noLoaders << none << none
                                        << "classId=12&index=0&pageSize=25&sortOrder=desc";
        QTest::newRow("shader packs") << int(ModPlatform::ResourceType::SHADER_PACK) << 0 << none << -1 << noLoaders << none << none
                                      << "classId=6552&index=0&pageSize=25&sortOrder=desc";
        QTest::newRow("modpacks") << int(ModPlatform::ResourceType::MODPACK) << 0 << none << -1 << noLoaders << none << none
                                  << "classId=4471&index=0&pageSize=25&sortOrder=desc";
        QTest::newRow("data packs") << int(ModPlatform::ResourceType::DATA_PACK) << 0 << none << -1 << noLoaders << none << none
                                    << "classId=6945&index=0&pageSize=25&sortOrder=desc";
        // World saves and texture packs have no class number of their own in this URL: both rows
        // expect the classId=6 that mods use.
        QTest::newRow("world saves") << int(ModPlatform::ResourceType::WORLD_SAVE) << 0 << none << -1 << noLoaders << none << none << plain;
        QTest::newRow("texture packs") << int(ModPlatform::ResourceType::TEXTURE_PACK) << 0 << none << -1 << noLoaders << none << none
                                       << plain;
    }
    void searchUrl()
    {
        QFETCH(int, type);
        QFETCH(int, offset);
        QFETCH(QVariant, search);
        QFETCH(int, sortIndex);
        QFETCH(int, loaders);
        QFETCH(QVariant, categories);
        QFETCH(QVariant, versions);
        QFETCH(QString, query);
        const auto args = searchArgs(ModPlatform::ResourceType(type), offset, search, sortIndex, loaders, categories, versions);
        // The URL is optional. The substitute text turns a missing one into an ordinary mismatch
        // with a readable message, where dereferencing it would be undefined.
        QCOMPARE(m_api.getSearchURL(args).value_or("<none>"), base() + "/mods/search?gameId=432&" + query);
    }

    // Here the loader parameter takes one number instead of a list, so the rows settle what
    // happens with none, one, several and unmapped loaders.
    void versionsUrl_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<int>("loaders");
        QTest::addColumn<QString>("query");
        const QString start = "pageSize=10000";
        QTest::newRow("no filter") << QStringList{} << noLoaders << start;
        // Only the first game version, 1.20.1, is sent; 1.19 is dropped, as in the search URL.
        QTest::newRow("one loader") << QStringList{"1.20.1", "1.19"} << int(ModPlatform::Forge) << start + "&gameVersion=1.20.1&modLoaderType=1";
        // Two loaders do not fit a single-valued parameter, so the filter is left out instead of
        // picking one of them.
        QTest::newRow("two loaders send none") << QStringList{} << int(ModPlatform::Forge | ModPlatform::Fabric) << start;
        // A single loader without a number of its own is sent as 0, while a data pack alone, in
        // the next row, sends no loader parameter.
        QTest::newRow("unknown to CurseForge") << QStringList{} << int(ModPlatform::Babric) << start + "&modLoaderType=0";
        QTest::newRow("data pack alone") << QStringList{} << int(ModPlatform::DataPack) << start;
        // The loader set is given but empty. It leads to the same URL as leaving it out with
        // noLoaders.
        QTest::newRow("empty loader set") << QStringList{} << 0 << start;
        QTest::newRow("neoforge") << QStringList{} << int(ModPlatform::NeoForge) << start + "&modLoaderType=6";
    }
    void versionsUrl()
    {
        QFETCH(QStringList, versions);
        QFETCH(int, loaders);
        QFETCH(QString, query);
        ResourceAPI::VersionSearchArgs args;
        // The project number in the path comes from the pack, so a pack has to be present even
        // though the test needs nothing else from it.
        args.pack = std::make_shared<ModPlatform::IndexedPack>();
        args.pack->addonId = 123;
        // A row without versions leaves the optional unset; it does not pass an empty list.
        if (!versions.isEmpty()) {
            args.mcVersions = QList<Version>{};
            for (const QString &text : versions)
                args.mcVersions->append(Version(text));
        }
        if (loaders != noLoaders)
            args.loaders = ModLoaderTypes(loaders);
        QCOMPARE(m_api.getVersionsURL(args).value_or("<none>"), base() + "/mods/123/files?" + query);
    }

    // As in versionsUrl, the loader is sent only when exactly one is set. The difference is the
    // data pack flag, which goes out as 0 here and is left out there.
    void dependencyUrl_data()
    {
        QTest::addColumn<int>("loaders");
        QTest::addColumn<QString>("tail");
        QTest::newRow("one loader") << int(ModPlatform::Fabric) << "&modLoaderType=4";
        QTest::newRow("data pack is sent as 0") << int(ModPlatform::DataPack) << "&modLoaderType=0";
        QTest::newRow("no loader") << 0 << "";
        QTest::newRow("two loaders") << int(ModPlatform::Quilt | ModPlatform::Fabric) << "";
    }
    void dependencyUrl()
    {
        QFETCH(int, loaders);
        QFETCH(QString, tail);
        ResourceAPI::DependencySearchArgs args;
        args.dependency.addonId = 306612;
        args.mcVersion = Version("1.20.1");
        // The loader is not marked as missing by noLoaders here; an empty set, 0, plays that part.
        args.loader = ModLoaderTypes(loaders);
        QCOMPARE(m_api.getDependencyURL(args).value_or("<none>"), base() + "/mods/306612/files?pageSize=10000&gameVersion=1.20.1" + tail);
    }

    // What the server receives for each request: method, path, query in order, body, job name,
    // and only CurseForge's own key.
    void requests_data()
    {
        // Selects the branch in requests() that makes the call. A new name needs its own branch
        // there, or it ends up in the last one, which asks for a dependency.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        // Decoded "key=value" items in the order sent. The encoded form is checked separately in
        // searchTextArrivesEncoded.
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("jobName");

        QTest::newRow("search") << "search" << QByteArray("GET") << "/v1/mods/search"
                                << QStringList{"gameId=432",       "classId=6",       "index=25",
                                               "pageSize=25",      "searchFilter=a&b #c+d", "sortField=2",
                                               "sortOrder=desc",   "modLoaderTypes=[1,4]",  "gameVersion=1.20.1"}
                                << QJsonObject() << "External resource API::Search";
        QTest::newRow("project") << "project" << QByteArray("GET") << "/v1/mods/238222" << QStringList{} << QJsonObject()
                                 << "238222::GetProject";
        // The ids stay JSON strings in the body, just as the caller passed them, and are not
        // turned into numbers.
        QTest::newRow("projects") << "projects" << QByteArray("POST") << "/v1/mods" << QStringList{}
                                  << QJsonObject{{"modIds", QJsonArray{"1", "22"}}} << "Flame::GetProjects";
        QTest::newRow("files") << "files" << QByteArray("POST") << "/v1/mods/files" << QStringList{}
                               << QJsonObject{{"fileIds", QJsonArray{"10", "11"}}} << "Flame::GetFiles";
        QTest::newRow("file") << "file" << QByteArray("GET") << "/v1/mods/238222/files/4711" << QStringList{} << QJsonObject()
                              << "Flame::GetFile";
        // The fingerprints are passed as unsigned numbers but expected as strings. 4294967295 is
        // the largest 32-bit unsigned value, so passing it through a signed int would show up as a
        // wrong text.
        QTest::newRow("fingerprints") << "fingerprints" << QByteArray("POST") << "/v1/fingerprints" << QStringList{}
                                      << QJsonObject{{"fingerprints", QJsonArray{"1621425345", "4294967295"}}} << "Flame::MatchFingerprints";
        QTest::newRow("shader categories") << "categories" << QByteArray("GET") << "/v1/categories"
                                           << QStringList{"gameId=432", "classId=6552"} << QJsonObject() << "Flame::GetCategories";
        QTest::newRow("mod categories") << "mod categories" << QByteArray("GET") << "/v1/categories"
                                        << QStringList{"gameId=432", "classId=6"} << QJsonObject() << "Flame::GetCategories";
        // The job is named after the pack's name, "Quilted", whereas the dependency job in the
        // next row is named after the project id.
        QTest::newRow("versions") << "versions" << QByteArray("GET") << "/v1/mods/123/files"
                                  << QStringList{"pageSize=10000", "gameVersion=1.20.1", "modLoaderType=5"} << QJsonObject()
                                  << "Quilted::Versions";
        QTest::newRow("dependency") << "dependency" << QByteArray("GET") << "/v1/mods/306612/files"
                                    << QStringList{"pageSize=10000", "gameVersion=1.20.1", "modLoaderType=4"} << QJsonObject()
                                    << "306612::Dependency";
    }
    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QJsonObject, body);
        QFETCH(QString, jobName);
        // The routes cover all the paths used here, so a wrong path under /v1 shows up in the path
        // comparison below and not as a failed job. An empty data array is enough for these jobs
        // to succeed.
        m_service->route("GET", "/v1/*", FakeReply::json(QByteArray("{\"data\": []}")));
        m_service->route("POST", "/v1/*", FakeReply::json(QByteArray("{\"data\": []}")));

        // The callbacks do nothing, because the outcome is read from the job and from the server's
        // record. Search and dependency build their own, since their result types differ.
        const auto ignore = [] {
            ResourceAPI::Callback<QList<ModPlatform::IndexedVersion>> callbacks;
            callbacks.on_succeed = [](auto &) {};
            callbacks.on_fail = [](const QString &, int) {};
            return callbacks;
        };
        Task::Ptr job;
        if (operation == "search") {
            auto args = searchArgs(ModPlatform::ResourceType::MOD, 25, QVariant("a&b #c+d"), 2, int(ModPlatform::Forge | ModPlatform::Fabric),
                                   QVariant(), QVariant(QStringList{"1.20.1"}));
            ResourceAPI::Callback<QList<ModPlatform::IndexedPack::Ptr>> callbacks;
            callbacks.on_succeed = [](auto &) {};
            callbacks.on_fail = [](const QString &, int) {};
            job = m_api.searchProjects(std::move(args), std::move(callbacks));
        } else if (operation == "project") {
            // Only the job of the returned pair is kept; this test looks at the request, not at
            // the parsed answer.
            job = m_api.getProject("238222").first;
        } else if (operation == "projects") {
            job = m_api.getProjects({"1", "22"}).first;
        } else if (operation == "files") {
            job = m_api.getFiles({"10", "11"}).first;
        } else if (operation == "file") {
            job = m_api.getFile("238222", "4711").first;
        } else if (operation == "fingerprints") {
            job = m_api.matchFingerprints({1621425345u, 4294967295u}).first;
        } else if (operation == "categories") {
            job = FlameAPI::getCategories(ModPlatform::ResourceType::SHADER_PACK).first;
        } else if (operation == "mod categories") {
            job = FlameAPI::getModCategories().first;
        } else if (operation == "versions") {
            ResourceAPI::VersionSearchArgs args;
            args.pack = std::make_shared<ModPlatform::IndexedPack>();
            args.pack->addonId = 123;
            args.pack->name = "Quilted";
            args.mcVersions = QList<Version>{Version("1.20.1")};
            args.loaders = ModLoaderTypes(ModPlatform::Quilt);
            job = m_api.getProjectVersions(std::move(args), ignore());
        } else {
            // Reached by each operation not named above; in the table that is just "dependency".
            ResourceAPI::DependencySearchArgs args;
            args.dependency.addonId = 306612;
            args.mcVersion = Version("1.20.1");
            args.loader = ModPlatform::Fabric;
            ResourceAPI::Callback<ModPlatform::IndexedVersion> callbacks;
            callbacks.on_succeed = [](auto &) {};
            callbacks.on_fail = [](const QString &, int) {};
            job = m_api.getDependencyVersion(std::move(args), std::move(callbacks));
        }
        // QVERIFY leaves the function when it fails, so the lines below do not dereference a null
        // job.
        QVERIFY(job);
        QCOMPARE(job->objectName(), jobName);
        QVERIFY(runToEnd(job.get()));
        QVERIFY2(job->wasSuccessful(), qPrintable(job->failReason()));

        const QList<RecordedRequest> received = m_service->requests();
        // Rules out extra requests, and also guards first() below, since a mismatch returns before
        // an empty list is accessed.
        QCOMPARE(received.size(), 1);
        const RecordedRequest &request = received.first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QStringList items;
        // Decoding lets the table hold plain text such as "a&b #c+d". Splitting into items happens
        // before that, so an encoded "&" does not break the value apart.
        for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
            items.append(key + "=" + value);
        QCOMPARE(items, query);
        // An empty object in the table means that no body at all may be sent, not that "{}" is
        // expected.
        if (body.isEmpty()) {
            QVERIFY(request.body.isEmpty());
        } else {
            // Compared byte for byte with the default, indented form of toJson(), so a client that
            // switched to compact JSON would fail here although the content is equal.
            QCOMPARE(request.body, QJsonDocument(body).toJson());
            QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        }
        QCOMPARE(request.header("x-api-key"), QByteArray("cf-key"));
        QVERIFY(!request.hasHeader("Authorization"));
    }

    // A "+" sent as it is would reach a server as a space.
    void searchTextArrivesEncoded()
    {
        m_service->route("GET", "/v1/mods/search", FakeReply::json(QByteArray("{\"data\": []}")));
        auto args = searchArgs(ModPlatform::ResourceType::MOD, 0, QVariant("c++ & more"), -1, noLoaders, QVariant(), QVariant());
        ResourceAPI::Callback<QList<ModPlatform::IndexedPack::Ptr>> callbacks;
        callbacks.on_succeed = [](auto &) {};
        callbacks.on_fail = [](const QString &, int) {};
        const Task::Ptr job = m_api.searchProjects(std::move(args), std::move(callbacks));
        QVERIFY(runToEnd(job.get()));
        QCOMPARE(m_service->requestCount(), 1);
        // Read in encoded form because decoding would hide the difference. "c++ & more" has to
        // arrive as c%2B%2B%20%26%20more, and including the following sortOrder in the check fixes
        // where the value ends.
        const QString raw = m_service->requests().first().query.query(QUrl::FullyEncoded);
        QVERIFY2(raw.contains("searchFilter=c%2B%2B%20%26%20more&sortOrder=desc"), qPrintable(raw));
    }

    // Both calls get the same four replies: a good one, one that is not JSON, one whose data is a
    // number, and a 404. The last three all have to give an empty text, so a caller cannot tell
    // them apart.
    void blockingFetches_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("result");
        // The markup inside the string is expected back unchanged; neither call strips or converts
        // the HTML.
        const FakeReply good = FakeReply::json(QByteArray("{\"data\": \"<p>text</p>\"}"));
        for (const char *operation : {"changelog", "description"}) {
            QTest::addRow("%s", operation) << operation << good << "<p>text</p>";
            QTest::addRow("%s not JSON", operation) << operation << FakeReply::text("<p>text</p>") << "";
            QTest::addRow("%s data not text", operation) << operation << FakeReply::json(QByteArray("{\"data\": 5}")) << "";
            QTest::addRow("%s fails", operation) << operation << FakeReply::statusOnly(404) << "";
        }
    }
    void blockingFetches()
    {
        QFETCH(QString, operation);
        QFETCH(FakeReply, reply);
        QFETCH(QString, result);
        const QString path = operation == "changelog" ? "/v1/mods/12/files/34/changelog" : "/v1/mods/12/description";
        // Has to be set up before the call below, which returns the text itself and so needs its
        // answer while it is running.
        m_service->route("GET", path, reply);
        const QString text = operation == "changelog" ? m_api.getModFileChangelog(12, 34) : m_api.getModDescription(12);
        QCOMPARE(text, result);
        // One request even for the failing replies, so a 404 is not tried again.
        QCOMPARE(m_service->requests("GET", path).size(), 1);
    }

    // Good entries keep the order of the document. Broken input gives a shorter or empty list and
    // no error to the caller.
    void categories_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("categories");  // id:name
        QTest::newRow("two") << QByteArray(R"({"data": [{"id": 406, "name": "World Gen"}, {"id": 5, "name": "Magic"}]})")
                             << QStringList{"406:World Gen", "5:Magic"};
        // An incomplete entry does not discard what was read before it: 406 stays although the
        // second entry has no name.
        QTest::newRow("second lacks its name") << QByteArray(R"({"data": [{"id": 406, "name": "World Gen"}, {"id": 5}]})")
                                               << QStringList{"406:World Gen"};
        // The id has to be a JSON number. "406" as text is refused, even though the id is handled
        // as text once loaded.
        QTest::newRow("id is text") << QByteArray(R"({"data": [{"id": "406", "name": "World Gen"}]})") << QStringList{};
        QTest::newRow("element is no object") << QByteArray(R"({"data": [3]})") << QStringList{};
        QTest::newRow("no data") << QByteArray(R"({"items": []})") << QStringList{};
        QTest::newRow("document is an array") << QByteArray(R"([{"id": 1, "name": "x"}])") << QStringList{};
        QTest::newRow("not JSON") << QByteArray("<html>") << QStringList{};
        // Cut off in the middle of the first entry, the document does not parse at all, so not
        // even the id that was complete is used.
        QTest::newRow("truncated") << QByteArray("{\"data\": [{\"id\": 406, \"na") << QStringList{};
    }
    void categories()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, categories);
        QStringList read;
        // Works on the bytes alone, so the fake server plays no part in this test.
        for (const ModPlatform::Category &category : FlameAPI::loadModCategories(reply))
            read.append(category.id + ":" + category.name);
        QCOMPARE(read, categories);
    }

    // Preferred loaders are tried in their order, then the fallback set, then files without a
    // loader. Dates decide within one kind of file, and the first rows show when a newer file
    // without a loader may still win. With checkLoaders off, only the dates count.
    void latestVersion_data()
    {
        QTest::addColumn<QList<ModPlatform::IndexedVersion>>("versions");
        QTest::addColumn<QList<ModPlatform::ModLoaderType>>("preferred");
        QTest::addColumn<int>("fallback");
        QTest::addColumn<bool>("checkLoaders");
        QTest::addColumn<QString>("chosen");  // empty: nothing

        using namespace ModPlatform;
        const auto forge = file("forge", "2024-01-02", Forge);
        const auto loaderless = file("loaderless", "2024-03-01", {});
        const auto fabric = file("fabric", "2024-02-01", Fabric);
        // The file without a loader is from March and the Forge one from January, so the newer one
        // wins although Forge was asked for.
        QTest::newRow("newer loader-less file, two entries") << QList<IndexedVersion>{forge, loaderless} << QList<ModLoaderType>{Forge} << 0
                                                             << true << "loaderless";
        // The same two files with a Fabric one added. Now the Forge file from January is chosen,
        // so a newer file without a loader does not win in every listing.
        QTest::newRow("newer loader-less file, three entries")
            << QList<IndexedVersion>{forge, loaderless, fabric} << QList<ModLoaderType>{Forge} << 0 << true << "forge";
        QTest::newRow("older loader-less file") << QList<IndexedVersion>{file("forge", "2024-05-01", Forge), loaderless}
                                                << QList<ModLoaderType>{Forge} << 0 << true << "forge";
        QTest::newRow("no candidate kind") << QList<IndexedVersion>{forge, fabric} << QList<ModLoaderType>{Quilt} << 0 << true << "";
        // No file is for Quilt, so the one without a loader is taken, while the Fabric file is not
        // considered.
        QTest::newRow("loader-less as the last resort") << QList<IndexedVersion>{fabric, loaderless} << QList<ModLoaderType>{Quilt} << 0
                                                        << true << "loaderless";
        // A flag set has no order of its own, so a fixed one applies: Quilt comes before Fabric,
        // and the 2023 file beats the one from 2024.
        QTest::newRow("further loaders in listing order")
            << QList<IndexedVersion>{file("fabric", "2024-06-01", Fabric), file("quilt", "2023-01-01", Quilt)} << QList<ModLoaderType>{}
            << int(Fabric | Quilt) << true << "quilt";
        // The caller's order matters more than the date: Fabric is listed first, so its 2023 file
        // beats the newer Quilt one.
        QTest::newRow("preferred order before dates")
            << QList<IndexedVersion>{file("fabric", "2023-06-01", Fabric), file("quilt", "2024-01-01", Quilt)}
            << QList<ModLoaderType>{Fabric, Quilt} << 0 << true << "fabric";
        // A file for several loaders counts for each of them, so "b", made for Forge and Fabric,
        // is the newest Forge file.
        QTest::newRow("newest of the kind") << QList<IndexedVersion>{file("a", "2023", Forge), file("b", "2024", Forge | Fabric), file("c", "2022", Forge)}
                                            << QList<ModLoaderType>{Forge} << 0 << true << "b";
        // On equal dates a later entry does not replace an earlier one, so the order of the input
        // decides.
        QTest::newRow("equal dates keep the first") << QList<IndexedVersion>{file("a", "2024", Forge), file("b", "2024", Forge)}
                                                    << QList<ModLoaderType>{Forge} << 0 << true << "a";
        // The preference for Quilt is ignored: the Fabric file from February 2024 is newer than
        // the Forge one from January and the Quilt one from 2020.
        QTest::newRow("matching off takes the newest") << QList<IndexedVersion>{forge, fabric, file("old", "2020", Quilt)}
                                                       << QList<ModLoaderType>{Quilt} << 0 << false << "fabric";
        QTest::newRow("matching off, equal dates") << QList<IndexedVersion>{file("a", "2024", Forge), file("b", "2024", Quilt)}
                                                   << QList<ModLoaderType>{} << 0 << false << "a";
        QTest::newRow("empty list") << QList<IndexedVersion>{} << QList<ModLoaderType>{Forge} << 0 << false << "";
    }
    void latestVersion()
    {
        QFETCH(QList<ModPlatform::IndexedVersion>, versions);
        QFETCH(QList<ModPlatform::ModLoaderType>, preferred);
        QFETCH(int, fallback);
        QFETCH(bool, checkLoaders);
        QFETCH(QString, chosen);
        const auto latest = FlameAPI::getLatestVersion(versions, preferred, ModLoaderTypes(fallback), checkLoaders);
        // Checks whether there is a result before looking at which one, so the test for a value
        // below only guards the access and hides no failure.
        QCOMPARE(latest.has_value(), !chosen.isEmpty());
        if (latest)
            QCOMPARE(latest->fileId.toString(), chosen);
    }

    // A texture pack file is kept if at least one of its game versions is 1.6 or older. With
    // 1.7.10 and 1.4.7 the second is enough; a list without any game version, such as just
    // "Forge", is not. Resource packs have no such limit.
    void texturePackFilter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("gameVersions");
        QTest::addColumn<bool>("kept");
        const int texture = int(ModPlatform::ResourceType::TEXTURE_PACK);
        QTest::newRow("1.5.2") << texture << QStringList{"1.5.2"} << true;
        QTest::newRow("1.6 itself") << texture << QStringList{"1.6"} << true;
        QTest::newRow("1.6.1 only") << texture << QStringList{"1.6.1"} << false;
        QTest::newRow("one old enough") << texture << QStringList{"1.7.10", "1.4.7"} << true;
        QTest::newRow("no game version") << texture << QStringList{"Forge"} << false;
        QTest::newRow("resource pack") << int(ModPlatform::ResourceType::RESOURCE_PACK) << QStringList{"1.20.1"} << true;
    }
    void texturePackFilter()
    {
        QFETCH(int, type);
        QFETCH(QStringList, gameVersions);
        QFETCH(bool, kept);
        const ModPlatform::IndexedVersion version = m_api.loadVersion(fileObject(gameVersions), ModPlatform::ResourceType(type));
        // A dropped file comes back as an object without a valid file id, so that id is what tells
        // the two cases apart.
        QCOMPARE(version.fileId.isValid(), kept);
        // The other fields have to be empty too, so a dropped file is not returned half filled.
        if (!kept)
            QVERIFY(!version.addonId.isValid() && version.version.isEmpty());
    }

    // Checks numbers, names and order together. The number is what a search sends as sortField, so
    // renumbering an entry would change the sorting the service applies.
    void sortingMethods()
    {
        QStringList rows;
        for (const ResourceAPI::SortingMethod &method : m_api.getSortingMethods())
            rows.append(QString::number(method.index) + " " + method.name + " " + method.readable_name);
        QCOMPARE(rows, (QStringList{"1 Featured Sort by Featured", "2 Popularity Sort by Popularity", "3 LastUpdated Sort by Last Updated",
                                    "4 Name Sort by Name", "5 Author Sort by Author", "6 TotalDownloads Sort by Downloads",
                                    "7 Category Sort by Category", "8 GameVersion Sort by Game Version"}));
    }

    // Only an array under "data" in a top-level object counts. Another key, or an array as the
    // whole document, gives an empty array instead of an error.
    void resultArray()
    {
        QCOMPARE(m_api.resultArray(QJsonDocument(QJsonObject{{"data", QJsonArray{1, 2}}})), (QJsonArray{1, 2}));
        QCOMPARE(m_api.resultArray(QJsonDocument(QJsonObject{{"hits", QJsonArray{1}}})), QJsonArray());
        QCOMPARE(m_api.resultArray(QJsonDocument(QJsonArray{1})), QJsonArray());
    }
};

// Provides an application object without a GUI, so the network jobs have an event loop and no
// display is needed. The moc file is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(FlameAPITest)
#include "tst_FlameAPI.moc"
