/*
 * Runs Flame::FileResolvingTask against fake CurseForge and Modrinth services and checks both what
 * it sends and what it makes of the replies. A test routes a reply for each path, starts the task
 * on a manifest of bare ids, and then looks at the recorded requests, the signals and the resolved
 * manifest. The path under test is: file records first, then a Modrinth lookup by SHA-1 for files
 * without a usable address, then the project records that give name, type and folder. Replies must
 * be routed before the task starts, and the services live for one test function or data row only.
 */
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include "core/GlobalSettingKeys.h"
#include "modplatform/flame/FileResolvingTask.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "PlatformFakes.h"

using namespace PlatformFakes;

// Lets FakeReply be a column type in failures_data(). The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(FakeReply)

namespace {

const QString filesPath = QStringLiteral("/v1/mods/files");
const QString projectsPath = QStringLiteral("/v1/mods");
const QString modrinthPath = QStringLiteral("/v2/version_files");

// Both have the 40 hex digits of a SHA-1 but differ from each other, so a request body shows which
// file was asked about.
const QString sha1A = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString sha1B = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");

// A manifest of bare file entries, as the FTB install builds it: project and file ids only.
Flame::Manifest bareManifest(const QList<QPair<int, int>> &projectAndFile)
{
    Flame::Manifest manifest;
    for (const auto &[projectId, fileId] : projectAndFile) {
        Flame::ManifestFile file;
        file.projectId = projectId;
        file.fileId = fileId;
        // The key is the file id and not the project id, so two files of one project can both be
        // listed.
        manifest.files.insert(fileId, file);
    }
    return manifest;
}

// flameProject() leaves the class out, as the "projects: without class" row relies on; the tests
// add it here. The project is taken by value, so the caller's object stays unchanged.
QJsonObject withClass(QJsonObject project, int classId)
{
    project.insert("classId", classId);
    return project;
}

// Both CurseForge replies carry their records in an array under "data"; failures_data() covers
// replies of another shape.
QJsonObject data(const QJsonArray &array)
{
    return QJsonObject{{"data", array}};
}

// insert() replaces the whole "hashes" array, so no SHA-1 is left to look the file up by.
QJsonObject md5Only(QJsonObject file)
{
    file.insert("hashes", QJsonArray{QJsonObject{{"algo", 2}, {"value", "0123456789abcdef0123456789abcdef"}}});
    return file;
}

// toString() gives an empty text for a JSON number, so comparing with {"100"} also proves that the
// id was sent as text. A missing key gives an empty list.
QStringList bodyList(const RecordedRequest &request, const QString &key)
{
    QStringList values;
    for (const QJsonValue &value : bodyOf(request).object().value(key).toArray())
        values.append(value.toString());
    return values;
}

}  // namespace

class FileResolvingTaskTest : public QObject {
    Q_OBJECT

private:
    // Created in init() and destroyed in cleanup(). The two accessors below dereference it
    // unchecked, so they may be used only between those calls.
    std::unique_ptr<Services> m_services;

    FakeWebService &curseForge() { return m_services->curseForge; }
    FakeWebService &modrinth() { return m_services->modrinth; }

private slots:
    // Runs once, before the first test, and makes QStandardPaths return test locations, so the
    // user's own settings and data folders are not used.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test function and each data row, so request counts and routes start from
    // nothing every time.
    void init()
    {
        m_services = std::make_unique<Services>();
        // A failed check in init() makes Qt Test skip the test body, so no task is run against a
        // service that does not listen.
        QVERIFY(m_services->listening());
        // The setting has to be known before modrinthFallback() gives it a value; the other tests
        // leave it at its default.
        m_services->app.settings()->registerSetting(GlobalSettingKeys::FallbackMRBlockedMods);
    }
    // Tasks are local to the test functions and so are gone before the services they talk to are
    // destroyed here.
    void cleanup() { m_services.reset(); }

