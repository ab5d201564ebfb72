/*
 * Runs the search, versions, project info and dependency requests of ResourceAPI against a
 * FakeWebService and checks which callback fires and with what. StubAPI supplies the URLs and
 * reads the replies; makeJob builds an unstarted job whose callbacks write into m_outcome; run
 * starts it and waits for its end. A test must set its route before the job starts, and then
 * compares m_outcome, which init clears along with building a new service, network manager and
 * application object. The last test checks the game version texts and needs no network.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "core/Json.h"
#include "modplatform/ResourceAPI.h"
#include "net/NetJob.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"

// Lets a FakeReply travel in a QVariant, which the "reply" column of failureStatus_data and its
// QFETCH need.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// A platform whose URLs point at the fake and whose readers take small objects:
// projects {"id": int (required), "name"}, versions {"id", "project", "url", "date", "loaders",
// "bad"}; a version with "bad" throws. Searches for the unknown kind have no URL.
class StubAPI final : public ResourceAPI {
public:
    // Set by init to the service's address plus "/api", without a trailing slash, because the URL
    // builders below append paths that begin with one.
    QString base;

    QList<SortingMethod> getSortingMethods() const override { return {}; }
    Request getProjects(const QStringList &) const override { return {}; }

    std::optional<QString> getSearchURL(const SearchArgs &args) const override
    {
        // An absent URL is what searchWithoutUrlFailsAtOnce relies on to make the request fail
        // before a job exists.
        if (args.type == ModPlatform::ResourceType::UNKNOWN)
            return std::nullopt;
        return base + "/search";
    }
    std::optional<QString> getInfoURL(const QString &id) const override { return base + "/project/" + id; }
    std::optional<QString> getVersionsURL(const VersionSearchArgs &args) const override
    {
        // Dereferences args.pack, so a caller must set it. The id "p1" gives
        // "/project/p1/versions", which has to agree with pathOf.
        return base + "/project/" + args.pack->addonId.toString() + "/versions";
    }
    std::optional<QString> getDependencyURL(const DependencySearchArgs &args) const override
    {
        // The wanted version is not part of the address, so one route serves both "dependency" and
        // "dependency version".
        return base + "/project/" + args.dependency.addonId.toString() + "/dependency";
    }

    void loadPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override
    {
        // Throws when "id" is missing or no integer. It comes before the name, so a pack that
        // fails here is left unchanged.
        pack.addonId = Json::requireIsType<int>(obj, "id");
        pack.name = obj.value("name").toString();
    }
    ModPlatform::IndexedVersion loadVersion(const QJsonObject &obj, ModPlatform::ResourceType type) const override
    {
        // A missing "bad" reads as false, so ordinary entries pass through.
        if (obj.value("bad").toBool())
            throw Json::JsonException("bad version");
        ModPlatform::IndexedVersion version;
        // The ids are set only when the entry has them. An unset addonId lets the tests see the
        // requested project filled in, as in "a@p1:2", while an entry's own project stays, as in
        // "c@other:2".
        if (obj.contains("id"))
            version.fileId = obj.value("id").toString();
        if (obj.contains("project"))
            version.addonId = obj.value("project").toString();
        version.downloadUrl = obj.value("url").toString();
        version.date = obj.value("date").toString();
        // The number is a set of loader flags, so fabric | forge names both and 0 names none.
        version.loaders = ModPlatform::ModLoaderTypes(obj.value("loaders").toInt());
        // Carries the resource type back to the test: a request for SHADER_PACK ends up as the "2"
        // in "b@p1:2".
        version.version = QString::number(int(type));
        return version;
    }
    // A reply without "hits" gives an empty array, not an error.
    QJsonArray resultArray(const QJsonDocument &document) const override { return document.object().value("hits").toArray(); }
    void loadExtraPackInfo(ModPlatform::IndexedPack &pack, const QJsonObject &obj) const override
    {
        // Throws when "body" is missing or no string. The row expecting "7:" depends on this
        // happening after loadPack has already set the id.
        pack.extraData.body = Json::requireIsType<QString>(obj, "body");
    }
};

// What reached the handlers.
struct Outcome {
    // Counters rather than flags, so a callback that fires twice shows as 2 and fails the
    // comparison with 1.
    int succeeded = 0;
    int failed = 0;
    int aborted = 0;
    QString reason;
    // Zero is also the value expected for a dropped connection, so check the failed count too:
    // that is what proves the callback ran.
    int status = 0;
    // The format depends on the operation: a bare id for search and dependency,
    // "file@project:type" for versions and "id:body" for info.
    QStringList ids;  // pack ids or file ids of the result, in order
    QString addonId;  // of a single version
};

// Builds an entry in the form StubAPI::loadVersion reads. The default URL is not empty because the
// versions request leaves out entries without one; loaders 0 means no loader is named.
QJsonObject version(const QString &id, const QString &date, int loaders = 0, const QString &url = "https://x.invalid/f")
{
    return QJsonObject{{"id", id}, {"date", date}, {"loaders", loaders}, {"url", url}};
}

}  // namespace

class ResourceAPITest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Installs itself as the global ApplicationServices instance while it lives and holds a plain
    // pointer to m_network, so it must be destroyed before the network manager.
    std::unique_ptr<TestApplication> m_app;
    StubAPI m_api;
    Outcome m_outcome;

    // Builds callbacks that count into m_outcome and pass a successful result to onResult. They
    // capture this, so jobs must not outlive the test object. With withAbort false, on_abort stays
    // empty, which lets abort check that a caller may leave it out.
    template <typename T>
    ResourceAPI::Callback<T> record(std::function<void(T &)> onResult, bool withAbort = true)
    {
        ResourceAPI::Callback<T> callbacks;
        callbacks.on_succeed = [this, onResult](T &result) {
            ++m_outcome.succeeded;
            onResult(result);
        };
        callbacks.on_fail = [this](const QString &reason, int status) {
            ++m_outcome.failed;
            m_outcome.reason = reason;
            m_outcome.status = status;
        };
        if (withAbort)
            callbacks.on_abort = [this] { ++m_outcome.aborted; };
        return callbacks;
    }

    // One of the four request operations on project "p1", handlers recording into m_outcome.
    Task::Ptr makeJob(const QString &operation, bool withAbort = true)
    {
        auto pack = std::make_shared<ModPlatform::IndexedPack>();
        // This id ends up in the request paths and the name below in the title of the versions
        // job; jobNames and pathOf expect these exact texts.
        pack->addonId = QStringLiteral("p1");
        pack->name = QStringLiteral("Project One");
        if (operation == "search") {
            ResourceAPI::SearchArgs args;
            return m_api.searchProjects(std::move(args), record<QList<ModPlatform::IndexedPack::Ptr>>(
                                                             [this](QList<ModPlatform::IndexedPack::Ptr> &packs) {
                                                                 for (const auto &p : packs)
                                                                     m_outcome.ids.append(p->addonId.toString());
                                                             },
                                                             withAbort));
        }
        if (operation == "versions") {
            ResourceAPI::VersionSearchArgs args;
            args.pack = pack;
            // A fixed type that must reach loadVersion unchanged; the expected ids in
            // versions_data end in its number.
            args.resourceType = ModPlatform::ResourceType::SHADER_PACK;
            return m_api.getProjectVersions(std::move(args), record<QList<ModPlatform::IndexedVersion>>(
                                                                 [this](QList<ModPlatform::IndexedVersion> &versions) {
                                                                     for (const auto &v : versions)
                                                                         m_outcome.ids.append(v.fileId.toString() + "@" + v.addonId.toString() + ":" + v.version);
                                                                 },
                                                                 withAbort));
        }
        if (operation == "info") {
            ResourceAPI::ProjectInfoArgs args;
            // The success handler also captures this pointer, so it can check that the result is
            // the same object and not a copy.
            args.pack = pack;
            return m_api.getProjectInfo(std::move(args), record<ModPlatform::IndexedPack::Ptr>(
                                                             [this, pack](ModPlatform::IndexedPack::Ptr &result) {
                                                                 // QVERIFY returns from this handler only, not from
                                                                 // the test. On a mismatch the id is not appended,
                                                                 // and the later comparison of ids fails as well.
                                                                 QVERIFY(result == pack);  // filled in place
                                                                 m_outcome.ids.append(result->addonId.toString() + ":" + result->extraData.body);
                                                             },
                                                             withAbort));
        }
        // Reached by "dependency" and "dependency version", and by any name not matched above, so
        // a misspelled operation would run as a dependency request.
        ResourceAPI::DependencySearchArgs args;
        args.dependency.addonId = QStringLiteral("p1");
        // An empty version leaves the choice to the loader and date rules; "v9" asks for that one
        // version, and the reply may then be a single object.
        args.dependency.version = operation == "dependency version" ? QStringLiteral("v9") : QString();
        args.mcVersion = Version(QStringLiteral("1.20.1"));
        // Fabric is the loader the rows of dependency_data are judged against.
        args.loader = ModPlatform::Fabric;
        return m_api.getDependencyVersion(std::move(args), record<ModPlatform::IndexedVersion>(
                                                               [this](ModPlatform::IndexedVersion &v) {
                                                                   m_outcome.ids.append(v.fileId.toString());
                                                                   m_outcome.addonId = v.addonId.toString();
                                                               },
                                                               withAbort));
    }

    // Gives the path that must be routed for an operation. It has to match what StubAPI builds on
    // a base ending in "/api"; names not listed fall to the dependency path.
    static QString pathOf(const QString &operation)
    {
        if (operation == "search")
            return "/api/search";
        if (operation == "versions")
            return "/api/project/p1/versions";
        if (operation == "info")
            return "/api/project/p1";
        return "/api/project/p1/dependency";
    }

    // True means the job existed and finished exactly once within the time limit, not that it
    // succeeded. Tests must look at m_outcome for the result.
    bool run(const Task::Ptr &job) { return job && runToEnd(job.get()); }

private slots:
    // Points QStandardPaths at separate test locations, so nothing a test stores there lands among
    // the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Runs before each test and each data row. The service is started before its address is
        // read into the stub.
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        m_api.base = m_service->baseUrl() + "/api";
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app = std::make_unique<TestApplication>();
        m_app->networkManager = m_network.get();
        // Both credentials are filled in so that the header checks in searchSkipsUnreadableHits
        // mean something: with empty ones, missing headers would prove nothing.
        m_app->flameKey = QStringLiteral("cf-key");
        m_app->modrinthToken = QStringLiteral("mr-token");
        m_outcome = {};
    }
    void cleanup()
    {
        // Taken down in the reverse order of init: first the application object that points at the
        // network manager, then the manager, then the service it talks to.
        m_app.reset();
        m_network.reset();
        m_service.reset();
    }

    void jobNames_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        // The search job is titled with the API's name, the versions job with the pack's name, and
        // the info and dependency jobs with the project id.
        QTest::newRow("search") << "search" << "External resource API::Search";
        QTest::newRow("versions") << "versions" << "Project One::Versions";
        QTest::newRow("info") << "info" << "p1::GetProject";
        QTest::newRow("dependency") << "dependency" << "p1::Dependency";
    }
    void jobNames()
    {
        QFETCH(QString, operation);
        QFETCH(QString, name);
        const Task::Ptr job = makeJob(operation);
        QVERIFY(job);
        QVERIFY(job.objectCast<NetJob>());
        QCOMPARE(job->objectName(), name);
        QCOMPARE(job->getState(), Task::State::Inactive);  // handed back unstarted
    }

    void searchSkipsUnreadableHits()
    {
        // The middle hit has no id, so loadPack throws for it. The hits around it must still
        // arrive, in order, as "1" and "3".
        const QJsonArray hits{QJsonObject{{"id", 1}}, QJsonObject{{"name", "no id"}}, QJsonObject{{"id", 3}}};
        m_service->route("GET", "/api/search", FakeReply::json(QJsonDocument(QJsonObject{{"hits", hits}})));
        // Created before the run, as it records only lines written while it lives.
        LogCapture log;
        QVERIFY(run(makeJob("search")));
        QCOMPARE(m_outcome.succeeded, 1);
        QCOMPARE(m_outcome.ids, (QStringList{"1", "3"}));
        QVERIFY(log.contains("Error while loading resource from External resource API: "));
        const QList<RecordedRequest> received = m_service->requests("GET", "/api/search");
        QCOMPARE(received.size(), 1);
        // Neither platform's credential goes to a host that is not that platform's.
        QVERIFY(!received.first().hasHeader("x-api-key"));
        QVERIFY(!received.first().hasHeader("Authorization"));
    }

    void searchWithoutUrlFailsAtOnce()
    {
        ResourceAPI::SearchArgs args;
        args.type = ModPlatform::ResourceType::UNKNOWN;
        // The failure callback fires inside this call, before the null job is returned, so the
        // outcome can be checked without running an event loop.
        const Task::Ptr job = m_api.searchProjects(std::move(args), record<QList<ModPlatform::IndexedPack::Ptr>>([](auto &) {}));
        QVERIFY(!job);
        QCOMPARE(m_outcome.failed, 1);
        QCOMPARE(m_outcome.reason, QStringLiteral("Failed to create search URL"));
        // No request was sent, so there is no HTTP status and -1 is reported.
        QCOMPARE(m_outcome.status, -1);
        QCOMPARE(m_service->requestCount(), 0);
    }

    void versions_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("expected");  // fileId@addonId:resource type

        // Turns an array or an object into JSON text; QJsonDocument has no constructor that takes
        // a QJsonValue.
        const auto doc = [](const QJsonValue &value) {
            return value.isArray() ? QJsonDocument(value.toArray()).toJson() : QJsonDocument(value.toObject()).toJson();
        };
        // The reply lists "a" from 2023 before "b" from 2024, and the result has "b" first:
        // versions are handed on newest first.
        QTest::newRow("object takes its data array")
            << doc(QJsonObject{{"data", QJsonArray{version("a", "2023-05-01T10:00:00Z"), version("b", "2024-01-02T00:00:00Z")}}})
            << QStringList{"b@p1:2", "a@p1:2"};
        QTest::newRow("array is used as it is") << doc(QJsonArray{version("a", "2023"), version("b", "2024")})
                                                << QStringList{"b@p1:2", "a@p1:2"};
        // Counts as a success with an empty list, since versions expects one success for all rows.
        QTest::newRow("object without data") << doc(QJsonObject{{"hits", QJsonArray{version("a", "1")}}}) << QStringList{};
        // Dated 2025, so it would come first in the result if it were kept without its file id.
        QJsonObject noFile = version("x", "2025");
        noFile.remove("id");
        QJsonObject ownProject = version("c", "2022");
        ownProject.insert("project", "other");
        QTest::newRow("entries without a file or URL are left out")
            << doc(QJsonArray{version("a", "2023"), noFile, version("b", "2024", 0, ""), ownProject})
            << QStringList{"a@p1:2", "c@other:2"};
        // The entry throws in loadVersion. What was read before it is kept in reply order, "a"
        // then "b" where sorting would give "b" first, and "c" after it is not read.
        QJsonObject bad{{"bad", true}};
        QTest::newRow("unreadable entry stops the reading, unsorted")
            << doc(QJsonArray{version("a", "2023"), version("b", "2024"), bad, version("c", "2025")})
            << QStringList{"a@p1:2", "b@p1:2"};
    }
    void versions()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, expected);
        m_service->route("GET", "/api/project/p1/versions", FakeReply::json(reply));
        QVERIFY(run(makeJob("versions")));
        QCOMPARE(m_outcome.succeeded, 1);
        QCOMPARE(m_outcome.failed, 0);
        QCOMPARE(m_outcome.ids, expected);
    }

    void dependency_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("fileId");  // empty: the default version
        QTest::addColumn<QString>("addonId");

        // Wraps the entries in an object under "data", one of the reply shapes a dependency
        // request accepts.
        const auto data = [](const QJsonArray &entries) { return QJsonDocument(QJsonObject{{"data", entries}}).toJson(); };
        const int fabric = ModPlatform::Fabric;
        const int forge = ModPlatform::Forge;
        // "forge" is the newest but lacks Fabric. Of the two that have it, "new" from 2024 beats
        // "old" from 2023; its additional Forge flag does no harm.
        QTest::newRow("newest fitting loader")
            << "dependency" << data({version("old", "2023", fabric), version("forge", "2025", forge), version("new", "2024", fabric | forge)})
            << "new" << "p1";
        // An entry with loaders 0 fits any loader, so it is chosen although the Forge entry is two
        // years newer.
        QTest::newRow("no loader fits any") << "dependency" << data({version("any", "2023", 0), version("forge", "2025", forge)}) << "any"
                                            << "p1";
        // Still a success: the handler receives a default version, whose file id and project id
        // are both empty.
        QTest::newRow("nothing fits") << "dependency" << data({version("forge", "2025", forge)}) << "" << "";
        // Unlike in the versions list, an entry without a URL can still be chosen here.
        QJsonObject noUrl = version("nourl", "2024", fabric, "");
        QTest::newRow("no download URL test here") << "dependency" << data({noUrl}) << "nourl" << "p1";
        // Unlike the versions request, reading goes on after a bad entry: "b" stands behind it and
        // wins as the newer one.
        QTest::newRow("an unreadable entry is dropped")
            << "dependency" << data({version("a", "2023", fabric), QJsonObject{{"bad", true}}, version("b", "2024", fabric)}) << "b"
            << "p1";
        QTest::newRow("plain array") << "dependency" << QJsonDocument(QJsonArray{version("arr", "1", fabric)}).toJson() << "arr" << "p1";
        // The object itself is the version, with no "data" around it. Its own project "p7" must
        // not be replaced by the requested "p1".
        QJsonObject single = version("v9", "2020", fabric);
        single.insert("project", "p7");
        QTest::newRow("one wanted version answered by one object") << "dependency version" << QJsonDocument(single).toJson() << "v9"
                                                                   << "p7";
    }
    void dependency()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, reply);
        QFETCH(QString, fileId);
        QFETCH(QString, addonId);
        m_service->route("GET", "/api/project/p1/dependency", FakeReply::json(reply));
        QVERIFY(run(makeJob(operation)));
        QCOMPARE(m_outcome.succeeded, 1);
        // A list with one element even when fileId is empty, so "nothing fits" still requires the
        // handler to have run once.
        QCOMPARE(m_outcome.ids, QStringList{fileId});
        QCOMPARE(m_outcome.addonId, addonId);
    }

    void projectInfo_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("result");
        QTest::newRow("data member") << QJsonDocument(QJsonObject{{"data", QJsonObject{{"id", 5}, {"body", "text"}}}}).toJson() << "5:text";
        QTest::newRow("plain object") << QJsonDocument(QJsonObject{{"id", 6}, {"body", "b"}}).toJson() << "6:b";
        // loadPack stores the id 7, then the missing body throws. The request still succeeds and
        // hands on the pack with an empty body.
        QTest::newRow("reading stops, pack handed on as filled") << QJsonDocument(QJsonObject{{"id", 7}}).toJson() << "7:";
        // An array holds no project object, so the pack keeps the id "p1" it was given by makeJob.
        QTest::newRow("document is no object") << QJsonDocument(QJsonArray{1}).toJson() << "p1:";
    }
    void projectInfo()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, result);
        m_service->route("GET", "/api/project/p1", FakeReply::json(reply));
        QVERIFY(run(makeJob("info")));
        QCOMPARE(m_outcome.succeeded, 1);
        QCOMPARE(m_outcome.ids, QStringList{result});
    }

    void failureStatus_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("status");
        for (const char *operation : {"search", "versions", "info", "dependency"}) {
            QTest::addRow("%s 404", operation) << operation << FakeReply::statusOnly(404) << 404;
            QTest::addRow("%s 500", operation) << operation << FakeReply::statusOnly(500) << 500;
        }
        // The connection ends without an HTTP answer, so the status reported is 0 and not the -1
        // used for failures found on this side.
        FakeReply dropped;
        dropped.delivery = FakeReply::Delivery::Dropped;
        QTest::newRow("search without an answer") << "search" << dropped << 0;
    }
    void failureStatus()
    {
        QFETCH(QString, operation);
        QFETCH(FakeReply, reply);
        QFETCH(int, status);
        m_service->route("GET", pathOf(operation), reply);
        const Task::Ptr job = makeJob(operation);
        // Also true for a failed job, because run only reports that it ended.
        QVERIFY(run(job));
        QCOMPARE(m_outcome.failed, 1);
        QCOMPARE(m_outcome.succeeded, 0);
        QCOMPARE(m_outcome.status, status);
        QVERIFY(!m_outcome.reason.isEmpty());
    }

    // A reply that is no JSON is the request's failure, for every operation alike.
    void replyThatIsNoJson_data()
    {
        QTest::addColumn<QString>("operation");
        for (const char *operation : {"search", "versions", "info", "dependency"})
            QTest::newRow(operation) << operation;
    }
    void replyThatIsNoJson()
    {
        QFETCH(QString, operation);
        const QByteArray body = "<html>maintenance</html>";
        // The expected reason is taken from Qt's own parser on the same bytes, so the test does
        // not depend on the wording of the message.
        QJsonParseError error;
        QJsonDocument::fromJson(body, &error);
        m_service->route("GET", pathOf(operation), FakeReply::text(body));
        QVERIFY(run(makeJob(operation)));
        QCOMPARE(m_outcome.succeeded, 0);
        QCOMPARE(m_outcome.failed, 1);
        QCOMPARE(m_outcome.reason, error.errorString());
        // The server did answer, but the failure lies in the content, so -1 is reported in place
        // of an HTTP status.
        QCOMPARE(m_outcome.status, -1);
    }

    void abort_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("withAbort");
        for (const char *operation : {"search", "versions", "info", "dependency"}) {
            QTest::addRow("%s", operation) << operation << true;
            QTest::addRow("%s without on_abort", operation) << operation << false;
        }
    }
    void abort()
    {
        QFETCH(QString, operation);
        QFETCH(bool, withAbort);
        // The service takes the request but sends no answer, which keeps the job running until it
        // is aborted.
        FakeReply silent;
        silent.delivery = FakeReply::Delivery::Silent;
        m_service->route("GET", pathOf(operation), silent);
        const Task::Ptr job = makeJob(operation, withAbort);
        // Both spies are set up before the start, so no early signal is missed.
        QSignalSpy received(m_service.get(), &FakeWebService::requestReceived);
        QSignalSpy finished(job.get(), &Task::finished);
        job->start();
        // Waits until the request has reached the service, so the abort hits a request in flight
        // and not one still queued.
        QVERIFY(received.wait(10000));
        QVERIFY(job->abort());
        // The job may finish only after abort() has returned, so this keeps the event loop running
        // until it does.
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(m_outcome.aborted, withAbort ? 1 : 0);
        // An abort must not be reported as a failure or a success, even when no abort callback was
        // given.
        QCOMPARE(m_outcome.succeeded + m_outcome.failed, 0);
    }

    void gameVersionTexts_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("firstMapped");
        // The list form puts each version in quotes and joins them with commas, without brackets;
        // the last column is the bare text of the first version.
        QTest::newRow("two") << QStringList{"1.20.1", "1.20"} << "\"1.20.1\",\"1.20\"" << "1.20.1";
        QTest::newRow("one") << QStringList{"1.19-pre1"} << "\"1.19-pre1\"" << "1.19-pre1";
        QTest::newRow("none") << QStringList{} << "" << "";
        // " Pre-Release " with both its spaces becomes "-pre", so "1.14 Pre-Release 5" turns into
        // "1.14-pre5".
        QTest::newRow("pre-release") << QStringList{"1.14 Pre-Release 5"} << "\"1.14-pre5\"" << "1.14-pre5";
        QTest::newRow("point pre-release") << QStringList{"1.14.4 Pre-Release 1"} << "\"1.14.4-pre1\"" << "1.14.4-pre1";
        QTest::newRow("other spaces") << QStringList{"Combat Test 8b"} << "\"Combat-Test-8b\"" << "Combat-Test-8b";
        // Without the trailing space the text is not taken as a pre-release, and just the
        // remaining space becomes a dash.
        QTest::newRow("no space after Pre-Release") << QStringList{"1.14 Pre-Release"} << "\"1.14-Pre-Release\"" << "1.14-Pre-Release";
        QTest::newRow("snapshot") << QStringList{"23w13a"} << "\"23w13a\"" << "23w13a";
    }
    void gameVersionTexts()
    {
        QFETCH(QStringList, versions);
        QFETCH(QString, list);
        QFETCH(QString, firstMapped);
        QList<Version> parsed;
        for (const QString &text : versions)
            parsed.append(Version(text));
        QCOMPARE(ResourceAPI::getGameVersionsString(parsed), list);
        // first() must not be called on an empty list, so the "none" row checks the joined text
        // alone.
        if (!parsed.isEmpty())
            QCOMPARE(ResourceAPI::mapMCVersionToModrinth(parsed.first()), firstMapped);
    }
};

// Starts the tests with a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(ResourceAPITest)
#include "tst_ResourceAPI.moc"
