/*
 * Runs FlameCheckUpdate against a fake CurseForge service and checks which installed resources
 * come back as updates, which as failures and which among the dependencies. A test puts records
 * into a fresh InstalledResources through add, sets the service's replies with serveFiles or its
 * own routes, and then runs the task to its end. Afterwards it reads the task's lists, the
 * checkFailed signals caught by a QSignalSpy and the requests the service recorded. Replies must
 * be routed before the task runs. The spy must also be attached before then, because it records
 * only signals emitted after it is created.
 */
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "PlatformFakes.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "modplatform/flame/FlameCheckUpdate.h"
#include "support/TestFiles.h"

using namespace PlatformFakes;
using Provider = ModPlatform::ResourceProvider;

// Without this declaration ResourceStatus could not travel in a QVariant, which the "status"
// column and its QFETCH rely on.
Q_DECLARE_METATYPE(ResourceStatus)

namespace {

const QString website = QStringLiteral("https://www.curseforge.com/minecraft/mc-mods/example");

struct Failure {
    Resource *resource;
    QString reason;
    QString url;
};

// Turns the raw signal arguments into named fields. They are read by position, so resource, reason
// and url must stay in the order in which checkFailed emits them.
QList<Failure> failuresOf(const QSignalSpy &spy)
{
    QList<Failure> result;
    for (const auto &args : spy)
        result.append({args.at(0).value<Resource *>(), args.at(1).toString(), args.at(2).toString()});
    return result;
}

}  // namespace

class FlameCheckUpdateTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Raised before use in init, which QTest calls for each data row too. The folders are
    // therefore "1/mods", "2/mods" and so on below one temporary directory, and files left by one
    // row are not seen by the next.
    int m_case = 0;
    std::unique_ptr<Services> m_services;
    // Declared after the services and so destroyed before them, the same order that cleanup uses
    // explicitly.
    std::unique_ptr<InstalledResources> m_installed;
    QList<Version> m_gameVersions{Version("1.20.1")};

    // Gives a Mod unless told otherwise. Passing Resource makes an entry that is no mod, for which
    // the task words its failure differently.
    template <typename T = Mod>
    Resource *add(const Packwiz::V1::Mod &record, ResourceStatus status = ResourceStatus::INSTALLED)
    {
        return m_installed->add<T>(record, record.slug.toUtf8(), status);
    }
    QList<Resource *> &resources() { return m_installed->list; }
    ModFolderModel *model() { return &m_installed->model; }

    // The project's newest file: `downloadUrl` empty for a file CurseForge keeps to itself.
    void serveFiles(int projectId, int fileId, const QString &sha1, const QString &downloadUrl = "https://edge.example/f.jar")
    {
        // The older file comes first in the reply, with the lower id and the earlier date. For
        // fileId 456 that is 455 from 2023 ahead of 456 from 2024, so code that simply took the
        // first entry would fail the checks on 456.
        const QJsonObject older = flameFile(projectId, fileId - 1, "old.jar", "2023-01-01T00:00:00Z", {"1.20.1", "Fabric"},
                                            "old", "https://edge.example/old.jar");
        // Unlike the older file, this one carries the trailing {77}. The update test expects one
        // dependency on the version it finds, which also tells the two files apart.
        const QJsonObject newest = flameFile(projectId, fileId, QStringLiteral("example-%1.jar").arg(fileId),
                                             "2024-02-01T00:00:00Z", {"1.20.1", "Fabric"}, sha1, downloadUrl, {77});
        m_services->curseForge.route("GET", QStringLiteral("/v1/mods/%1/files").arg(projectId),
                                     FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{older, newest}}})));
        // A changelog is routed for the newest file alone, since that is the one an update would
        // describe.
        m_services->curseForge.route("GET", QStringLiteral("/v1/mods/%1/files/%2/changelog").arg(projectId).arg(fileId),
                                     FakeReply::json(QJsonDocument(QJsonObject{{"data", "Fixed things"}})));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Fresh services start with no recorded requests, which the exact request counts in the tests
    // depend on.
    void init()
    {
        m_services = std::make_unique<Services>();
        QVERIFY(m_services->listening());
        m_installed = std::make_unique<InstalledResources>(m_tmp.filePath(QString::number(++m_case) + "/mods"));
    }
    void cleanup()
    {
        m_installed.reset();
        m_services.reset();
    }

    // The installed hash is "installed" in each row, so "newer" stands for a changed file. The
    // last two rows show that a missing file counts as an update even when the hash is equal. The
    // old version is the record's number if it has one. Otherwise it is "Not installed" for a
    // missing file and "Unknown" for a present one.
    void anUpdateWhenTheHashDiffersOrTheFileIsMissing_data()
    {
        QTest::addColumn<QString>("newestHash");
        QTest::addColumn<ResourceStatus>("status");
        QTest::addColumn<QString>("versionNumber");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("oldVersion");
        QTest::newRow("same file") << "installed" << ResourceStatus::INSTALLED << "1.0" << false << "";
        QTest::newRow("newer file") << "newer" << ResourceStatus::INSTALLED << "1.0" << true << "1.0";
        QTest::newRow("newer file, no version number") << "newer" << ResourceStatus::INSTALLED << "" << true << "Unknown";
        QTest::newRow("same file, missing") << "installed" << ResourceStatus::NOT_INSTALLED << "" << true << "Not installed";
        QTest::newRow("same file, missing, numbered") << "installed" << ResourceStatus::NOT_INSTALLED << "1.0" << true << "1.0";
    }
    void anUpdateWhenTheHashDiffersOrTheFileIsMissing()
    {
        QFETCH(QString, newestHash);
        QFETCH(ResourceStatus, status);
        QFETCH(QString, versionNumber);
        QFETCH(bool, update);
        QFETCH(QString, oldVersion);
        // The record names file 455 while the service offers 456 in each row. The "same file" row
        // still expects no update, so the hash decides here and not the file id.
        Resource *resource =
            add(installedRecord(Provider::FLAME, "example", 123, 455, "sha1", "installed", ModPlatform::Fabric, versionNumber), status);
        serveFiles(123, 456, newestHash);

        FlameCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(failures.count(), 0);

        // One request covers the project, narrowed to the game version on the server's side and
        // with a page size large enough to avoid paging in these tests.
        const auto files = m_services->curseForge.requests("GET", "/v1/mods/123/files");
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().query.toString(), QStringLiteral("pageSize=10000&gameVersion=1.20.1"));
        QCOMPARE(files.first().header("x-api-key"), flameKey);

        // Filled in each row, with or without an update: the newest version is handed on for
        // dependency resolution even when the installed file is current.
        QCOMPARE(check.getDependencies().size(), 1);
        QCOMPARE(check.getDependencies().first()->version.fileId, QVariant(456));
        QCOMPARE(check.getDependencies().first()->version.dependencies.size(), 1);
        QCOMPARE(check.getDependencies().first()->pack->addonId.toString(), QStringLiteral("123"));
        QCOMPARE(check.getUpdates().size(), update ? 1 : 0);
        if (!update) {
            // The changelog costs a request of its own, so it must not be fetched when there is
            // nothing to update.
            QCOMPARE(m_services->curseForge.requests("GET", "/v1/mods/123/files/456/changelog").size(), 0);
            return;
        }
        const CheckUpdateTask::Update found = check.getUpdates().first();
        QCOMPARE(found.name, resource->name());
        QCOMPARE(found.old_hash, QStringLiteral("installed"));
        QCOMPARE(found.old_version, oldVersion);
        QCOMPARE(found.new_version, QStringLiteral("example-456.jar"));
        QCOMPARE(found.changelog, QStringLiteral("Fixed things"));
        QCOMPARE(found.provider, Provider::FLAME);
        QVERIFY(found.enabled);
        QVERIFY(found.download);
        // The download is prepared but not started. Whoever takes the update has to start it.
        QCOMPARE(found.download->getState(), Task::State::Inactive);
        QCOMPARE(found.download->getFilename(), QStringLiteral("example-456.jar"));
    }

    // The link is the project's page followed by "/download/" and the file id. A page address with
    // the script or file scheme, or an empty one, gives an empty link, so nothing but a web page
    // is offered to the user.
    void aBlockedFileLinksToItsPage_data()
    {
        QTest::addColumn<int>("blocked");
        QTest::addColumn<QString>("websiteUrl");
        QTest::addColumn<QString>("recoverUrl");
        QTest::newRow("one") << 1 << website << website + "/download/456";
        QTest::newRow("two") << 2 << website << website + "/download/456";
        QTest::newRow("script link") << 1 << "javascript:alert(1)" << "";
        QTest::newRow("file link") << 1 << "file:///etc/passwd" << "";
        QTest::newRow("no link") << 1 << "" << "";
    }
    void aBlockedFileLinksToItsPage()
    {
        QFETCH(int, blocked);
        QFETCH(QString, websiteUrl);
        QFETCH(QString, recoverUrl);
        QList<Resource *> expected;
        // Projects count up from 123, so two blocked files are 123 and 124. The null download
        // address passed to serveFiles is what marks a file as blocked.
        for (int i = 0; i < blocked; ++i) {
            const int project = 123 + i;
            expected.append(add(installedRecord(Provider::FLAME, QStringLiteral("example%1").arg(i), project, 455, "sha1",
                                                "installed", ModPlatform::Fabric)));
            serveFiles(project, 456, "newer", QString());
        }
        // The newest file has no address but is the installed one: compared like any other.
        add(installedRecord(Provider::FLAME, "kept", 200, 456, "sha1", "newer", ModPlatform::Fabric));
        serveFiles(200, 456, "newer", QString());

        // The reply is built from the ids in the request, so it fits whichever ids are asked for
        // and in whatever order. They are read as strings: an id sent as a JSON number would turn
        // into an empty string here.
        const auto projectsReply = [websiteUrl](const RecordedRequest &request) {
            QJsonArray projects;
            for (const QJsonValue &id : bodyOf(request).object().value("modIds").toArray())
                projects.append(flameProject(id.toString().toInt(), "P" + id.toString(), "p" + id.toString(), websiteUrl));
            return FakeReply::json(QJsonDocument(QJsonObject{{"data", projects}}));
        };
        m_services->curseForge.route("POST", "/v1/mods", projectsReply);
        m_services->curseForge.route("GET", "/v1/mods/123",
                                     FakeReply::json(QJsonDocument(QJsonObject{{"data", flameProject(123, "P", "p", websiteUrl)}})));

        FlameCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(check.getUpdates().size(), 0);
        // The count stays 1 when two files are blocked, so blocked files add no dependency entry
        // and the kept one does.
        QCOMPARE(check.getDependencies().size(), 1);

        QList<Resource *> reported;
        for (const Failure &failure : failuresOf(failures)) {
            reported.append(failure.resource);
            QCOMPARE(failure.reason, QStringLiteral("Resource has a new update available, but is not downloadable using CurseForge."));
            QCOMPARE(failure.url, recoverUrl);
        }
        // The order of the reports is not part of what is tested. Sorting both lists by pointer
        // makes them comparable and still reveals a resource that is missing or reported twice.
        std::sort(reported.begin(), reported.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(reported, expected);
        // A single blocked project is looked up with a plain GET, several with one POST that
        // carries their ids. Each branch checks the lookup it expects, and the single case also
        // that the other was not used.
        if (blocked == 1) {
            QCOMPARE(m_services->curseForge.requests("GET", "/v1/mods/123").size(), 1);
            QCOMPARE(m_services->curseForge.requests("POST", "/v1/mods").size(), 0);
        } else {
            const auto lookups = m_services->curseForge.requests("POST", "/v1/mods");
            QCOMPARE(lookups.size(), 1);
            QStringList ids;
            for (const QJsonValue &id : bodyOf(lookups.first()).object().value("modIds").toArray())
                ids.append(id.toString());
            ids.sort();
            QCOMPARE(ids, (QStringList{"123", "124"}));
        }
    }

    void withoutAFittingFileTheResourceIsReported()
    {
        Resource *mod = add(installedRecord(Provider::FLAME, "mod", 300, 1, "sha1", "x", ModPlatform::Fabric));
        Resource *pack = add<Resource>(installedRecord(Provider::FLAME, "pack", 301, 1, "sha1", "x", {}));
        // The one file offered fits the game version but is for Forge, while the task is asked for
        // Fabric.
        for (int project : {300, 301}) {
            const QJsonObject forgeOnly = flameFile(project, 2, "f.jar", "2024-01-01T00:00:00Z", {"1.20.1", "Forge"}, "y",
                                                    "https://edge.example/f.jar");
            m_services->curseForge.route("GET", QStringLiteral("/v1/mods/%1/files").arg(project),
                                         FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{forgeOnly}}})));
        }
        FlameCheckUpdate check(resources(), m_gameVersions, {ModPlatform::Fabric}, model());
        QSignalSpy failures(&check, &CheckUpdateTask::checkFailed);
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QHash<Resource *, QString> reasons;
        for (const Failure &failure : failuresOf(failures))
            reasons.insert(failure.resource, failure.reason);
        // The hash is keyed by resource, so a size of 2 means that both the mod and the pack were
        // reported. Their texts differ: the mod's mentions the loader, the pack's the game version
        // alone.
        QCOMPARE(reasons.size(), 2);
        QVERIFY(reasons.value(mod).endsWith("for the current game version / mod loader."));
        QVERIFY(reasons.value(pack).endsWith("It's probably unavailable for the current game version."));
        QVERIFY(check.getDependencies().isEmpty());
    }

    void anEmptyListEndsAtOnce()
    {
        // The task must finish by itself here. With no resource to ask about, no reply would
        // arrive to end it.
        FlameCheckUpdate check(resources(), m_gameVersions, {}, model());
        QVERIFY(run(check));
        QVERIFY(check.wasSuccessful());
        QCOMPARE(m_services->curseForge.requestCount(), 0);
    }
};

QTEST_GUILESS_MAIN(FlameCheckUpdateTest)
#include "tst_FlameCheckUpdate.moc"