    void emptyManifestSucceedsAtOnce();
    void resolvesFilesAndProjects();
    void modrinthFallback_data();
    void modrinthFallback();
    void firstEntryOfAProjectTakesIt();
    void unaskedFileRecordGetsAnEntry();
    void failures_data();
    void failures();
    void refusesFileNamesLeavingTheFolder_data();
    void refusesFileNamesLeavingTheFolder();
    void abortDuringTheFileRequest();
};

void FileResolvingTaskTest::emptyManifestSucceedsAtOnce()
{
    Flame::FileResolvingTask task(Flame::Manifest{});
    QSignalSpy progress(&task, &Task::progress);
    QSignalSpy status(&task, &Task::status);
    QSignalSpy succeeded(&task, &Task::succeeded);
    // run() also returns true for a task that failed, as failures() shows, so it proves only that
    // the task came to an end. Success needs its own check.
    QVERIFY(run(task));
    QCOMPARE(succeeded.size(), 1);
    // With no files there is nothing to report, so a listener gets the success signal without any
    // progress or status before it.
    QCOMPARE(progress.size(), 0);
    QCOMPARE(status.size(), 0);
    QCOMPARE(curseForge().requestCount(), 0);
    QCOMPARE(modrinth().requestCount(), 0);
}

// Files with addresses: one request for the files, one for the projects, nothing to Modrinth.
void FileResolvingTaskTest::resolvesFilesAndProjects()
{
    curseForge().route("POST", filesPath,
                       FakeReply::json(QJsonDocument(data(
                           {flameFile(10, 100, "mod.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/mod.jar"),
                            flameFile(20, 200, "world.zip", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1B, "https://edge.example.invalid/world.zip"),
                            flameFile(30, 300, "look.zip", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1B, "https://edge.example.invalid/look.zip")}))));
    // The projects come back as 30, 10, 20, an order that fits neither the manifest nor the file
    // ids. The names below are right only if records are matched by project id.
    curseForge().route("POST", projectsPath,
                       FakeReply::json(QJsonDocument(data({withClass(flameProject(30, "Looks", "looks"), 12),
                                                           withClass(flameProject(10, "A Mod", "a-mod"), 6),
                                                           withClass(flameProject(20, "A World", "a-world"), 17)}))));

    // The entries are given out of order too, so the sorted ids in the requests must come from the
    // task.
    const Flame::Manifest manifest = bareManifest({{20, 200}, {10, 100}, {30, 300}});
    Flame::FileResolvingTask task(manifest);
    QSignalSpy progress(&task, &Task::progress);
    QSignalSpy succeeded(&task, &Task::succeeded);
    QVERIFY(run(task));
    QCOMPARE(succeeded.size(), 1);

    // Progress is reported as 0, 1 and 2 out of 3. There is no closing 3 of 3; the end is told by
    // the success signal.
    QCOMPARE(progress.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(progress[i][0].toLongLong(), qint64(i));
        QCOMPARE(progress[i][1].toLongLong(), qint64(3));
    }

    // The requests as the CurseForge client builds them, ids as texts in file id order.
    QCOMPARE(curseForge().requestCount(), 2);
    const auto files = curseForge().requests("POST", filesPath);
    QCOMPARE(files.size(), 1);
    QCOMPARE(bodyList(files[0], "fileIds"), (QStringList{"100", "200", "300"}));
    QCOMPARE(files[0].header("x-api-key"), flameKey);
    QCOMPARE(files[0].header("Content-Type"), QByteArray("application/json"));
    const auto projects = curseForge().requests("POST", projectsPath);
    QCOMPARE(projects.size(), 1);
    // The project ids follow the order of their files: 100, 200, 300 belong to 10, 20, 30.
    QCOMPARE(bodyList(projects[0], "modIds"), (QStringList{"10", "20", "30"}));
    QCOMPARE(projects[0].header("x-api-key"), flameKey);
    // Each of the files has an address, so there is nothing to look up elsewhere.
    QCOMPARE(modrinth().requestCount(), 0);

    const Flame::Manifest &resolved = task.resolvedManifest();
    QCOMPARE(resolved.files.size(), 3);
    const Flame::ManifestFile mod = resolved.files.value(100);
    QCOMPARE(mod.version.fileName, "mod.jar");
    QCOMPARE(mod.version.downloadUrl, "https://edge.example.invalid/mod.jar");
    QCOMPARE(mod.version.hash, sha1A);
    QCOMPARE(mod.pack.name, "A Mod");
    // The type and the folder follow from the project's class: 6 gives a mod in "mods", and 17 a
    // world in "saves".
    QCOMPARE(mod.resourceType, ModPlatform::ResourceType::MOD);
    QCOMPARE(mod.targetFolder, "mods");
    const Flame::ManifestFile world = resolved.files.value(200);
    QCOMPARE(world.pack.slug, "a-world");
    QCOMPARE(world.resourceType, ModPlatform::ResourceType::WORLD_SAVE);
    QCOMPARE(world.targetFolder, "saves");
    const Flame::ManifestFile looks = resolved.files.value(300);
    QCOMPARE(looks.pack.name, "Looks");
    // Class 12 is not mapped to a type: the entry becomes UNKNOWN, still gets its project's name,
    // and has "mods" as its folder.
    QCOMPARE(looks.resourceType, ModPlatform::ResourceType::UNKNOWN);
    QCOMPARE(looks.targetFolder, "mods");

    // The caller's record stays as it was.
    QVERIFY(manifest.files.value(100).version.fileName.isEmpty());
}

