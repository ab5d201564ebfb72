/*
 * Runs a folder scan task on small folders made in a temporary directory and checks which
 * resources come back, with what status and metadata, and which files the scan renames or deletes.
 * Before a test or data row runs, init() makes a new numbered folder with an empty .index in it;
 * the test fills both, then calls scan(), which starts a task and hands back its resources and
 * success. The last test builds its task by hand because it has to abort it before the start. No
 * event loop runs between start and result, so the tests rely on the task having ended when
 * start() returns.
 */
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ContentFixture.h"
#include "content/ResourceFolderLoadTask.h"
#include "support/TestFiles.h"

using namespace content_fixture;

namespace {

// Outlives the task: scan() copies the map out before its local task is destroyed.
struct Scan {
    QMap<QString, Resource::Ptr> resources;
    bool succeeded = false;
};

// Success means that the signal came exactly once by the time start() returned; a second emission
// would read as a failure too.
Scan scan(const QDir &folder, bool indexed, bool cleanOrphans)
{
    QDir dir(folder);
    // Set on a copy, as the caller's folder is const. Directories pass as well as files, because a
    // resource may be a folder.
    dir.setFilter(QDir::Readable | QDir::NoDotAndDotDot | QDir::Files | QDir::Dirs);
    ResourceFolderLoadTask task(dir, QDir(dir.filePath(".index")), indexed, cleanOrphans,
                                [](const QFileInfo &file) { return new Resource(file); });
    QSignalSpy succeeded(&task, &Task::succeeded);
    task.start();
    return {task.result()->resources, succeeded.count() == 1};
}

}  // namespace

class ResourceFolderLoadTaskTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Raised before use, so folders are named 1, 2, 3 and so on; the four rows of one data-driven
    // test get four folders.
    int m_case = 0;
    QDir m_dir;

