/*
 * Drives EnsureMetadataTask against fake Modrinth and CurseForge services, then checks which
 * resources it reports, what metadata it stores and which requests it sends. addFile() puts a file
 * on disk and records it in two parallel lists, serveKnownFiles() answers from a copy of one, and
 * makeTask() builds the task from the other. Files must therefore be added before the routes are
 * set up and the task is made. Each test gets its own folder and services from init(), and
 * cleanup() empties the lists again.
 */
#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "PlatformFakes.h"
#include "content/Resource.h"
#include "core/Digest.h"
#include "modplatform/EnsureMetadataTask.h"
#include "modindex/Hashing.h"
#include "modindex/Packwiz.h"
#include "support/TestFiles.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;


namespace {
// Chooses the constructor that makeTask() calls. Map hands over ready hashes, while the other two
// leave the hashing to the task returned by getHashingTask().
enum class Construction { Single, List, Map };
}
// Lets the enum travel in a QVariant, as test data columns require. The macro has to stand at
// global scope, which is why the unnamed namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(Construction)

namespace {

// One local file and what the platform knows of it; `known` false for a file the platform has
// never seen.
struct LocalFile {
    QString fileName;
    QByteArray content;
    // An unknown file is still hashed and asked about; the routes simply leave it out of their
    // replies.
    bool known = true;
    QString projectId;  // Modrinth id; the CurseForge id is its number
    int flameId = 0;
    QString slug;
};

// toHex() writes lower-case digits, and hashes are compared as exact strings, so the case matters.
QString sha512(const QByteArray &data)
{
    return QString::fromLatin1(Digest::hash(data, Digest::Algorithm::Sha512).toHex());
}

// Kept as text, since that is the form in which the requests carry it; the fake reply turns it
// into a number.
QString fingerprint(const QByteArray &data)
{
    return Hashing::hash(data, Hashing::Algorithm::Murmur2);
}

// The key a file is looked up by: SHA-512 for Modrinth, the Murmur2 fingerprint otherwise. It
// serves both to build the Map task and to state which keys a request should have held.
QString keyOf(const LocalFile &file, Provider provider)
{
    return provider == Provider::MODRINTH ? sha512(file.content) : fingerprint(file.content);
}

}  // namespace

class EnsureMetadataTaskTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // m_tmp lasts as long as the test object, so this counter gives each test or data row a folder
    // of its own: 1/mods, 2/mods and so on.
    int m_case = 0;
    QDir m_dir;
    std::unique_ptr<Services> m_services;
    // Owns the resources. Tasks get raw pointers to them, so the list must not be cleared while a
    // task is still alive; the tasks are locals of the test functions and are gone by cleanup().
    std::vector<std::unique_ptr<Resource>> m_resources;
    // Entry i describes the same file as entry i of m_resources. makeTask() pairs the two by
    // index, so they must grow and be cleared together.
    QList<LocalFile> m_files;

    QDir indexDir() const { return QDir(m_dir.filePath(".index")); }

    Resource *addFile(const LocalFile &file)
    {
        const QString path = m_dir.filePath(file.fileName);
        // Leaves before either list has grown, so a failed write cannot put them out of step.
        // Callers check for the null pointer.
        if (!TestFiles::write(path, file.content))
            return nullptr;
        m_resources.push_back(std::make_unique<Resource>(QFileInfo(path)));
        // Starts from a known status, so INSTALLED at the end can be put down to the task.
        m_resources.back()->setStatus(ResourceStatus::NO_METADATA);
        m_files.append(file);
        // The pointer stays good when the vector grows, because the resource itself lives on the
        // heap and only its owner moves.
        return m_resources.back().get();
    }

    // Both platforms answer for the known files: by hash, then by project id.
    void serveKnownFiles()
    {
        // The handlers capture this copy by value, so they know the files added up to now and are
        // not affected when cleanup() clears m_files.
        const QList<LocalFile> files = m_files;
        m_services->modrinth.route("POST", "/v2/version_files", [files](const RecordedRequest &request) {
            const QJsonArray asked = bodyOf(request).object().value("hashes").toArray();
            QJsonObject reply;
            for (const LocalFile &file : files) {
                const QString hash = sha512(file.content);
                // A hash gets an entry only if it was asked for and its file is known. Asking for
                // three hashes with one unknown gives a reply with two entries, not an error.
                if (file.known && asked.contains(hash))
                    reply.insert(hash, modrinthVersion(file.projectId, "v-" + file.projectId, "1.0",
                                                       {{file.fileName, "https://cdn.example/" + file.fileName, hash}},
                                                       {"fabric"}, {"1.20.1"}));
            }
            return FakeReply::json(QJsonDocument(reply));
        });
        // Shared by the single and the batched route, so both describe a project alike. An id that
        // matches no file gives an empty object.
        const auto modrinthProjectFor = [files](const QString &id) {
            for (const LocalFile &file : files) {
                if (file.projectId == id)
                    return modrinthProject(id, "Project " + file.slug, file.slug);
            }
            return QJsonObject();
        };
        // The id is the last part of the path: /v2/project/EXAMPLE1 looks up EXAMPLE1.
        m_services->modrinth.route("GET", "/v2/project/*", [modrinthProjectFor](const RecordedRequest &request) {
            return FakeReply::json(QJsonDocument(modrinthProjectFor(request.path.section('/', -1))));
        });
        // Here the ids arrive as a JSON array inside one query item, and the reply keeps their
        // order.
        m_services->modrinth.route("GET", "/v2/projects", [modrinthProjectFor](const RecordedRequest &request) {
            const QJsonArray ids = QJsonDocument::fromJson(request.query.queryItemValue("ids").toUtf8()).array();
            QJsonArray reply;
            for (const QJsonValue &id : ids)
                reply.append(modrinthProjectFor(id.toString()));
            return FakeReply::json(QJsonDocument(reply));
        });

        m_services->curseForge.route("POST", "/v1/fingerprints", [files](const RecordedRequest &request) {
            const QJsonArray asked = bodyOf(request).object().value("fingerprints").toArray();
            QJsonArray matches;
            for (const LocalFile &file : files) {
                const QString print = fingerprint(file.content);
                // The search is for a JSON string, so a fingerprint sent as a JSON number would
                // not match.
                if (!file.known || !asked.contains(print))
                    continue;
                // The second number is ten times the first, 10010 for 1001, so the two can be told
                // apart in what the task makes of them.
                QJsonObject object = flameFile(file.flameId, file.flameId * 10, file.fileName, "2024-01-01T00:00:00Z",
                                               {"1.20.1", "Fabric"}, "0123abcd", "https://edge.example/" + file.fileName);
                // A 32-bit unsigned hash can be larger than an int holds, hence the conversion
                // through long long.
                object.insert("fileFingerprint", print.toLongLong());
                matches.append(QJsonObject{{"id", file.flameId}, {"file", object}});
            }
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"exactMatches", matches}}}}));
        });
        const auto flameProjectFor = [files](int id) {
            for (const LocalFile &file : files) {
                if (file.flameId == id)
                    return flameProject(id, "Project " + file.slug, file.slug);
            }
            return QJsonObject();
        };
        m_services->curseForge.route("GET", "/v1/mods/*", [flameProjectFor](const RecordedRequest &request) {
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", flameProjectFor(request.path.section('/', -1).toInt())}}));
        });
        m_services->curseForge.route("POST", "/v1/mods", [flameProjectFor](const RecordedRequest &request) {
            QJsonArray reply;
            // toString() gives an empty string for a JSON number, which would become id 0. The ids
            // are thus expected as text.
            for (const QJsonValue &id : bodyOf(request).object().value("modIds").toArray())
                reply.append(flameProjectFor(id.toString().toInt()));
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", reply}}));
        });
    }

    std::unique_ptr<EnsureMetadataTask> makeTask(Construction construction, Provider provider)
    {
        QList<Resource *> list;
        for (const auto &resource : m_resources)
            list.append(resource.get());
        switch (construction) {
        case Construction::Single:
            // Takes just the first file added, whatever else is in the list. first() needs a list
            // that is not empty, so a file must have been added before.
            return std::make_unique<EnsureMetadataTask>(list.first(), indexDir(), provider);
        case Construction::List:
            return std::make_unique<EnsureMetadataTask>(list, indexDir(), provider);
        case Construction::Map: {
            QHash<QString, Resource *> byHash;
            // Files with equal content would share one key, and the later would replace the
            // earlier. Tests that use the map need distinct contents.
            for (int i = 0; i < list.size(); ++i)
                byHash.insert(keyOf(m_files[i], provider), list[i]);
            return std::make_unique<EnsureMetadataTask>(byHash, indexDir(), provider);
        }
        }
        // Each enumerator returns above; this gives the function a value on the remaining path.
        return {};
    }

    // Runs the hashing task, as the caller must, and then the task.
    static bool hashAndRun(EnsureMetadataTask &task)
    {
        // A null hashing task means there is nothing to hash, and the main task runs straight
        // away. If the hashing does not run properly, the main task is not started.
        if (auto hashing = task.getHashingTask(); hashing && !run(*hashing))
            return false;
        return run(task);
    }

    const FakeWebService &serviceOf(Provider provider) const
    {
        return provider == Provider::MODRINTH ? m_services->modrinth : m_services->curseForge;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Only the path is set here. The index folder lies below it, so records written by one row
        // cannot be found by the next.
        m_dir = QDir(m_tmp.filePath(QString::number(++m_case) + "/mods"));
        m_services = std::make_unique<Services>();
        // A failed check in init() makes Qt Test skip the test function, so nothing runs against a
        // service that is not listening.
        QVERIFY(m_services->listening());
    }
    void cleanup()
    {
        m_resources.clear();
        m_files.clear();
        m_services.reset();
    }

    void reportsEveryPendingResourceOnce_data()
    {
        QTest::addColumn<Construction>("construction");
        QTest::addColumn<Provider>("provider");
        QTest::newRow("one resource, Modrinth") << Construction::Single << Provider::MODRINTH;
        QTest::newRow("one resource, CurseForge") << Construction::Single << Provider::FLAME;
        QTest::newRow("list, Modrinth") << Construction::List << Provider::MODRINTH;
        QTest::newRow("list, CurseForge") << Construction::List << Provider::FLAME;
        QTest::newRow("hashes given, Modrinth") << Construction::Map << Provider::MODRINTH;
        QTest::newRow("hashes given, CurseForge") << Construction::Map << Provider::FLAME;
    }
    void reportsEveryPendingResourceOnce()
    {
        QFETCH(Construction, construction);
        QFETCH(Provider, provider);
        // The name on disk ends in .disabled, so that the check of the stored file name below can
        // show the suffix being dropped.
        Resource *example = addFile({"example.jar.disabled", "example bytes", true, "EXAMPLE1", 1001, "example"});
        Resource *other = addFile({"other.jar", "other bytes", true, "OTHER002", 1002, "other"});
        // No ids and no slug are needed, because the routes never describe a file that is not
        // known.
        Resource *unknown = addFile({"unknown.jar", "nobody knows", false, {}, 0, {}});
        QVERIFY(example && other && unknown);
        serveKnownFiles();

        auto task = makeTask(construction, provider);
        QSignalSpy ready(task.get(), &EnsureMetadataTask::metadataReady);
        QSignalSpy failed(task.get(), &EnsureMetadataTask::metadataFailed);
        QSignalSpy taskFailed(task.get(), &Task::failed);
        // The spies are connected before the hashing too, so reports made during that step would
        // be counted as well.
        QVERIFY(hashAndRun(*task));
        // One file the platform does not know makes a metadataFailed report but not a failed task.
        QVERIFY(task->wasSuccessful());
        QCOMPARE(taskFailed.count(), 0);

        const bool single = construction == Construction::Single;
        QList<Resource *> readyResources;
        for (const auto &args : ready)
            readyResources.append(args.at(0).value<Resource *>());
        QList<Resource *> failedResources;
        for (const auto &args : failed)
            failedResources.append(args.at(0).value<Resource *>());
        // The order of the reports is not part of the expectation, and the Map rows pass through
        // an unordered QHash. Sorting both lists by pointer makes them comparable.
        std::sort(readyResources.begin(), readyResources.end());
        QList<Resource *> expectedReady = single ? QList<Resource *>{example} : QList<Resource *>{example, other};
        std::sort(expectedReady.begin(), expectedReady.end());
        // Lists keep duplicates, so a resource reported twice makes its list too long and fails
        // here.
        QCOMPARE(readyResources, expectedReady);
        // With Single the unknown file was never handed to the task, so no failure is expected.
        QCOMPARE(failedResources, single ? QList<Resource *>{} : QList<Resource *>{unknown});

        // The metadata names the enabled file, and the resource holds it.
        const Packwiz::V1::Mod written = Packwiz::V1::getIndexForMod(indexDir(), QStringLiteral("example"));
        QVERIFY(written.isValid());
        QCOMPARE(written.filename, QStringLiteral("example.jar"));
        QCOMPARE(written.provider, provider);
        QVERIFY(example->metadata());
        QCOMPARE(example->metadata()->slug, QStringLiteral("example"));
        QCOMPARE(example->status(), ResourceStatus::INSTALLED);
        QCOMPARE(bool(unknown->metadata()), false);

        // One request per step, for everything pending.
        const FakeWebService &service = serviceOf(provider);
        QStringList expectedKeys;
        // Single asks about m_files[0] alone. Otherwise the unknown file's key belongs in the
        // request too, since the task cannot tell beforehand that the platform lacks it.
        for (int i = 0; i < (single ? 1 : 3); ++i)
            expectedKeys.append(keyOf(m_files[i], provider));
        expectedKeys.sort();
        if (provider == Provider::MODRINTH) {
            const auto versions = service.requests("POST", "/v2/version_files");
            // Three files still make one request; a lookup per file would give 3.
            QCOMPARE(versions.size(), 1);
            const QJsonObject body = bodyOf(versions.first()).object();
            QStringList asked;
            for (const QJsonValue &hash : body.value("hashes").toArray())
                asked.append(hash.toString());
            asked.sort();
            QCOMPARE(asked, expectedKeys);
            QCOMPARE(body.value("algorithm").toString(), QStringLiteral("sha512"));
            // One project is fetched by its own path, several through the batched route with all
            // their ids.
            if (single) {
                QCOMPARE(service.requests("GET", "/v2/project/EXAMPLE1").size(), 1);
            } else {
                const auto projects = service.requests("GET", "/v2/projects");
                QCOMPARE(projects.size(), 1);
                QStringList ids;
                for (const QJsonValue &id : QJsonDocument::fromJson(projects.first().query.queryItemValue("ids").toUtf8()).array())
                    ids.append(id.toString());
                ids.sort();
                // Three hashes went out but two ids follow, because the unknown file got no
                // version and so has no project to ask for.
                QCOMPARE(ids, (QStringList{"EXAMPLE1", "OTHER002"}));
            }
        } else {
            const auto versions = service.requests("POST", "/v1/fingerprints");
            QCOMPARE(versions.size(), 1);
            QCOMPARE(versions.first().header("x-api-key"), flameKey);
            QStringList asked;
            // Only JSON strings survive toString(); a fingerprint sent as a number would turn up
            // as an empty string and fail the comparison.
            for (const QJsonValue &print : bodyOf(versions.first()).object().value("fingerprints").toArray())
                asked.append(print.toString());
            asked.sort();
            QCOMPARE(asked, expectedKeys);
            if (single) {
                QCOMPARE(service.requests("GET", "/v1/mods/1001").size(), 1);
            } else {
                const auto projects = service.requests("POST", "/v1/mods");
                QCOMPARE(projects.size(), 1);
                QStringList ids;
                for (const QJsonValue &id : bodyOf(projects.first()).object().value("modIds").toArray())
                    ids.append(id.toString());
                ids.sort();
                QCOMPARE(ids, (QStringList{"1001", "1002"}));
            }
        }
        // The platform that was not chosen must not be contacted at all, not even as a fallback
        // for the unknown file.
        QCOMPARE(serviceOf(provider == Provider::MODRINTH ? Provider::FLAME : Provider::MODRINTH).requestCount(), 0);
    }

    void resourcesWithThisProvidersMetadataAreNotLookedUp()
    {
        Resource *has = addFile({"has.jar", "has bytes", true, "HAS00001", 1, "has"});
        Resource *other = addFile({"other.jar", "other bytes", true, "OTHER002", 2, "other"});
        QVERIFY(has && other);
        Packwiz::V1::Mod record;
        record.slug = "has";
        record.project_id = "HAS00001";
        record.provider = Provider::MODRINTH;
        // A record from the provider the task is made for: this resource should be reported ready
        // without a lookup.
        has->setMetadata(record);
        record.slug = "other";
        record.provider = Provider::FLAME;
        // This record comes from the other provider, so it does not count and the file must still
        // be looked up.
        other->setMetadata(record);
        serveKnownFiles();

        auto task = makeTask(Construction::List, Provider::MODRINTH);
        QSignalSpy ready(task.get(), &EnsureMetadataTask::metadataReady);
        QVERIFY(hashAndRun(*task));
        QVERIFY(task->wasSuccessful());
        // Both are reported ready, the one that already had its record as well as the one looked
        // up.
        QCOMPARE(ready.count(), 2);
        const auto versions = m_services->modrinth.requests("POST", "/v2/version_files");
        QCOMPARE(versions.size(), 1);
        // The whole array is compared, so the hash of has.jar would show up here if it had been
        // sent.
        QCOMPARE(bodyOf(versions.first()).object().value("hashes").toArray(), QJsonArray{sha512("other bytes")});
        // The record of the other platform was replaced.
        QCOMPARE(other->metadata()->provider, Provider::MODRINTH);
        // One project was left to fetch, so the single-project path is used although the task was
        // built from a list. The number of projects decides, not the constructor.
        QCOMPARE(m_services->modrinth.requests("GET", "/v2/project/OTHER002").size(), 1);
    }

    void anUnreadableVersionsReplyIsAWarning_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::newRow("Modrinth") << Provider::MODRINTH;
        QTest::newRow("CurseForge") << Provider::FLAME;
    }
    void anUnreadableVersionsReplyIsAWarning()
    {
        QFETCH(Provider, provider);
        QVERIFY(addFile({"a.jar", "a bytes", true, "AAAAAAAA", 1, "a"}));
        QVERIFY(addFile({"b.jar", "b bytes", true, "BBBBBBBB", 2, "b"}));
        // The status is 200, so the transfer itself succeeds and the trouble starts when the body
        // is parsed.
        const FakeReply html = FakeReply::text(notJson, 200, "text/html");
        m_services->modrinth.route("POST", "/v2/version_files", html);
        m_services->curseForge.route("POST", "/v1/fingerprints", html);

        // The hashes are given, so the task can run without the hashing step and the versions
        // request is its first.
        auto task = makeTask(Construction::Map, provider);
        QSignalSpy failedSignal(task.get(), &Task::failed);
        QSignalSpy warnings(task.get(), &Task::warningLogged);
        QSignalSpy failed(task.get(), &EnsureMetadataTask::metadataFailed);
        QSignalSpy finished(task.get(), &Task::finished);
        QVERIFY(run(*task));
        QCOMPARE(failedSignal.count(), 0);
        QVERIFY(task->wasSuccessful());
        QCOMPARE(finished.count(), 1);
        // There is one bad reply for two files, hence one warning, while each file is reported as
        // failed further down.
        QCOMPARE(warnings.count(), 1);
        QVERIFY(!task->warnings().isEmpty());
        // The warning carries the JSON parser's own message.
        QCOMPARE(task->warnings().first(), parserError());
        QCOMPARE(failed.count(), 2);
    }

    void abortEndsTheTaskAborted_data()
    {
        QTest::addColumn<Provider>("provider");
        QTest::newRow("Modrinth") << Provider::MODRINTH;
        QTest::newRow("CurseForge") << Provider::FLAME;
    }
    void abortEndsTheTaskAborted()
    {
        QFETCH(Provider, provider);
        QVERIFY(addFile({"a.jar", "a bytes", true, "AAAAAAAA", 1, "a"}));
        // The request has to stay unanswered, so that the task is still waiting when it is
        // aborted.
        const FakeReply silent{.delivery = FakeReply::Delivery::Silent};
        m_services->modrinth.route("POST", "/v2/version_files", silent);
        m_services->curseForge.route("POST", "/v1/fingerprints", silent);

        auto task = makeTask(Construction::Map, provider);
        QSignalSpy finished(task.get(), &Task::finished);
        QSignalSpy aborted(task.get(), &Task::aborted);
        QSignalSpy reports(task.get(), &EnsureMetadataTask::metadataFailed);
        // Started directly, so that the test gets control back while the request is open.
        task->start();
        // Turns the event loop until the request has reached the service, for at most 30 seconds.
        // Aborting sooner would test a task that is not yet waiting for a reply.
        QTRY_COMPARE_WITH_TIMEOUT(serviceOf(provider).requestCount(), 1, 30000);
        QVERIFY(task->abort());
        // Checked with no event loop turn after abort(), so both signals have to come during the
        // call itself.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(task->getState(), Task::State::AbortedByUser);
        // Whatever the aborted step had queued runs now, and must report nothing more.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
        // Aborting is not a lookup failure: the pending resource is not reported as lacking
        // metadata.
        QCOMPARE(reports.count(), 0);
    }

    void abortBeforeTheStartEndsTheStartAborted()
    {
        QVERIFY(addFile({"a.jar", "a bytes", true, "AAAAAAAA", 1, "a"}));
        serveKnownFiles();
        auto task = makeTask(Construction::Map, Provider::MODRINTH);
        // An abort before the start is accepted and remembered until the task is started.
        QVERIFY(task->abort());
        // Connected after abort(), so the one signal counted below must come from the start.
        QSignalSpy aborted(task.get(), &Task::aborted);
        // The result is true for an aborted task, so it does not mean success. That is why other
        // tests also ask wasSuccessful().
        QVERIFY(run(*task));
        QCOMPARE(aborted.count(), 1);
        // The routes were ready to answer, so a count of 0 shows that the task stopped before its
        // first request.
        QCOMPARE(m_services->modrinth.requestCount(), 0);
    }
};

// Makes a QCoreApplication without a GUI, which supplies the event loop that the requests need.
QTEST_GUILESS_MAIN(EnsureMetadataTaskTest)
#include "tst_EnsureMetadataTask.moc"
