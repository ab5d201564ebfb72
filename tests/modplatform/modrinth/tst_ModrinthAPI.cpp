/*
 * Checks the requests that the Modrinth client sends and what it makes of the replies, against a
 * local web service instead of the real one. Each test registers a route, has ModrinthAPI build a
 * job, runs the job to its end, and then compares the recorded request and the values the
 * callbacks received. The service address comes from an environment variable read through Config,
 * while the network manager and tokens come from a test application object, so all of these are
 * set up before a job is made. Later tests need no network: they feed category replies, loader
 * flags and resource types directly to the static helpers.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

#include "core/Config.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "net/NetJob.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

using ModPlatform::ModLoaderTypes;
using RequestMaker = std::function<ModrinthAPI::Request(const ModrinthAPI &)>;
using SearchMaker = std::function<ResourceAPI::SearchArgs()>;
using VersionFilters = std::function<void(ResourceAPI::VersionSearchArgs &)>;
// QTest keeps the values of its data columns by meta-type, so the function types used as columns
// are declared to it here.
Q_DECLARE_METATYPE(RequestMaker)
Q_DECLARE_METATYPE(SearchMaker)
Q_DECLARE_METATYPE(VersionFilters)

namespace {

// The query as the service decoded it, one "key=value" per part, in the order sent.
QStringList queryParts(const RecordedRequest &request)
{
    QStringList parts;
    // Decoding makes the expected strings readable, but it also hides how characters were escaped.
    // search() therefore looks at the encoded form as well.
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        parts.append(key + u'=' + value);
    return parts;
}

// Builds one version entry as a reply would hold it. The id also serves as version number, display
// name and file name, so a test only picks an id to recognise and a date to sort by.
QJsonObject versionObject(const QString &id, const QString &date)
{
    return {{"project_id", "P1"},
            {"id", id},
            {"date_published", date},
            {"game_versions", QJsonArray{"1.20.1"}},
            {"loaders", QJsonArray{"fabric"}},
            {"name", "Foo " + id},
            {"version_number", id},
            {"version_type", "release"},
            {"files", QJsonArray{QJsonObject{{"url", "https://cdn.example.invalid/" + id + ".jar"},
                                             {"filename", id + ".jar"},
                                             {"primary", true},
                                             {"hashes", QJsonObject{{"sha512", "5125"}}}}}}};
}

// The smallest set of search arguments; rows of search_data() start from it and change only what
// they are about.
ResourceAPI::SearchArgs modSearch()
{
    ResourceAPI::SearchArgs args;
    args.type = ModPlatform::ResourceType::MOD;
    args.offset = 0;
    return args;
}

// What one request's handlers were given.
template <typename T>
struct Outcome {
    // The callbacks hold their own copies of these pointers, so the storage stays valid even if a
    // callback runs after the Outcome is gone.
    std::shared_ptr<QList<T>> results = std::make_shared<QList<T>>();
    std::shared_ptr<QList<QPair<QString, int>>> failures = std::make_shared<QList<QPair<QString, int>>>();
    std::shared_ptr<int> aborts = std::make_shared<int>(0);

    ResourceAPI::Callback<T> callbacks() const
    {
        ResourceAPI::Callback<T> callbacks;
        // Each result is appended instead of overwriting the last, so a test can see that success
        // was reported exactly once.
        callbacks.on_succeed = [results = results](auto &result) { results->append(result); };
        // The pair is the reason and the status. The tests below expect a status of -1 where no
        // HTTP error was involved.
        callbacks.on_fail = [failures = failures](QString reason, int status) { failures->append({reason, status}); };
        callbacks.on_abort = [aborts = aborts] { ++*aborts; };
        return callbacks;
    }
};

}  // namespace

// The service, network manager and application are rebuilt for each test function and data row.
class ModrinthAPITest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebService> m_service;
    // The application receives only a plain pointer to this object, so the manager has to outlive
    // m_app.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<TestApplication> m_app;
    // This object is created before init() sets any address and is kept for all tests, so the
    // tests rely on the address being looked up when a request is made.
    ModrinthAPI m_api;

    // Runs the job to its end; false when it never ended.
    bool run(const Task::Ptr &job)
    {
        // The spy is connected before start(), because a job may end inside that call.
        QSignalSpy finished(job.get(), &Task::finished);
        job->start();
        // wait() only notices signals that arrive while it waits. The count is checked first, or a
        // job that had already ended would cost the full 30 seconds and be reported as never
        // ending.
        return finished.size() > 0 || finished.wait(30000);
    }

    RecordedRequest onlyRequest()
    {
        const QList<RecordedRequest> requests = m_service->requests();
        // A wrong count only prints a warning. It explains the comparison that is likely to fail
        // next in the calling test.
        if (requests.size() != 1)
            qWarning() << "requests received:" << requests.size();
        // value(0) gives a default record when nothing was received, where first() on an empty
        // list would be invalid.
        return requests.value(0);
    }

private slots:
    // Test mode keeps QStandardPaths away from the real user folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        // "/v2" belongs to the configured address, which is why the routes and expected paths
        // below start with it.
        qputenv("TORVELLAHOLD_MODRINTH_API_URL", (m_service->baseUrl() + "/v2").toUtf8());
        Config::reloadOverrides();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app = std::make_unique<TestApplication>();
        m_app->networkManager = m_network.get();
        // Keys for both services are set, so requests() can tell that only the Modrinth token is
        // sent.
        m_app->flameKey = QStringLiteral("cf-key");
        m_app->modrinthToken = QStringLiteral("mr-token");
    }
    void cleanup()
    {
        // The application goes first because it points to the network manager, and the service
        // goes last so that it outlives both.
        m_app.reset();
        m_network.reset();
        qunsetenv("TORVELLAHOLD_MODRINTH_API_URL");
        Config::reloadOverrides();
        m_service.reset();
    }

    // Each row holds a function that makes the request, then the job name and the exact request
    // expected from it.
    void requests_data()
    {
        QTest::addColumn<RequestMaker>("make");
        QTest::addColumn<QString>("jobName");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");

        // The second version checks the spelling: "1.20 Pre-Release 1" has to be sent as
        // "1.20-pre1".
        const QList<Version> gameVersions{Version("1.20.1"), Version("1.20 Pre-Release 1")};
        // Cauldron is in the set only to show that it is dropped, so "forge" and "quilt" are what
        // remains.
        const ModLoaderTypes quiltAndForge = ModPlatform::Quilt | ModPlatform::Forge | ModPlatform::Cauldron;
        // Bodies are compared byte for byte, so the indented format matters. The order in which
        // keys are listed here does not, because QJsonObject sorts them.
        auto json = [](const QJsonObject &object) { return QJsonDocument(object).toJson(QJsonDocument::Indented); };

        QTest::newRow("current version")
            << RequestMaker([](const ModrinthAPI &api) { return api.currentVersion("abc123", "sha1"); }) << "Modrinth::GetCurrentVersion"
            << QByteArray("GET") << "/v2/version_file/abc123" << QStringList{"algorithm=sha1"} << QByteArray();
        QTest::newRow("current versions")
            << RequestMaker([](const ModrinthAPI &api) { return api.currentVersions({"aa", "bb"}, "sha512"); })
            << "Modrinth::GetCurrentVersions" << QByteArray("POST") << "/v2/version_files" << QStringList()
            << json({{"hashes", QJsonArray{"aa", "bb"}}, {"algorithm", "sha512"}});
        // The flags are combined as Quilt then Forge but sent as "forge", "quilt": the client's
        // own loader order decides.
        QTest::newRow("latest version with filters")
            << RequestMaker([=](const ModrinthAPI &api) { return api.latestVersion("abc123", "sha1", gameVersions, quiltAndForge); })
            << "Modrinth::GetLatestVersion" << QByteArray("POST") << "/v2/version_file/abc123/update" << QStringList{"algorithm=sha1"}
            << json({{"loaders", QJsonArray{"forge", "quilt"}}, {"game_versions", QJsonArray{"1.20.1", "1.20-pre1"}}});
        // Filters that are not given leave their keys out. The body is then an empty JSON object,
        // which is not the same as no body.
        QTest::newRow("latest version without filters")
            << RequestMaker([](const ModrinthAPI &api) { return api.latestVersion("abc123", "sha512", std::nullopt, std::nullopt); })
            << "Modrinth::GetLatestVersion" << QByteArray("POST") << "/v2/version_file/abc123/update"
            << QStringList{"algorithm=sha512"} << json({});
        QTest::newRow("latest versions")
            << RequestMaker([=](const ModrinthAPI &api) {
                   return api.latestVersions({"aa"}, "sha512", gameVersions, ModLoaderTypes(ModPlatform::Fabric | ModPlatform::NeoForge));
               })
            << "Modrinth::GetLatestVersions" << QByteArray("POST") << "/v2/version_files/update" << QStringList()
            << json({{"hashes", QJsonArray{"aa"}},
                     {"algorithm", "sha512"},
                     {"loaders", QJsonArray{"neoforge", "fabric"}},
                     {"game_versions", QJsonArray{"1.20.1", "1.20-pre1"}}});
        // Two cases in one row: a loader set with no name to send and a version list that is given
        // but empty. Neither key appears in the body. getProjectVersions() differs, as it sends
        // empty filters as "[]".
        QTest::newRow("latest versions: Cauldron alone sends no loaders")
            << RequestMaker([](const ModrinthAPI &api) {
                   return api.latestVersions({"aa"}, "sha512", QList<Version>{}, ModLoaderTypes(ModPlatform::Cauldron));
               })
            << "Modrinth::GetLatestVersions" << QByteArray("POST") << "/v2/version_files/update" << QStringList()
            << json({{"hashes", QJsonArray{"aa"}}, {"algorithm", "sha512"}});
        // The ids travel as a JSON array inside a single query parameter, not as one parameter per
        // id.
        QTest::newRow("projects")
            << RequestMaker([](const ModrinthAPI &api) { return api.getProjects({"AA", "BB"}); }) << "Modrinth::GetProjects"
            << QByteArray("GET") << "/v2/projects" << QStringList{R"(ids=["AA","BB"])"} << QByteArray();
        // getModCategories() is static, so the lambda ignores the object it is given and only fits
        // the call to RequestMaker.
        QTest::newRow("categories") << RequestMaker([](const ModrinthAPI &) { return ModrinthAPI::getModCategories(); })
                                    << "Modrinth::GetCategories" << QByteArray("GET") << "/v2/tag/category" << QStringList()
                                    << QByteArray();
        // This job is named after the project id, unlike the others in this table.
        QTest::newRow("project") << RequestMaker([](const ModrinthAPI &api) { return api.getProject("AABBCC"); })
                                 << "AABBCC::GetProject" << QByteArray("GET") << "/v2/project/AABBCC" << QStringList() << QByteArray();
    }
    void requests()
    {
        QFETCH(RequestMaker, make);
        QFETCH(QString, jobName);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);

        // The content of the reply is arbitrary. It only has to be recognisable in the buffer at
        // the end.
        m_service->route(method, path, FakeReply::json(QByteArray(R"({"answer": 42})")));
        // The request consists of the job and the buffer that its reply is written to. The buffer
        // holds the answer only after the job has run.
        const auto [job, buffer] = make(m_api);
        QVERIFY(job);
        QCOMPARE(job->objectName(), jobName);
        QCOMPARE(m_service->requestCount(), 0);  // handed back unstarted
        QVERIFY(run(job));
        QVERIFY2(job->wasSuccessful(), qPrintable(job->failReason()));

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        QCOMPARE(queryParts(request), query);
        // For the GET rows this also checks that no body is sent.
        QCOMPARE(request.body, body);
        // The user's token goes with every request to Modrinth, the CurseForge key never.
        QCOMPARE(request.header("Authorization"), QByteArray("mr-token"));
        QVERIFY(!request.hasHeader("x-api-key"));
        QCOMPARE(QJsonDocument::fromJson(*buffer).object().value("answer").toInt(), 42);
    }

    // Only the bulk lookup by hash never asks the player to retry.
    void retryPrompt_data()
    {
        QTest::addColumn<RequestMaker>("make");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("prompts");

        QTest::newRow("current versions") << RequestMaker([](const ModrinthAPI &api) { return api.currentVersions({"aa"}, "sha1"); })
                                          << QByteArray("POST") << "/v2/version_files" << false;
        QTest::newRow("current version") << RequestMaker([](const ModrinthAPI &api) { return api.currentVersion("aa", "sha1"); })
                                         << QByteArray("GET") << "/v2/version_file/aa" << true;
        QTest::newRow("latest versions")
            << RequestMaker([](const ModrinthAPI &api) { return api.latestVersions({"aa"}, "sha1", std::nullopt, std::nullopt); })
            << QByteArray("POST") << "/v2/version_files/update" << true;
    }
    void retryPrompt()
    {
        QFETCH(RequestMaker, make);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, prompts);

        // One manual retry is allowed, so a request that may ask the player has a reason to do so.
        m_app->settings()->set("NumberOfManualRetries", 1);
        QStringList asked;
        NetJob::setRetryPrompt([&asked](const NetJob::RetryQuestion &question, NetJob::RetryAnswer answer) {
            asked.append(question.jobName);
            // Declining the retry lets the job end as failed instead of trying again.
            answer(false);
        });
        m_service->route(method, path, FakeReply::statusOnly(500));
        const auto [job, buffer] = make(m_api);
        const bool ended = run(job);
        // The prompt refers to the local list "asked", so it has to be removed before this
        // function can return. For that reason the result of run() is stored first and checked
        // only afterwards, since a failing QVERIFY returns at once.
        NetJob::setRetryPrompt({});
        QVERIFY(ended);
        QVERIFY(!job->wasSuccessful());
        // Where a prompt is due it appears exactly once, because the answer was no.
        QCOMPARE(asked.size(), prompts ? 1 : 0);
    }

    // The rows compare the whole query in the order sent. Each filter becomes one inner list of
    // facets, with its alternatives side by side, and the project type comes last in each row.
    void search_data()
    {
        QTest::addColumn<SearchMaker>("args");
        QTest::addColumn<QStringList>("query");

        // The limit of 25 is not among the arguments; the client adds it by itself.
        QTest::newRow("nothing but the type") << SearchMaker(modSearch)
                                              << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:mod"]])"};
        QTest::newRow("fabric for 1.20.1") << SearchMaker([] {
            auto args = modSearch();
            args.loaders = ModPlatform::Fabric;
            args.versions = QList<Version>{Version("1.20.1")};
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["categories:fabric"],["versions:1.20.1"],["project_type:mod"]])"};
        // Of the three parts of the sorting method only the name is sent, as "index=downloads".
        // Text and sorting come after the limit and before the facets.
        QTest::newRow("text, sort and offset") << SearchMaker([] {
            auto args = modSearch();
            args.offset = 50;
            args.search = QStringLiteral("jei");
            args.sorting = ResourceAPI::SortingMethod{2, QStringLiteral("downloads"), QStringLiteral("Sort by Downloads")};
            return args;
        }) << QStringList{"offset=50", "limit=25", "query=jei", "index=downloads", R"(facets=[["project_type:mod"]])"};
        // Cauldron has no name to send, so the group holds Forge alone. Given without another
        // loader, it prevents the search altogether, as searchForCauldronAloneIsNotMade() shows.
        QTest::newRow("Cauldron is left out of the loader group") << SearchMaker([] {
            auto args = modSearch();
            args.loaders = ModPlatform::Cauldron | ModPlatform::Forge;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["categories:forge"],["project_type:mod"]])"};
        // The order in which the flags are combined has no effect: Rift is named first here and
        // sent last.
        QTest::newRow("loaders in Modrinth's order") << SearchMaker([] {
            auto args = modSearch();
            args.loaders = ModPlatform::Rift | ModPlatform::Quilt | ModPlatform::Fabric | ModPlatform::NeoForge | ModPlatform::DataPack;
            return args;
        }) << QStringList{"offset=0", "limit=25",
                          R"(facets=[["categories:neoforge","categories:fabric","categories:quilt","categories:datapack","categories:rift"],["project_type:mod"]])"};
        // Filters that are present but empty act like absent ones. An empty inner list must not
        // reach the service.
        QTest::newRow("loaders given but empty") << SearchMaker([] {
            auto args = modSearch();
            args.loaders = ModLoaderTypes();
            args.versions = QList<Version>{};
            args.categoryIds = QStringList{};
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:mod"]])"};
        // Pre-releases are shortened to "-pre1", while in other names the spaces turn into
        // hyphens, as in "Combat-Test-8b".
        QTest::newRow("pre-release in Modrinth's spelling") << SearchMaker([] {
            auto args = modSearch();
            args.versions = QList<Version>{Version("1.20 Pre-Release 1"), Version("Combat Test 8b")};
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["versions:1.20-pre1","versions:Combat-Test-8b"],["project_type:mod"]])"};
        // A client-side mod has to work on the client and must not be required on the server. This
        // takes two groups, one for each side.
        QTest::newRow("client side") << SearchMaker([] {
            auto args = modSearch();
            args.side = ModPlatform::ClientSide;
            return args;
        }) << QStringList{"offset=0", "limit=25",
                          R"(facets=[["client_side:required","client_side:optional"],["server_side:optional","server_side:unsupported"],["project_type:mod"]])"};
        // The same rule with the sides exchanged; the group of the chosen side comes first.
        QTest::newRow("server side") << SearchMaker([] {
            auto args = modSearch();
            args.side = ModPlatform::ServerSide;
            return args;
        }) << QStringList{"offset=0", "limit=25",
                          R"(facets=[["server_side:required","server_side:optional"],["client_side:optional","client_side:unsupported"],["project_type:mod"]])"};
        // Each side gets its own group with "required" alone, so "optional" does not count here.
        QTest::newRow("both sides") << SearchMaker([] {
            auto args = modSearch();
            args.side = ModPlatform::UniversalSide;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["client_side:required"],["server_side:required"],["project_type:mod"]])"};
        // NoSide adds no group, just like a side that was never set.
        QTest::newRow("no side") << SearchMaker([] {
            auto args = modSearch();
            args.side = ModPlatform::NoSide;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:mod"]])"};
        // Fixes the order of the groups: loaders, versions, sides, categories, open source, type.
        // Both categories share one group, so they are alternatives to each other. A shader pack
        // is sent as "shader".
        QTest::newRow("every group in order") << SearchMaker([] {
            auto args = modSearch();
            args.type = ModPlatform::ResourceType::SHADER_PACK;
            args.loaders = ModPlatform::Quilt;
            args.versions = QList<Version>{Version("1.20.1")};
            args.side = ModPlatform::UniversalSide;
            args.categoryIds = QStringList{"magic", "adventure"};
            args.openSource = true;
            return args;
        }) << QStringList{"offset=0", "limit=25",
                          R"(facets=[["categories:quilt"],["versions:1.20.1"],["client_side:required"],["server_side:required"],["categories:magic","categories:adventure"],["open_source:true"],["project_type:shader"]])"};
        QTest::newRow("resource packs") << SearchMaker([] {
            auto args = modSearch();
            args.type = ModPlatform::ResourceType::RESOURCE_PACK;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:resourcepack"]])"};
        QTest::newRow("modpacks") << SearchMaker([] {
            auto args = modSearch();
            args.type = ModPlatform::ResourceType::MODPACK;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:modpack"]])"};
        QTest::newRow("data packs") << SearchMaker([] {
            auto args = modSearch();
            args.type = ModPlatform::ResourceType::DATA_PACK;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:datapack"]])"};
        // The group for the type is still sent, with nothing after the colon.
        QTest::newRow("texture packs: no project type") << SearchMaker([] {
            auto args = modSearch();
            args.type = ModPlatform::ResourceType::TEXTURE_PACK;
            return args;
        }) << QStringList{"offset=0", "limit=25", R"(facets=[["project_type:"]])"};
        // Unescaped, "&" would start a new parameter, "#" would cut off the address and "%" would
        // begin an escape. The text has to come back from the decoded query unchanged.
        QTest::newRow("search text with delimiters arrives whole") << SearchMaker([] {
            auto args = modSearch();
            args.search = QStringLiteral("R&D #1 c++ 100%=ok");
            return args;
        }) << QStringList{"offset=0", "limit=25", "query=R&D #1 c++ 100%=ok", R"(facets=[["project_type:mod"]])"};
    }
    void search()
    {
        QFETCH(SearchMaker, args);
        QFETCH(QStringList, query);

        const QJsonArray hits{QJsonObject{{"project_id", "AA"}, {"title", "First"}, {"slug", "first"}},
                              QJsonObject{{"project_id", "BB"}},  // no title: left out
                              QJsonObject{{"project_id", "CC"}, {"title", "Third"}, {"slug", "third"}}};
        // total_hits counts three although only two hits are usable. The expected result follows
        // the hits themselves.
        m_service->route("GET", "/v2/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", hits}, {"total_hits", 3}})));
        Outcome<QList<ModPlatform::IndexedPack::Ptr>> outcome;
        // The row holds a function, so the arguments are built here, once the test is running.
        const Task::Ptr job = m_api.searchProjects(args(), outcome.callbacks());
        QVERIFY(job);
        QCOMPARE(job->objectName(), QStringLiteral("External resource API::Search"));
        QVERIFY(run(job));

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QStringLiteral("/v2/search"));
        QCOMPARE(queryParts(request), query);
        // Also to a server that reads "+" as a space.
        QVERIFY(!request.query.query(QUrl::FullyEncoded).contains(u'+'));

        QVERIFY(outcome.failures->isEmpty());
        // All hits arrive in one call of the success callback, so there is one result that holds a
        // list.
        QCOMPARE(outcome.results->size(), 1);
        QStringList names;
        // The provider is written as its number, so each entry reads as id, name and provider, for
        // example "AA/First/0".
        for (const auto &pack : outcome.results->first())
            names.append(pack->addonId.toString() + u'/' + pack->name + u'/' + QString::number(int(pack->provider)));
        // The hit without a title is left out without failing the search, and the others keep
        // their order.
        QCOMPARE(names, (QStringList{"AA/First/0", "CC/Third/0"}));
    }

    void searchForCauldronAloneIsNotMade()
    {
        LogCapture log;
        auto args = modSearch();
        args.loaders = ModPlatform::Cauldron;
        Outcome<QList<ModPlatform::IndexedPack::Ptr>> outcome;
        // No loader name remains to search for. The client returns a null job instead of searching
        // without the filter, which would list mods for other loaders.
        const Task::Ptr job = m_api.searchProjects(std::move(args), outcome.callbacks());
        QVERIFY(!job);
        // The failure is reported during the call itself, as there is no job to run that could
        // report it later.
        QCOMPARE(*outcome.failures, (QList<QPair<QString, int>>{{"Failed to create search URL", -1}}));
        QVERIFY(outcome.results->isEmpty());
        QVERIFY(log.contains("Modrinth - or our interface - does not support any the provided mod loaders!"));
        QCOMPARE(m_service->requestCount(), 0);
    }

    // The four calls that parse their reply before using the callbacks. All of them have to treat
    // an unreadable reply the same way.
    void nonJsonReplyFails_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("search") << "search";
        QTest::newRow("versions") << "versions";
        QTest::newRow("dependency") << "dependency";
        QTest::newRow("project info") << "info";
    }
    void nonJsonReplyFails()
    {
        QFETCH(QString, what);
        const QByteArray reply = "<html>Service unavailable</html>";
        // The wildcard lets one route answer whichever path the chosen call uses. The status is
        // 200, so only the content can make the call fail.
        m_service->route("GET", "/v2/*", FakeReply::text(reply, 200, "text/html"));
        QJsonParseError expected{};
        // Parsing the same bytes here yields the expected error text, so the test does not depend
        // on how Qt words it.
        QJsonDocument::fromJson(reply, &expected);

        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        pack->addonId = QStringLiteral("AABBCC");
        pack->name = QStringLiteral("Foo");
        // Each branch needs an Outcome of another type, so what it recorded is copied into these
        // common variables before the branch ends.
        QList<QPair<QString, int>> failures;
        int successes = 0;
        Task::Ptr job;
        if (what == u"search") {
            Outcome<QList<ModPlatform::IndexedPack::Ptr>> outcome;
            job = m_api.searchProjects(modSearch(), outcome.callbacks());
            QVERIFY(run(job));
            failures = *outcome.failures;
            successes = int(outcome.results->size());
        } else if (what == u"versions") {
            Outcome<QList<ModPlatform::IndexedVersion>> outcome;
            ResourceAPI::VersionSearchArgs args;
            args.pack = pack;
            job = m_api.getProjectVersions(std::move(args), outcome.callbacks());
            QVERIFY(run(job));
            failures = *outcome.failures;
            successes = int(outcome.results->size());
        } else if (what == u"dependency") {
            Outcome<ModPlatform::IndexedVersion> outcome;
            ResourceAPI::DependencySearchArgs args;
            args.dependency.addonId = QStringLiteral("AABBCC");
            args.mcVersion = Version("1.20.1");
            args.loader = ModPlatform::Fabric;
            job = m_api.getDependencyVersion(std::move(args), outcome.callbacks());
            QVERIFY(run(job));
            failures = *outcome.failures;
            successes = int(outcome.results->size());
        } else {
            Outcome<ModPlatform::IndexedPack::Ptr> outcome;
            ResourceAPI::ProjectInfoArgs args;
            // Only the id and name are filled in, which is enough to build the request.
            args.pack = pack;
            job = m_api.getProjectInfo(std::move(args), outcome.callbacks());
            QVERIFY(run(job));
            failures = *outcome.failures;
            successes = int(outcome.results->size());
        }
        // A single request shows that the unreadable reply did not lead to another attempt.
        QCOMPARE(m_service->requestCount(), 1);
        QCOMPARE(successes, 0);
        // The failure is reported once, with the parser's message. The status is -1 and not 200,
        // as the transfer itself went well.
        QCOMPARE(failures, (QList<QPair<QString, int>>{{expected.errorString(), -1}}));
    }

    // Each row changes the arguments that versions() has prepared, so an untouched optional stays
    // unset.
    void versions_data()
    {
        QTest::addColumn<VersionFilters>("filters");
        QTest::addColumn<QStringList>("query");

        // Filters that are not set are left out, whereas the changelog choice is sent even when it
        // is false.
        QTest::newRow("nothing given") << VersionFilters([](ResourceAPI::VersionSearchArgs &) {})
                                       << QStringList{"include_changelog=false"};
        // The second version is respelled and Cauldron is dropped, which leaves "forge" before
        // "fabric" whatever the order of the flags.
        QTest::newRow("every filter") << VersionFilters([](ResourceAPI::VersionSearchArgs &args) {
            args.mcVersions = QList<Version>{Version("1.20.1"), Version("1.20 Pre-Release 1")};
            args.loaders = ModPlatform::Fabric | ModPlatform::Forge | ModPlatform::Cauldron;
            args.includeChangelog = true;
        }) << QStringList{R"(game_versions=["1.20.1","1.20-pre1"])", R"(loaders=["forge","fabric"])", "include_changelog=true"};
        // Unlike in a search, an empty filter here is not the same as none: it goes out as an
        // empty array.
        QTest::newRow("empty filters are still sent") << VersionFilters([](ResourceAPI::VersionSearchArgs &args) {
            args.mcVersions = QList<Version>{};
            args.loaders = ModLoaderTypes();
        }) << QStringList{"game_versions=[]", "loaders=[]", "include_changelog=false"};
    }
    void versions()
    {
        QFETCH(VersionFilters, filters);
        QFETCH(QStringList, query);

        QJsonObject noFile = versionObject("V0", "2023-09-01T00:00:00Z");
        // V0 has the latest date but no file. If it were kept, it would come first in the result
        // and be noticed.
        noFile["files"] = QJsonArray{};
        const QJsonArray reply{versionObject("V1", "2023-01-01T00:00:00Z"), noFile, versionObject("V2", "2023-06-01T00:00:00Z")};
        m_service->route("GET", "/v2/project/AABBCC/version", FakeReply::json(QJsonDocument(reply)));

        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        pack->addonId = QStringLiteral("AABBCC");
        pack->name = QStringLiteral("Foo");
        ResourceAPI::VersionSearchArgs args;
        args.pack = pack;
        // Runs after the pack is set, so a row adds its filters to otherwise complete arguments.
        filters(args);
        Outcome<QList<ModPlatform::IndexedVersion>> outcome;
        const Task::Ptr job = m_api.getProjectVersions(std::move(args), outcome.callbacks());
        QVERIFY(job);
        // This job is named after the pack's name, not its id.
        QCOMPARE(job->objectName(), QStringLiteral("Foo::Versions"));
        QVERIFY(run(job));

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.path, QStringLiteral("/v2/project/AABBCC/version"));
        QCOMPARE(queryParts(request), query);
        QCOMPARE(outcome.results->size(), 1);
        QStringList ids;
        for (const auto &version : outcome.results->first())
            ids.append(version.fileId.toString());
        // The reply lists V1 before V2. The result is ordered by date with the newest first, so
        // June comes before January.
        QCOMPARE(ids, (QStringList{"V2", "V1"}));
    }

    void dependency_data()
    {
        QTest::addColumn<QString>("versionId");
        QTest::addColumn<bool>("changelog");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("chosen");

        // V3 is the newest and stands in the middle, so taking simply the first or the last entry
        // would give the wrong answer.
        const QByteArray list = QJsonDocument(QJsonArray{versionObject("V1", "2023-01-01T00:00:00Z"),
                                                         versionObject("V3", "2023-09-01T00:00:00Z"),
                                                         versionObject("V2", "2023-06-01T00:00:00Z")})
                                    .toJson();
        QTest::newRow("any version") << QString() << false << "/v2/project/DEP/version"
                                     << QStringList{R"(game_versions=["1.20-pre1"])", R"(loaders=["forge","fabric"])",
                                                    "include_changelog=false"}
                                     << list << "V3";
        QTest::newRow("any version with changelog")
            << QString() << true << "/v2/project/DEP/version"
            << QStringList{R"(game_versions=["1.20-pre1"])", R"(loaders=["forge","fabric"])", "include_changelog=true"} << list << "V3";
        // A dependency that names its version is fetched directly. The game version and loaders
        // set in dependency() are then not sent, and the reply is one object instead of an array.
        QTest::newRow("one named version") << "V7" << false << "/v2/version/V7" << QStringList()
                                           << QJsonDocument(versionObject("V7", "2022-01-01T00:00:00Z")).toJson() << "V7";
    }
    void dependency()
    {
        QFETCH(QString, versionId);
        QFETCH(bool, changelog);
        QFETCH(QString, path);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, reply);
        QFETCH(QString, chosen);

        m_service->route("GET", path, FakeReply::json(reply));
        ResourceAPI::DependencySearchArgs args;
        args.dependency.addonId = QStringLiteral("DEP");
        // The rows for any version pass a null string here, which selects the path that lists the
        // project's versions.
        args.dependency.version = versionId;
        args.mcVersion = Version("1.20 Pre-Release 1");
        // As in the other calls, Cauldron is set but must not turn up in the query.
        args.loader = ModPlatform::Forge | ModPlatform::Fabric | ModPlatform::Cauldron;
        args.includeChangelog = changelog;
        Outcome<ModPlatform::IndexedVersion> outcome;
        const Task::Ptr job = m_api.getDependencyVersion(std::move(args), outcome.callbacks());
        QVERIFY(job);
        QCOMPARE(job->objectName(), QStringLiteral("DEP::Dependency"));
        QVERIFY(run(job));

        const RecordedRequest request = onlyRequest();
        QCOMPARE(request.path, path);
        QCOMPARE(queryParts(request), query);
        QCOMPARE(outcome.results->size(), 1);
        // The callback receives a single version even when the reply listed several.
        QCOMPARE(outcome.results->first().fileId.toString(), chosen);
    }

    void projectInfo()
    {
        const QJsonObject project{{"id", "AABBCC"}, {"title", "Foo"}, {"slug", "foo"}, {"issues_url", "https://example.invalid/i/"},
                                  {"body", "a<br>b"}};
        m_service->route("GET", "/v2/project/AABBCC", FakeReply::json(QJsonDocument(project)));
        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        // The pack starts with nothing but its id, so the values compared below come from the
        // reply.
        pack->addonId = QStringLiteral("AABBCC");
        ResourceAPI::ProjectInfoArgs args;
        args.pack = pack;
        Outcome<ModPlatform::IndexedPack::Ptr> outcome;
        const Task::Ptr job = m_api.getProjectInfo(std::move(args), outcome.callbacks());
        QVERIFY(job);
        // With no name known yet, the job is named after the id.
        QCOMPARE(job->objectName(), QStringLiteral("AABBCC::GetProject"));
        QVERIFY(run(job));
        QCOMPARE(onlyRequest().path, QStringLiteral("/v2/project/AABBCC"));
        QCOMPARE(outcome.results->size(), 1);
        // The callback gets the very object that was passed in. It is filled in place, so other
        // holders of the pointer see the new data too.
        QCOMPARE(outcome.results->first().get(), pack.get());
        QCOMPARE(pack->name, QStringLiteral("Foo"));
        // The page address is put together from the project kind and the slug in the reply.
        QCOMPARE(pack->websiteUrl, QStringLiteral("https://modrinth.com/mod/foo"));
        // The slash at the end of the address in the reply is removed.
        QCOMPARE(pack->extraData.issuesUrl, QStringLiteral("https://example.invalid/i"));
        // The line break tag is removed from the text and nothing is put in its place, so "a<br>b"
        // becomes "ab".
        QCOMPARE(pack->extraData.body, QStringLiteral("ab"));
        QVERIFY(pack->extraDataLoaded);
    }

    void categoriesFailureIsLogged()
    {
        m_service->route("GET", "/v2/tag/category", FakeReply::statusOnly(404));
        // getModCategories() takes no callbacks and logs a failure by itself, so the capture is
        // opened before the job is made.
        LogCapture log;
        const auto [job, buffer] = ModrinthAPI::getModCategories();
        QVERIFY(run(job));
        QVERIFY(!job->wasSuccessful());
        QVERIFY(log.contains("Modrinth failed to get categories:"));
    }

    // An empty last column means that the row makes no claim about the log.
    void categories_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("projectType");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("logged");

        const QJsonObject magic{{"name", "magic"}, {"project_type", "mod"}, {"icon", "<svg/>"}};
        // This entry and the next have no icon, so the rows also show that an icon is not
        // required.
        const QJsonObject blocks{{"name", "blocks"}, {"project_type", "resourcepack"}};
        const QJsonObject tech{{"name", "technology"}, {"project_type", "mod"}};
        auto text = [](const QJsonArray &array) { return QJsonDocument(array).toJson(); };
        QTest::newRow("mods only, in reply order") << text({magic, blocks, tech}) << "mod" << QStringList{"magic", "technology"} << QString();
        QTest::newRow("resource packs") << text({magic, blocks, tech}) << "resourcepack" << QStringList{"blocks"} << QString();
        // The comparison of types respects upper and lower case, so "Mod" does not count as "mod".
        QTest::newRow("project type is exact") << text({QJsonObject{{"name", "x"}, {"project_type", "Mod"}}, tech}) << "mod"
                                               << QStringList{"technology"} << QString();
        // The text breaks off in the middle of an object, so the document cannot be parsed and
        // nothing is returned.
        QTest::newRow("not JSON") << QByteArray("[{\"name\": ") << "mod" << QStringList()
                                  << "Error while parsing JSON response from categories at";
        QTest::newRow("not an array") << QByteArray(R"({"name": "magic", "project_type": "mod"})") << "mod" << QStringList()
                                      << "Document is not an array";
        // Reading stops at the bad element. "magic" was read before it and is kept, while
        // "technology" after it is lost.
        QTest::newRow("element not an object keeps the earlier ones")
            << text({magic, "blocks", tech}) << "mod" << QStringList{"magic"} << "is not an object";
        // The name is required before the type is compared. An entry that would have been filtered
        // out anyway can therefore still end the reading.
        QTest::newRow("an entry of another type without a name stops the reading")
            << text({magic, QJsonObject{{"project_type", "resourcepack"}}, tech}) << "mod" << QStringList{"magic"} << "'name'";
        // The bad entry comes first here, so the result is empty although a valid one follows.
        QTest::newRow("name not a text") << text({QJsonObject{{"name", 3}, {"project_type", "mod"}}, tech}) << "mod" << QStringList()
                                         << "'name'";
    }
    void categories()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, projectType);
        QFETCH(QStringList, names);
        QFETCH(QString, logged);

        LogCapture log;
        // Mod rows go through the shorthand for mods and the others through the general function,
        // so the table covers both.
        const QList<ModPlatform::Category> categories = projectType == u"mod" ? ModrinthAPI::loadModCategories(reply)
                                                                               : ModrinthAPI::loadCategories(reply, projectType);
        QStringList read;
        for (const auto &category : categories) {
            // The name doubles as the id, as the entries in the reply have no id of their own.
            QCOMPARE(category.id, category.name);
            read.append(category.name);
        }
        QCOMPARE(read, names);
        if (!logged.isEmpty())
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join(u'\n')));
    }

    // Pairs the names sent for a set of loaders with the answer whether the set can be used at
    // all. In each row a set is accepted exactly when it yields a name.
    void loaderNames_data()
    {
        QTest::addColumn<ModLoaderTypes>("loaders");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("none") << ModLoaderTypes() << QStringList() << false;
        QTest::newRow("Cauldron") << ModLoaderTypes(ModPlatform::Cauldron) << QStringList() << false;
        QTest::newRow("Cauldron and Forge") << ModLoaderTypes(ModPlatform::Cauldron | ModPlatform::Forge) << QStringList{"forge"} << true;
        QTest::newRow("data pack") << ModLoaderTypes(ModPlatform::DataPack) << QStringList{"datapack"} << true;
        // 0xfff sets twelve bits but only eleven names are expected, because Cauldron has none.
        // The list also fixes the order in which names are sent.
        QTest::newRow("every loader") << ModLoaderTypes(0xfff)
                                      << QStringList{"neoforge", "forge", "fabric", "quilt", "liteloader", "datapack", "babric",
                                                     "bta-babric", "legacy-fabric", "ornithe", "rift"}
                                      << true;
        // 0x1000 is the first bit above those twelve. It has to be ignored and not turned into an
        // empty name.
        QTest::newRow("bits beyond the loaders") << ModLoaderTypes(0x1000) << QStringList() << false;
    }
    void loaderNames()
    {
        QFETCH(ModLoaderTypes, loaders);
        QFETCH(QStringList, names);
        QFETCH(bool, accepted);
        QCOMPARE(ModrinthAPI::getModLoaderStrings(loaders), names);
        QCOMPARE(ModrinthAPI::acceptsModLoaders(loaders), accepted);
    }

    void unknownResourceTypeWarns()
    {
        LogCapture log;
        // A type without a Modrinth counterpart gives an empty string and a log message, so a
        // caller has to be ready for an empty value.
        QCOMPARE(ModrinthAPI::resourceTypeParameter(ModPlatform::ResourceType::WORLD_SAVE), QString());
        QVERIFY(log.contains("Invalid resource type for Modrinth API!"));
    }

    void sortingMethods()
    {
        QStringList rows;
        // Each method is flattened to index, name and readable name. The name is the part a search
        // sends, as the "downloads" row above shows, so changing one changes the request.
        for (const auto &method : m_api.getSortingMethods())
            rows.append(QString::number(method.index) + u'/' + method.name + u'/' + method.readable_name);
        QCOMPARE(rows, (QStringList{"1/relevance/Sort by Relevance", "2/downloads/Sort by Downloads", "3/follows/Sort by Follows",
                                    "4/newest/Sort by Newest", "5/updated/Sort by Last Updated"}));
    }
};

// No window is needed, so the tests run with a QCoreApplication, whose event loop drives the jobs
// and the local service.
QTEST_GUILESS_MAIN(ModrinthAPITest)
#include "tst_ModrinthAPI.moc"
