#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "support/ArchiveContent.h"

#include "ArchiveFixture.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ExportToZipTask.h"
#include "core/archive/ExtractZipTask.h"

using namespace ArchiveFixture;
Q_DECLARE_METATYPE(QList<ArchiveFixture::Entry>)
using KVLZip::ArchiveReader;

namespace {

// Status and progress as the GUI thread sees them: the workers report from a pool thread.
struct Observed {
    QStringList statuses;
    QList<QPair<qint64, qint64>> progress;
};

void observe(Task *task, QObject *context, Observed &observed)
{
    QObject::connect(task, &Task::status, context, [&observed](const QString &s) { observed.statuses << s; }, Qt::QueuedConnection);
    QObject::connect(task, &Task::progress, context, [&observed](qint64 c, qint64 t) { observed.progress << qMakePair(c, t); },
                     Qt::QueuedConnection);
}

bool runToEnd(Task *task)
{
    QSignalSpy finished(task, &Task::finished);
    task->start();
    return finished.count() > 0 || finished.wait(60000);
}

// The worker waits at its tenth step until the test thread has asked for the abort, so the
// abort surely meets a running worker.
void abortWhileRunning(Task *task)
{
    auto *gate = new QSemaphore(0);
    QObject::connect(task, &QObject::destroyed, [gate] { delete gate; });
    QObject::connect(task, &Task::progress, task, [task, gate](qint64 current, qint64) {
        if (current != 10)
            return;
        QMetaObject::invokeMethod(task, [task, gate] {
            QVERIFY(task->abort());
            gate->release();
        }, Qt::QueuedConnection);
        gate->acquire();
    }, Qt::DirectConnection);
}


QStringList entriesBeside(const QString &path)
{
    return QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class ZipTasksTest : public QObject {
    Q_OBJECT

private slots:
    void exportReportsEveryFile()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("instance");
        for (const char *name : {"a.txt", "config/b.cfg", "mods/c.jar"})
            QVERIFY(TestFiles::write(src + "/" + name, name));
        const QList<QFileInfo> files{QFileInfo(src + "/a.txt"), QFileInfo(src + "/config/b.cfg"), QFileInfo(src + "/mods/c.jar")};
        const QString out = dir.filePath("out/export.zip");
        QVERIFY(TestFiles::write(out, "previous export"));

        KVLZip::ExportToZipTask task(out, QDir(src), files, "overrides/");
        task.addMemoryFile("manifest.json", "{}");
        task.setSkippedPaths({"config/b.cfg", "overrides/a.txt"});
        QVERIFY(task.canAbort());
        Observed observed;
        observe(&task, this, observed);
        QVERIFY(runToEnd(&task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        QTRY_COMPARE(observed.progress.size(), 4);

        QCOMPARE(observed.statuses, QStringList({"Adding files...", "Compressing: a.txt", "Compressing: config/b.cfg", "Compressing: mods/c.jar"}));
        QCOMPARE(observed.progress, (QList<QPair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
        const auto content = archiveContent(out);
        QCOMPARE(content.keys(), QStringList({"manifest.json", "overrides/a.txt", "overrides/mods/c.jar"}));
        QCOMPARE(content.value("overrides/mods/c.jar"), QByteArray("mods/c.jar"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));
    }

    void exportFailureKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("instance");
        QVERIFY(TestFiles::write(src + "/a.txt", "a"));
        QVERIFY(QDir().mkpath(src + "/folder"));
        const QString out = dir.filePath("out/export.zip");
        QVERIFY(TestFiles::write(out, "previous export"));

        KVLZip::ExportToZipTask task(out, QDir(src), {QFileInfo(src + "/a.txt"), QFileInfo(src + "/folder")});
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unsupported file type:"));
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::Failed);
        QCOMPARE(task.failReason(), QString("Could not read and compress folder"));
        QCOMPARE(TestFiles::read(out), QByteArray("previous export"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));

        KVLZip::ExportToZipTask missing(dir.filePath("out/other.zip"), QDir(dir.filePath("nowhere")), {});
        QVERIFY(runToEnd(&missing));
        QCOMPARE(missing.failReason(), QString("Folder doesn't exist"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));
    }

    void exportFollowsLinks()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("outside.txt"), "linked content"));
        QVERIFY(QDir().mkpath(dir.filePath("src")));
        QVERIFY(QFile::link(dir.filePath("outside.txt"), dir.filePath("src/link.txt")));
        const QString out = dir.filePath("e.zip");
        KVLZip::ExportToZipTask task(out, QDir(dir.filePath("src")), {QFileInfo(dir.filePath("src/link.txt"))}, "", true);
        QVERIFY(runToEnd(&task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(archiveContent(out).value("link.txt"), QByteArray("linked content"));
    }

    void exportAbort()
    {
        QTemporaryDir dir;
        QList<QFileInfo> files;
        for (int i = 0; i < 500; ++i) {
            const QString path = dir.filePath(QString("src/f%1.bin").arg(i));
            QVERIFY(TestFiles::write(path, QByteArray(2048, char(i))));
            files << QFileInfo(path);
        }
        const QString out = dir.filePath("out/export.zip");
        QVERIFY(TestFiles::write(out, "previous export"));
        KVLZip::ExportToZipTask task(out, QDir(dir.filePath("src")), files);
        abortWhileRunning(&task);
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::AbortedByUser);
        QCOMPARE(TestFiles::read(out), QByteArray("previous export"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));
    }

    void extractSubFolder()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("pack.zip");
        QVERIFY(write(zip, {fileEntry("minecraft/mods/a.jar", "jar"), fileEntry("readme.txt", "read me")}));
        const QString target = dir.filePath("instance/.minecraft");
        KVLZip::ExtractZipTask task(zip, QDir(target), "minecraft/");
        Observed observed;
        observe(&task, this, observed);
        QVERIFY(runToEnd(&task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        QCOMPARE(TestFiles::read(target + "/mods/a.jar"), QByteArray("jar"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"mods"}));
        QCOMPARE(entriesBeside(target), QStringList({".minecraft"}));
        QTRY_COMPARE(observed.progress.size(), 3);
        QCOMPARE(observed.progress.last(), qMakePair(qint64(2), qint64(2)));
        QVERIFY(observed.statuses.contains("Unpacking: mods/a.jar"));
    }

    void extractOnlyFolders()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("folders.zip");
        QVERIFY(write(zip, {folderEntry("a/"), folderEntry("a/b/")}));
        KVLZip::ExtractZipTask task(zip, QDir(dir.filePath("t")));
        QVERIFY(runToEnd(&task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(task.warnings(), QStringList({"Extracting empty archives seems odd..."}));
        QVERIFY(!QFileInfo::exists(dir.filePath("t/a")));
    }

    void extractRefusesEntriesOutside_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("message");
        QTest::newRow("parent")
            << QList<Entry>{fileEntry("good.txt"), fileEntry("../x")}
            << "Extracting x was cancelled, because it was effectively outside of the target path %1";
        QTest::newRow("parents inside a path")
            << QList<Entry>{fileEntry("good.txt"), fileEntry("a/../../x")}
            << "Extracting x was cancelled, because it was effectively outside of the target path %1";
        QTest::newRow("symlink out")
            << QList<Entry>{fileEntry("good.txt"), symlinkEntry("l", "../../x")} << "Failed to extract file l to %1/l";
        QTest::newRow("hard link out")
            << QList<Entry>{fileEntry("good.txt"), hardlinkEntry("h", "../x")} << "Failed to extract file h to %1/h";
    }
    void extractRefusesEntriesOutside()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString archive = dir.filePath("hostile.tar");
        QVERIFY(write(archive, entries, "pax"));
        const QString target = dir.filePath("in/target");
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        KVLZip::ExtractZipTask task(archive, QDir(target));
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::Failed);
        QCOMPARE(task.failReason(), message.arg(target));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"mine.txt"}));
        QCOMPARE(entriesBeside(target), QStringList({"target"}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"hostile.tar", "in"}));
    }

    void extractDamagedArchiveFails()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("cut.tar");
        QVERIFY(write(archive, {fileEntry("1", QByteArray(5000, 'x')), fileEntry("2", "two")}, "ustar"));
        QFile tar(archive);
        QVERIFY(tar.resize(3000));
        KVLZip::ExtractZipTask task(archive, QDir(dir.filePath("t")));
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::Failed);
        QVERIFY(!QFileInfo::exists(dir.filePath("t/1")));
    }

    void extractAbort()
    {
        QTemporaryDir dir;
        QList<Entry> entries;
        for (int i = 0; i < 500; ++i)
            entries << fileEntry(QString("f%1.bin").arg(i), QByteArray(2048, char(i)));
        const QString zip = dir.filePath("many.zip");
        QVERIFY(write(zip, entries));
        const QString target = dir.filePath("t");
        KVLZip::ExtractZipTask task(zip, QDir(target));
        abortWhileRunning(&task);
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::AbortedByUser);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"many.zip"}));
    }
};

QTEST_GUILESS_MAIN(ZipTasksTest)
#include "tst_ZipTasks.moc"