private slots:
    // Test mode points the standard writable locations away from the user's real data and
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_dir = QDir(m_tmp.filePath(QString::number(++m_case)));
        QVERIFY(m_dir.mkpath(".index"));
    }

    void matchesFilesWithTheirMetadata()
    {
        const QDir index(m_dir.filePath(".index"));
        writeMetadata(index, "a", "a.jar");
        writeMetadata(index, "b", "b.jar");
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar")));
        // The record for this one names b.jar, so the pairing has to look past the .disabled
        // ending.
        QVERIFY(TestFiles::write(m_dir.filePath("b.jar.disabled")));
        QVERIFY(TestFiles::write(m_dir.filePath("plain.zip")));
        // Lies in the index but does not end in .pw.toml, so it must add no resource and no
        // failure.
        QVERIFY(TestFiles::write(index.filePath("readme.toml")));

        const Scan result = scan(m_dir, true, false);
        QVERIFY(result.succeeded);
        // QMap returns its keys sorted, so the expected list does not depend on the order of the
        // directory listing.
        QCOMPARE(result.resources.keys(), (QStringList{"a.jar", "b.jar.disabled", "plain.zip"}));
        QCOMPARE(result.resources["a.jar"]->status(), ResourceStatus::INSTALLED);
        QCOMPARE(result.resources["a.jar"]->metadata()->slug, QStringLiteral("a"));
        QCOMPARE(result.resources["b.jar.disabled"]->status(), ResourceStatus::INSTALLED);
        QCOMPARE(result.resources["b.jar.disabled"]->metadata()->slug, QStringLiteral("b"));
        QCOMPARE(result.resources["plain.zip"]->status(), ResourceStatus::NO_METADATA);
        for (const auto &resource : result.resources)
            QCOMPARE(resource->thread(), QThread::currentThread());

        // Not indexed: the same folder, no metadata at all.
        const Scan plain = scan(m_dir, false, false);
        QCOMPARE(plain.resources.size(), 3);
        QVERIFY(!plain.resources["a.jar"]->metadata());
        QCOMPARE(plain.resources["a.jar"]->status(), ResourceStatus::NO_METADATA);
    }

    void orphanedMetadataIsCleanedOnlyWhenAsked()
    {
        const QDir index(m_dir.filePath(".index"));
        writeMetadata(index, "gone", "gone.jar");
        // The order of the two scans matters: this one must leave the record in place, or the
        // second would have nothing to clean. With no file on disk, the entry goes by the file
        // name in the record.
        const Scan kept = scan(m_dir, true, false);
        QCOMPARE(kept.resources.keys(), QStringList{"gone.jar"});
        QCOMPARE(kept.resources["gone.jar"]->status(), ResourceStatus::NOT_INSTALLED);
        QVERIFY(QFileInfo::exists(index.filePath("gone.pw.toml")));

        const Scan cleaned = scan(m_dir, true, true);
        QVERIFY(cleaned.resources.isEmpty());
        QVERIFY(!QFileInfo::exists(index.filePath("gone.pw.toml")));
    }

    void metadataNamingFilesOutsideTheFolderIsIgnored_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("parent") << "../victim.jar";
        // A placeholder, because the absolute path depends on the temporary directory and is known
        // only once the row runs.
        QTest::newRow("absolute") << "VICTIM";
        QTest::newRow("backslash parent") << "..\\victim.jar";
        QTest::newRow("dot-dot") << "..";
    }
    void metadataNamingFilesOutsideTheFolderIsIgnored()
    {
        QFETCH(QString, fileName);
        // Resolves to a file beside the numbered folder, so the rows share one path; each removes
        // it at its end.
        const QString victim = m_dir.absoluteFilePath("../victim.jar");
        QVERIFY(TestFiles::write(victim, "precious"));
        if (fileName == "VICTIM")
            fileName = victim;
        // TOML takes single-quoted strings literally, so the backslash in ..\victim.jar reaches
        // the reader unchanged.
        const QString record = QStringLiteral("name = \"evil\"\nfilename = '%1'\n[update.modrinth]\nmod-id = \"x\"\n"
                                              "version = \"y\"\n").arg(fileName);
        QVERIFY(TestFiles::write(m_dir.filePath(".index/evil.pw.toml"), record.toUtf8()));

        // Has to be set before the scan. QTest also fails the row if no such warning arrives, so a
        // record dropped in silence does not pass.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no plain file name"));
        // Cleaning is on so that the test covers deletion as well as listing: the outside file
        // must keep its bytes.
        const Scan result = scan(m_dir, true, true);
        QVERIFY(result.resources.isEmpty());
        QCOMPARE(TestFiles::read(victim), QByteArray("precious"));
        QVERIFY(QFile::remove(victim));
    }

    void disabledTwinOfAnEnabledFileGetsItsOwnName()
    {
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar"), "on"));
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar.disabled"), "off"));
        const Scan result = scan(m_dir, true, false);
        // The disabled file is renamed on disk too, as its bytes "off" are then found under the
        // new name.
        QCOMPARE(result.resources.keys(), (QStringList{"a.jar", "a.jar.duplicate"}));
        QCOMPARE(TestFiles::read(m_dir.filePath("a.jar.duplicate")), QByteArray("off"));
    }

    // A download or save killed before its rename leaves its companion "<file>.XXXXXX" behind;
    // no scan shows one, also when the file itself never arrived.
    void companionsOfInterruptedSavesAreNoContent()
    {
        // Only a.jar.AbCdEf and new.jar.QwErTy drop out, each ending in six letters of mixed case.
        // The near misses stay: AbCdE1 holds a digit, while backup and mcpack are six lowercase
        // letters.
        for (const char *name : {"a.jar", "a.jar.AbCdEf", "new.jar.QwErTy", "b.jar.disabled", "c.jar.AbCdE1", "d.jar.backup", "pack.mcpack"})
            QVERIFY(TestFiles::write(m_dir.filePath(name)));
        // The same ending on a directory does not hide it.
        QVERIFY(m_dir.mkdir("folder.zip.AbCdEf"));
        const Scan result = scan(m_dir, false, false);
        QCOMPARE(result.resources.keys(), (QStringList{"a.jar", "b.jar.disabled", "c.jar.AbCdE1", "d.jar.backup", "folder.zip.AbCdEf", "pack.mcpack"}));
    }

    void abortedScanReportsOnlyItsEnd()
    {
        QVERIFY(TestFiles::write(m_dir.filePath("a.jar")));
        m_dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
        ResourceFolderLoadTask task(m_dir, QDir(m_dir.filePath(".index")), false, false,
                                    [](const QFileInfo &file) { return new Resource(file); });
        QSignalSpy succeeded(&task, &Task::succeeded);
        QSignalSpy finished(&task, &Task::finished);
        QVERIFY(task.abort());
        task.start();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(succeeded.count(), 0);
        // The file found is still in the result, so a caller must go by the signals and not by
        // whether the result is filled.
        QCOMPARE(task.result()->resources.size(), 1);
    }
};

QTEST_GUILESS_MAIN(ResourceFolderLoadTaskTest)
#include "tst_ResourceFolderLoadTask.moc"
