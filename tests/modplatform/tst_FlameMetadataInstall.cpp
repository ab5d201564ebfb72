/*
 * Installs a small jar into a mods folder through FlameMetadataInstall while a local fake web
 * service answers the project lookup, then checks both the folder and the metadata index. init()
 * gives each test run its own numbered folder, service, network manager and application, and
 * cleanup() takes them down again. A test sets its route first, builds a model on m_dir, starts
 * the install and then lets the event loop run until the result shows on disk, in the model or in
 * the log.
 */
#include <QDir>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "content/ResourceFolderModel.h"
#include "modplatform/flame/FlameMetadataInstall.h"
#include "core/Config.h"
#include "modindex/Packwiz.h"
#include "net/NetTestSupport.h"
#include "support/FakeWebService.h"
#include "support/TestFiles.h"

// Lets QVariant hold a FakeReply, which addColumn and QFETCH need for the "reply" column. It has
// to be at global scope because it specialises a Qt template.
Q_DECLARE_METATYPE(FakeReply)

namespace {

// An invalid projectId gives a version that belongs to no project. The download URL is on a
// reserved name that never resolves, so the jar can come only from the local source path.
ModPlatform::IndexedVersion curseForgeVersion(const QVariant &projectId)
{
    ModPlatform::IndexedVersion version;
    version.addonId = projectId;
    version.fileId = 4711;
    version.fileName = QStringLiteral("example.jar");
    version.downloadUrl = QStringLiteral("https://example.invalid/example.jar");
    return version;
}

}  // namespace

class FlameMetadataInstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Qt Test runs all functions and data rows on one object, so this keeps counting and no run
    // sees files of an earlier one.
    int m_case = 0;
    QDir m_dir;
    QString m_source;
    std::unique_ptr<FakeWebService> m_service;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<TestApplication> m_app;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // The increment must come before m_source is built: the first run gets 1/mods here and
        // 1/download/example.jar below.
        m_dir = QDir(m_tmp.filePath(QString::number(++m_case) + "/mods"));
        m_source = m_tmp.filePath(QString::number(m_case) + "/download/example.jar");
        QVERIFY(TestFiles::write(m_source, "jar bytes"));
        m_service = std::make_unique<FakeWebService>();
        QVERIFY(m_service->start());
        // The base URL is read after start(), and the variable must be set before
        // reloadOverrides() reads it. The "/v1" here is the prefix of the routes in the tests.
        qputenv("TORVELLAHOLD_CURSE_FORGE_API_URL", (m_service->baseUrl() + "/v1").toUtf8());
        Config::reloadOverrides();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_app = std::make_unique<TestApplication>();
        // The application gets a plain pointer and m_network keeps ownership, so cleanup() drops
        // the application first.
        m_app->networkManager = m_network.get();
    }
    void cleanup()
    {
        m_app.reset();
        m_network.reset();
        qunsetenv("TORVELLAHOLD_CURSE_FORGE_API_URL");
        Config::reloadOverrides();
        m_service.reset();
    }

    void installsWithTheProjectsMetadata()
    {
        const QJsonObject project{{"id", 123}, {"name", "Example Mod"}, {"slug", "example-mod"},
                                  {"summary", "Adds examples"}, {"links", QJsonObject{{"websiteUrl", "https://example.invalid/p"}}}};
        m_service->route("GET", "/v1/mods/123", FakeReply::json(QJsonDocument(QJsonObject{{"data", project}})));
        ResourceFolderModel model(m_dir, nullptr, true, true);
        ModPlatform::IndexedVersion version = curseForgeVersion(123);
        FlameMetadataInstall::installResourceWithFlameMetadata(&model, m_source, version);

        // The install waits for the project reply, so the file is not expected right after the
        // call. The macro runs the event loop while it polls.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir.filePath("example.jar")), 30000);
        QCOMPARE(TestFiles::read(m_dir.filePath("example.jar")), QByteArray("jar bytes"));
        QCOMPARE(m_service->requests("GET", "/v1/mods/123").size(), 1);
        // The record is looked up by the project's slug, not by the jar's name.
        const Packwiz::V1::Mod record = Packwiz::V1::getIndexForMod(model.indexDir(), QString("example-mod"));
        QVERIFY(record.isValid());
        QCOMPARE(record.name, QStringLiteral("Example Mod"));
        QCOMPARE(record.filename, QStringLiteral("example.jar"));
        QCOMPARE(record.mode, QStringLiteral("metadata:curseforge"));

        // The rows end up showing the metadata even though the file arrived before it.
        QTRY_VERIFY_WITH_TIMEOUT(model.find("example.jar") && model.find("example.jar")->metadata(), 30000);
        QCOMPARE(model.find("example.jar")->status(), ResourceStatus::INSTALLED);
        // This name can come only from the metadata, since the jar is plain text and not a
        // readable archive.
        QCOMPARE(model.find("example.jar")->name(), QStringLiteral("Example Mod"));
    }

    void installsWithoutMetadataWhenTheProjectCannotBeRead_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::newRow("server error") << FakeReply::statusOnly(500);
        QTest::newRow("connection dropped") << FakeReply{.delivery = FakeReply::Delivery::Dropped};
        QTest::newRow("not JSON") << FakeReply::text("<html>busy</html>");
        QTest::newRow("no data object") << FakeReply::json(QByteArray(R"({"error":"nope"})"));
        QTest::newRow("project without a slug") << FakeReply::json(QByteArray(R"({"data":{"id":123,"name":"Example"}})"));
        // The slug becomes the record's file name, so this one would lead out of the index folder.
        QTest::newRow("slug that is a path") << FakeReply::json(QByteArray(R"({"data":{"id":123,"name":"x","slug":"../../evil"}})"));
    }

    void installsWithoutMetadataWhenTheProjectCannotBeRead()
    {
        QFETCH(FakeReply, reply);
        m_service->route("GET", "/v1/mods/123", reply);
        ResourceFolderModel model(m_dir, nullptr, true, true);
        ModPlatform::IndexedVersion version = curseForgeVersion(123);
        FlameMetadataInstall::installResourceWithFlameMetadata(&model, m_source, version);

        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_dir.filePath("example.jar")), 30000);
        // A lower bound, so asking again after a failed reply is allowed.
        QVERIFY(m_service->requestCount() >= 1);
        // Listing a folder that does not exist also gives an empty list, so this holds whether or
        // not the index folder was created.
        QCOMPARE(model.indexDir().entryList(QDir::Files), QStringList());
        // The case folder should hold only subfolders, so a file here would be a record written
        // outside the index.
        QCOMPARE(QDir(m_tmp.filePath(QString::number(m_case))).entryList(QDir::Files), QStringList());
    }

    void aVersionWithoutAProjectIsInstalledAsItIs()
    {
        ResourceFolderModel model(m_dir, nullptr, true, true);
        ModPlatform::IndexedVersion version = curseForgeVersion(QVariant());
        // wait() needs a signal emitted after it is called, so the model's update must finish in
        // the event loop and not inside the install call.
        QSignalSpy finished(&model, &ResourceFolderModel::updateFinished);
        FlameMetadataInstall::installResourceWithFlameMetadata(&model, m_source, version);
        // No polling here: without a project there is nothing to look up, and the file is in place
        // when the call returns.
        QVERIFY(QFileInfo::exists(m_dir.filePath("example.jar")));
        QVERIFY(finished.wait(30000));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(m_service->requestCount(), 0);
    }

    void aFileThatCannotBeInstalledGetsNoMetadata()
    {
        m_service->route("GET", "/v1/mods/123",
                         FakeReply::json(QByteArray(R"({"data":{"id":123,"name":"Example","slug":"example-mod"}})")));
        ResourceFolderModel model(m_dir, nullptr, true, true);
        ModPlatform::IndexedVersion version = curseForgeVersion(123);
        const QString missing = m_tmp.filePath(QString::number(m_case) + "/download/missing.jar");
        LogCapture log;
        FlameMetadataInstall::installResourceWithFlameMetadata(&model, missing, version);
        // Nothing new appears on disk in this case, so the log message is the only sign that the
        // attempt has ended.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains("Caught attempt to install non-existing file"), 30000);
        QCOMPARE(m_service->requestCount(), 1);
        QVERIFY(!QFileInfo::exists(model.indexDir().filePath("example-mod.pw.toml")));
        QCOMPARE(m_dir.entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(FlameMetadataInstallTest)
#include "tst_FlameMetadataInstall.moc"