void FileResolvingTaskTest::modrinthFallback_data()
{
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<QJsonObject>("blockedFile");
    QTest::addColumn<int>("modrinthStatus");
    QTest::addColumn<bool>("modrinthKnowsIt");
    QTest::addColumn<QStringList>("sentHashes");
    QTest::addColumn<QString>("url");

    // The empty last argument leaves the file without an address, which is what makes it blocked.
    const QJsonObject blocked = flameFile(20, 200, "blocked.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1B, {});
    const QString mirror = "https://cdn.modrinth.example.invalid/data/blocked.jar";
    QTest::newRow("known to Modrinth") << true << blocked << 200 << true << QStringList{sha1B} << mirror;
    // The setting decides whether the answer is used and not whether the question is sent: the
    // hash goes out, yet the address stays empty.
    QTest::newRow("setting off: asked, answer ignored") << false << blocked << 200 << true << QStringList{sha1B} << QString();
    QTest::newRow("unknown to Modrinth") << true << blocked << 200 << false << QStringList{sha1B} << QString();
    // A failed lookup is no failure of the task; the file just stays without an address.
    QTest::newRow("Modrinth fails") << true << blocked << 500 << true << QStringList{sha1B} << QString();
    QTest::newRow("MD5 only: not asked") << true << md5Only(blocked) << 200 << true << QStringList{} << QString();
    QJsonObject notAUrl = blocked;
    // The bracket opens an IPv6 host that is not closed, so the text is no valid URL although it
    // is not empty.
    notAUrl.insert("downloadUrl", "http://[broken");
    // An address that cannot be parsed counts as none and is replaced by the mirror. With the
    // setting off, in the next row, the broken text is kept as it came.
    QTest::newRow("address that is no URL") << true << notAUrl << 200 << true << QStringList{sha1B} << mirror;
    QTest::newRow("setting off, address that is no URL") << false << notAUrl << 200 << true << QStringList{sha1B} << "http://[broken";
}

// The blocked file is asked for by SHA-1; the other file, which has an address, never is.
void FileResolvingTaskTest::modrinthFallback()
{
    QFETCH(bool, fallback);
    QFETCH(QJsonObject, blockedFile);
    QFETCH(int, modrinthStatus);
    QFETCH(bool, modrinthKnowsIt);
    QFETCH(QStringList, sentHashes);
    QFETCH(QString, url);

    // Set before the task runs, on the same settings object where init() registered it.
    m_services->app.settings()->set("FallbackMRBlockedMods", fallback);
    curseForge().route("POST", filesPath,
                       FakeReply::json(QJsonDocument(data(
                           {flameFile(10, 100, "free.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/free.jar"),
                            blockedFile}))));
    curseForge().route("POST", projectsPath,
                       FakeReply::json(QJsonDocument(data({withClass(flameProject(10, "Free", "free"), 6),
                                                           withClass(flameProject(20, "Blocked", "blocked"), 6)}))));
    // Modrinth's answer is an object keyed by the hash asked for. Left empty, it is a valid reply
    // with status 200 that knows no such file.
    QJsonObject known;
    // The name and the hash "ffff" differ from those CurseForge gives, so the checks at the end
    // can tell if more than the address was taken over.
    if (modrinthKnowsIt)
        known.insert(sha1B, modrinthVersion("MrProj", "MrVer", "1.0",
                                            {{"blocked-on-modrinth.jar", "https://cdn.modrinth.example.invalid/data/blocked.jar", "ffff"}},
                                            {"forge"}, {"1.20.1"}));
    // For a status other than 200 the reply has no body, so the row "Modrinth fails" does not
    // deliver the known version.
    modrinth().route("POST", modrinthPath,
                     modrinthStatus == 200 ? FakeReply::json(QJsonDocument(known)) : FakeReply::statusOnly(modrinthStatus));

    Flame::FileResolvingTask task(bareManifest({{10, 100}, {20, 200}}));
    QSignalSpy succeeded(&task, &Task::succeeded);
    QVERIFY(run(task));
    QCOMPARE(succeeded.size(), 1);

    const auto asked = modrinth().requests("POST", modrinthPath);
    if (sentHashes.isEmpty()) {
        QCOMPARE(asked.size(), 0);
    } else {
        // The number of lookups is left open. The first must carry the blocked file's hash alone;
        // sha1A in the list would mean that the free file was asked about as well.
        QVERIFY(!asked.isEmpty());
        QCOMPARE(bodyList(asked[0], "hashes"), sentHashes);
        QCOMPARE(bodyOf(asked[0]).object().value("algorithm").toString(), "sha1");
    }
    // The projects are asked for in every case, the failed lookup included.
    QCOMPARE(curseForge().requests("POST", projectsPath).size(), 1);

    const Flame::Manifest &resolved = task.resolvedManifest();
    const Flame::ManifestFile file = resolved.files.value(200);
    QCOMPARE(file.version.downloadUrl, url);
    // Only the address comes from Modrinth.
    QCOMPARE(file.version.fileName, "blocked.jar");
    // The expected hash is read from the row's own file, so it is the MD5 in the "MD5 only" row
    // and the CurseForge SHA-1 in the others.
    QCOMPARE(file.version.hash, QString(blockedFile.value("hashes")[0]["value"].toString()));
    QCOMPARE(file.pack.name, "Blocked");
    // The file that had an address keeps it in every row, whatever Modrinth answers.
    QCOMPARE(resolved.files.value(100).version.downloadUrl, "https://edge.example.invalid/free.jar");
}

// Two files of one project: the id goes out twice, and only the lower file id gets the project.
void FileResolvingTaskTest::firstEntryOfAProjectTakesIt()
{
    // File 900 stands first both here and in the manifest. That 100 still gets the project shows
    // that the order of file ids decides, not the order of listing.
    curseForge().route("POST", filesPath,
                       FakeReply::json(QJsonDocument(data(
                           {flameFile(10, 900, "late.zip", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/late.zip"),
                            flameFile(10, 100, "early.zip", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1B, "https://edge.example.invalid/early.zip")}))));
    curseForge().route("POST", projectsPath, FakeReply::json(QJsonDocument(data({withClass(flameProject(10, "Worlds", "worlds"), 17)}))));

    Flame::FileResolvingTask task(bareManifest({{10, 900}, {10, 100}}));
    QVERIFY(run(task));
    QVERIFY(task.wasSuccessful());

    // value(0) gives an empty request if none was made, so the comparison fails cleanly instead of
    // reading past the end of the list.
    QCOMPARE(bodyList(curseForge().requests("POST", projectsPath).value(0), "modIds"), (QStringList{"10", "10"}));
    const Flame::Manifest &resolved = task.resolvedManifest();
    QCOMPARE(resolved.files.value(100).pack.name, "Worlds");
    QCOMPARE(resolved.files.value(100).targetFolder, "saves");
    QCOMPARE(resolved.files.value(100).resourceType, ModPlatform::ResourceType::WORLD_SAVE);
    // The second file is resolved without project data: it has no name and keeps the starting
    // values, type MOD and folder "mods", although its project is a world.
    QVERIFY(resolved.files.value(900).pack.name.isEmpty());
    QCOMPARE(resolved.files.value(900).targetFolder, "mods");
    QCOMPARE(resolved.files.value(900).resourceType, ModPlatform::ResourceType::MOD);
}

// A record for a file the manifest did not list becomes an entry of project 0, which is then
// asked for with the others.
void FileResolvingTaskTest::unaskedFileRecordGetsAnEntry()
{
    // The second record, file 555 of project 77, answers no id that was sent.
    curseForge().route("POST", filesPath,
                       FakeReply::json(QJsonDocument(data(
                           {flameFile(10, 100, "a.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/a.jar"),
                            flameFile(77, 555, "extra.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1B, "https://edge.example.invalid/extra.jar")}))));
    curseForge().route("POST", projectsPath, FakeReply::json(QJsonDocument(data({withClass(flameProject(10, "A", "a"), 6)}))));

    Flame::FileResolvingTask task(bareManifest({{10, 100}}));
    QVERIFY(run(task));
    QVERIFY(task.wasSuccessful());

    // The new entry sorts behind file 100, so its project id 0 comes second. The 77 from the
    // record is not used.
    QCOMPARE(bodyList(curseForge().requests("POST", projectsPath).value(0), "modIds"), (QStringList{"10", "0"}));
    const Flame::ManifestFile extra = task.resolvedManifest().files.value(555);
    // The entry is stored under key 555, but its own two ids stay 0; code that walks the files
    // must not expect the key and fileId to agree here.
    QCOMPARE(extra.projectId, 0);
    QCOMPARE(extra.fileId, 0);
    QVERIFY(extra.required);
    QCOMPARE(extra.version.fileName, "extra.jar");
}

// The reason column has three forms: empty for success, "<request>" for a failure whose text is
// not fixed, and otherwise the exact text. projectsAsked tells whether the task got as far as the
// second request.
void FileResolvingTaskTest::failures_data()
{
    QTest::addColumn<FakeReply>("filesReply");
    QTest::addColumn<FakeReply>("projectsReply");
    QTest::addColumn<QString>("reason");  // empty: the task succeeds
    QTest::addColumn<bool>("projectsAsked");
    QTest::addColumn<QString>("projectName");

    const QJsonObject file = flameFile(10, 100, "a.jar", "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/a.jar");
    const FakeReply goodFiles = FakeReply::json(QJsonDocument(data({file})));
    const FakeReply goodProjects = FakeReply::json(QJsonDocument(data({withClass(flameProject(10, "A", "a"), 6)})));
    const QString invalid = "Invalid data returned from the API.";

    // The status is 200, so the request itself succeeds and the failure comes from reading the
    // body.
    QTest::newRow("files: an HTML page") << FakeReply::text(notJson, 200, "text/html") << goodProjects << invalid << false << QString();
    // The one-id reply is an array too; a lone object in "data" is not a file list.
    QTest::newRow("files: data an object") << FakeReply::json(QJsonDocument(QJsonObject{{"data", file}})) << goodProjects << invalid
                                           << false << QString();
    QTest::newRow("files: no data") << FakeReply::json(QJsonDocument(QJsonObject{{"files", QJsonArray{file}}})) << goodProjects
                                    << invalid << false << QString();
    QTest::newRow("files: a top-level array") << FakeReply::json(QJsonDocument(QJsonArray{file})) << goodProjects << invalid << false
                                              << QString();
    QTest::newRow("files: element not an object") << FakeReply::json(QJsonDocument(data({5}))) << goodProjects << invalid << false
                                                  << QString();
    // Removed from a copy, since the rows above and the good reply use the complete file.
    QJsonObject nameless = file;
    nameless.remove("fileName");
    QTest::newRow("files: record without a name") << FakeReply::json(QJsonDocument(data({nameless}))) << goodProjects << invalid
                                                  << false << QString();
    // An HTTP error is reported with the request's own text and not with the "Invalid data"
    // message of the rows above.
    QTest::newRow("files: HTTP 404") << FakeReply::statusOnly(404) << goodProjects << "<request>" << false << QString();
    // Unlike a bad file reply, a project reply that is not JSON is reported with the text of the
    // JSON parser.
    QTest::newRow("projects: an HTML page") << goodFiles << FakeReply::text(notJson, 200, "text/html") << parserError() << true
                                            << QString();
    QTest::newRow("projects: HTTP 404") << goodFiles << FakeReply::statusOnly(404) << "<request>" << true << QString();
    // A structural error ends the walk but not the task.
    QTest::newRow("projects: without class") << goodFiles << FakeReply::json(QJsonDocument(data({flameProject(10, "A", "a")})))
                                             << QString() << true << "A";
    QTest::newRow("projects: data not an array") << goodFiles << FakeReply::json(QJsonDocument(QJsonObject{{"data", 1}}))
                                                 << QString() << true << QString();
    // A project that belongs to no entry is passed over: the task succeeds and file 100 has no
    // name.
    QTest::newRow("projects: none of ours") << goodFiles
                                            << FakeReply::json(QJsonDocument(data({withClass(flameProject(99, "B", "b"), 6)})))
                                            << QString() << true << QString();
}

void FileResolvingTaskTest::failures()
{
    QFETCH(FakeReply, filesReply);
    QFETCH(FakeReply, projectsReply);
    QFETCH(QString, reason);
    QFETCH(bool, projectsAsked);
    QFETCH(QString, projectName);

    // Both replies are routed even when the second should not be fetched, so a missing project
    // request is the task's decision and not the effect of a missing route.
    curseForge().route("POST", filesPath, filesReply);
    curseForge().route("POST", projectsPath, projectsReply);
    Flame::FileResolvingTask task(bareManifest({{10, 100}}));
    QSignalSpy failed(&task, &Task::failed);
    QSignalSpy steps(&task, &Task::stepProgress);
    QVERIFY(run(task));

    // Checked for failing and succeeding rows alike, hence before the branch on the reason.
    QCOMPARE(!curseForge().requests("POST", projectsPath).isEmpty(), projectsAsked);
    if (reason.isEmpty()) {
        QVERIFY(task.wasSuccessful());
        QCOMPARE(task.resolvedManifest().files.value(100).pack.name, projectName);
        // The checks below are about the failure signal, which a successful row does not send.
        return;
    }
    // The failure must be announced exactly once; only then is failed[0] read.
    QCOMPARE(failed.size(), 1);
    if (reason == "<request>")
        QVERIFY(!failed[0][0].toString().isEmpty());
    else
        QCOMPARE(failed[0][0].toString(), reason);
    // The request that failed at the HTTP level ends its step as failed.
    if (reason == "<request>") {
        // last() needs a non-empty list, so this check must come first.
        QVERIFY(!steps.isEmpty());
        QCOMPARE(steps.last()[0].value<TaskStepProgress>().state, TaskStepState::Failed);
    }
}

// Rows marked true must stop the task. The two near misses guard the other side: a rule that
// refused every name containing dots or odd characters would fail them.
void FileResolvingTaskTest::refusesFileNamesLeavingTheFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("refused");

    QTest::newRow("parent folder") << "../escape.jar" << true;
    QTest::newRow("deep parent") << "../../../../home/user/.bashrc" << true;
    QTest::newRow("sub-folder") << "sub/inner.jar" << true;
    QTest::newRow("absolute") << "/etc/cron.d/job" << true;
    // "." and ".." contain no separator, so a search for slashes alone would let them through.
    QTest::newRow("dot-dot alone") << ".." << true;
    QTest::newRow("dot alone") << "." << true;
    // The backslash counts as a separator on every platform on which the test runs.
    QTest::newRow("backslash") << "..\\escape.jar" << true;
    QTest::newRow("empty") << "" << true;
    // Two dots mean the parent folder only when they are the whole path segment; inside a longer
    // name they are ordinary characters.
    QTest::newRow("near miss: dots in the name") << "..escape..jar" << false;
    QTest::newRow("near miss: cleaned characters") << "what?.jar" << false;
}

// The name is where the file is saved, below its target folder: anything but a plain name is
// refused before any further request.
void FileResolvingTaskTest::refusesFileNamesLeavingTheFolder()
{
    QFETCH(QString, fileName);
    QFETCH(bool, refused);

    curseForge().route("POST", filesPath,
                       FakeReply::json(QJsonDocument(data(
                           {flameFile(10, 100, fileName, "2024-01-01T00:00:00Z", {"1.20.1"}, sha1A, "https://edge.example.invalid/x.jar")}))));
    // Routed for the refused rows too, so that the empty request list at the end is the task's
    // doing.
    curseForge().route("POST", projectsPath, FakeReply::json(QJsonDocument(data({withClass(flameProject(10, "A", "a"), 6)}))));

    Flame::FileResolvingTask task(bareManifest({{10, 100}}));
    QSignalSpy failed(&task, &Task::failed);
    QVERIFY(run(task));

    if (!refused) {
        QVERIFY(task.wasSuccessful());
        // The name may have been altered on the way, so only the absence of a slash is required
        // and not the exact text.
        QVERIFY(!task.resolvedManifest().files.value(100).version.fileName.contains('/'));
        return;
    }
    QCOMPARE(failed.size(), 1);
    // Just the fixed part of the message is compared; if it is missing, the actual text is printed
    // with the failure.
    QVERIFY2(failed[0][0].toString().contains("This is a security risk and isn't allowed."), qPrintable(failed[0][0].toString()));
    QVERIFY(curseForge().requests("POST", projectsPath).isEmpty());
}

void FileResolvingTaskTest::abortDuringTheFileRequest()
{
    // The service takes the request but does not answer, which keeps the task waiting in its first
    // step.
    FakeReply silent;
    silent.delivery = FakeReply::Delivery::Silent;
    curseForge().route("POST", filesPath, silent);

    Flame::FileResolvingTask task(bareManifest({{10, 100}}));
    QSignalSpy aborted(&task, &Task::aborted);
    // start() is used in place of run() because the test has to act while the task is still going.
    task.start();
    // Waits up to 30 seconds, handling events, until the request has reached the service; without
    // this the abort could come before anything was sent.
    QTRY_COMPARE_WITH_TIMEOUT(curseForge().requestCount(), 1, 30000);
    QVERIFY(task.abort());
    // No events are handled between abort() and this check, so the signal must be sent before
    // abort() returns.
    QCOMPARE(aborted.size(), 1);
    QVERIFY(!task.isRunning());
    // Nothing follows the abort: no project request, even once the events are handled.
    QCoreApplication::processEvents();
    QVERIFY(curseForge().requests("POST", projectsPath).isEmpty());
}

QTEST_GUILESS_MAIN(FileResolvingTaskTest)
#include "tst_FileResolvingTask.moc"
