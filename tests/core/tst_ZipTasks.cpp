/*
 * Runs the zip export and extraction tasks against real files in temporary folders and checks both
 * the outcome and what is left on disk. A test builds its input, runs the task through runToEnd,
 * then compares state, failure text and folder listings, so a leftover temporary or a partly
 * written target shows up. The tasks report from a pool thread while the test thread spins its
 * event loop, which is how queued signals and abort requests get through. The free-space probe is
 * shared by the process, so it is cleared after a test.
 */
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "support/ArchiveContent.h"
#include "support/ZipFixture.h"

#include "ArchiveFixture.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveStaging.h"
#include "core/archive/ExportToZipTask.h"
#include "core/archive/ExtractZipTask.h"
#include "core/archive/KVLZip.h"

using namespace ArchiveFixture;
// QTest columns store their values by metatype, so these lists must be declared, outside any
// namespace, before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(QList<ArchiveFixture::Entry>)
Q_DECLARE_METATYPE(QList<ZipFixture::RawEntry>)
using KVLZip::ArchiveReader;
using ZipFixture::RawEntry;

namespace {

// Status and progress as the GUI thread sees them: the workers report from a pool thread.
struct Observed {
    QStringList statuses;
    QList<QPair<qint64, qint64>> progress;
};

// Queued connections run the lambdas in the context's thread, so the lists need no lock but fill
// only while events are processed. The observed object is held by reference and must outlive the
// deliveries, which is why callers wait for the expected number of progress reports.
void observe(Task *task, QObject *context, Observed &observed)
{
    QObject::connect(task, &Task::status, context, [&observed](const QString &s) { observed.statuses << s; }, Qt::QueuedConnection);
    QObject::connect(task, &Task::progress, context, [&observed](qint64 c, qint64 t) { observed.progress << qMakePair(c, t); },
                     Qt::QueuedConnection);
}

// The spy exists before start(), so a task that finishes inside start() is counted and not waited
// for in vain. True means finished within a minute, not succeeded; callers check the state
// themselves.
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
    // Starts with no permits, so the worker's acquire blocks until the abort was requested. It
    // lives on the heap until the task is destroyed, because the lambdas that use it outlast this
    // function.
    auto *gate = new QSemaphore(0);
    QObject::connect(task, &QObject::destroyed, [gate] { delete gate; });
    // The direct connection runs this lambda in the emitting worker thread. Queued, it would run
    // in the test thread and hold up the very event loop that has to deliver the abort.
    QObject::connect(task, &Task::progress, task, [task, gate](qint64 current, qint64) {
        if (current != 10)
            return;
        // Posts the abort to the thread the task lives in, whose event loop runs inside runToEnd.
        // The permit is released after abort() returns, so the worker cannot go on before the
        // request is in place.
        QMetaObject::invokeMethod(task, [task, gate] {
            QVERIFY(task->abort());
            gate->release();
        }, Qt::QueuedConnection);
        gate->acquire();
    }, Qt::DirectConnection);
}


// Lists the folder that holds the path, including the path itself and hidden entries, so a
// temporary file or folder left next to an output makes the comparison fail.
QStringList entriesBeside(const QString &path)
{
    return QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class ZipTasksTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test and data row. The probe set further down captures a local
    // list by reference and must not outlive that test.
    void cleanup() { KVLZip::ArchiveStaging::setFreeSpaceProbe({}); }

    void exportReportsEveryFile()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("instance");
        // A file's content is its own relative path, so a mix-up between entries would show in the
        // content check.
        for (const char *name : {"a.txt", "config/b.cfg", "mods/c.jar"})
            QVERIFY(TestFiles::write(src + "/" + name, name));
        const QList<QFileInfo> files{QFileInfo(src + "/a.txt"), QFileInfo(src + "/config/b.cfg"), QFileInfo(src + "/mods/c.jar")};
        const QString out = dir.filePath("out/export.zip");
        QVERIFY(TestFiles::write(out, "previous export"));

        KVLZip::ExportToZipTask task(out, QDir(src), files, "overrides/");
        task.addMemoryFile("manifest.json", "{}");
        // Skipped paths are matched relative to the source folder, without the prefix:
        // config/b.cfg is left out, while overrides/a.txt matches nothing and a.txt stays in.
        task.setSkippedPaths({"config/b.cfg", "overrides/a.txt"});
        QVERIFY(task.canAbort());
        Observed observed;
        observe(&task, this, observed);
        QVERIFY(runToEnd(&task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        // Four reports for three files, since 0 of 3 comes first. They arrive queued, perhaps
        // after the task finished, hence the retrying comparison.
        QTRY_COMPARE(observed.progress.size(), 4);

        // The skipped file is still announced and counted, although it does not end up in the
        // archive.
        QCOMPARE(observed.statuses, QStringList({"Adding files...", "Compressing: a.txt", "Compressing: config/b.cfg", "Compressing: mods/c.jar"}));
        // The parentheses keep the preprocessor from splitting the braced list at its commas into
        // further macro arguments.
        QCOMPARE(observed.progress, (QList<QPair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
        const auto content = archiveContent(out);
        // The memory file keeps its bare name; the prefix applies to files taken from disk.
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

        // The readable file comes first, so the task has had something to compress when the
        // folder, which is no regular file, makes it fail.
        KVLZip::ExportToZipTask task(out, QDir(src), {QFileInfo(src + "/a.txt"), QFileInfo(src + "/folder")});
        // Has to be registered before the task runs. The test also fails if the message does not
        // appear.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Unsupported file type:"));
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::Failed);
        QCOMPARE(task.failReason(), QString("Could not read and compress folder"));
        QCOMPARE(TestFiles::read(out), QByteArray("previous export"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));

        // Uses another output name in the same folder, so an archive created despite the missing
        // source would appear beside export.zip.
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
        // With the last argument true the archive holds the content of the link's target under the
        // link's own name.
        KVLZip::ExportToZipTask task(out, QDir(dir.filePath("src")), {QFileInfo(dir.filePath("src/link.txt"))}, "", true);
        QVERIFY(runToEnd(&task));
        QVERIFY(task.wasSuccessful());
        QCOMPARE(archiveContent(out).value("link.txt"), QByteArray("linked content"));
    }

    void exportAbort()
    {
        QTemporaryDir dir;
        QList<QFileInfo> files;
        // The abort comes at step 10, so with 500 files plenty of work is left and the task cannot
        // simply finish first.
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
        // An aborted export must leave the earlier archive byte for byte as it was, just like a
        // failed one.
        QCOMPARE(TestFiles::read(out), QByteArray("previous export"));
        QCOMPARE(entriesBeside(out), QStringList({"export.zip"}));
    }

    void extractSubFolder()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("pack.zip");
        QVERIFY(write(zip, {fileEntry("minecraft/mods/a.jar", "jar"), fileEntry("readme.txt", "read me")}));
        const QString target = dir.filePath("instance/.minecraft");
        // The sub-folder is cut from the names: minecraft/mods/a.jar lands in mods/a.jar below the
        // target, and readme.txt, being outside it, is not extracted.
        KVLZip::ExtractZipTask task(zip, QDir(target), "minecraft/");
        Observed observed;
        observe(&task, this, observed);
        QVERIFY(runToEnd(&task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        QCOMPARE(TestFiles::read(target + "/mods/a.jar"), QByteArray("jar"));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"mods"}));
        QCOMPARE(entriesBeside(target), QStringList({".minecraft"}));
        QTRY_COMPARE(observed.progress.size(), 3);
        // The total is 2 although one file is unpacked, so it does not stand for the number of
        // files written.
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
        // An archive of folders alone counts as success with a warning, and its folders are not
        // created.
        QCOMPARE(task.warnings(), QStringList({"Extracting empty archives seems odd..."}));
        QVERIFY(!QFileInfo::exists(dir.filePath("t/a")));
    }

    // In each row good.txt precedes the offending entry, so the later check that the target is
    // unchanged proves that entries already handled are dropped too. The %1 in a message is
    // replaced by the target path, known only at run time.
    void extractRefusesEntriesOutside_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QString>("message");
        QTest::newRow("parent")
            << QList<Entry>{fileEntry("good.txt"), fileEntry("../x")}
            << "Extracting x was cancelled, because it was effectively outside of the target path %1";
        // The first ".." cancels "a" and the second leaves the target, so looking at the start of
        // the name alone would not catch it.
        QTest::newRow("parents inside a path")
            << QList<Entry>{fileEntry("good.txt"), fileEntry("a/../../x")}
            << "Extracting x was cancelled, because it was effectively outside of the target path %1";
        // Resolves to in/target-x/f, whose path begins with the text of in/target. A prefix
        // comparison that ignores the separator would accept it.
        QTest::newRow("sibling sharing the target's prefix")
            << QList<Entry>{fileEntry("good.txt"), fileEntry("../target-x/f")}
            << "Extracting f was cancelled, because it was effectively outside of the target path %1";
        // Links are refused with a different message from plain paths, as the expected text here
        // and in the next row shows.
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
        // A file already in the target must survive the refusal, and be the only thing there
        // afterwards.
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        KVLZip::ExtractZipTask task(archive, QDir(target));
        QVERIFY(runToEnd(&task));
        QCOMPARE(task.getState(), Task::State::Failed);
        QCOMPARE(task.failReason(), message.arg(target));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"mine.txt"}));
        QCOMPARE(entriesBeside(target), QStringList({"target"}));
        // Together with the check above this covers both levels an entry could escape to: in/ for
        // "../x" and the temporary folder itself for "../../x".
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"hostile.tar", "in"}));
    }

    // Data that disagrees with its header ends in a warning from libarchive, after which the
    // disk writer would size the file to what the header declares.
    void extractRefusesDamagedEntries_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<QString>("damage");  // empty: the archive is sound
        QByteArray text(9000, 0);
        for (int i = 0; i < text.size(); ++i)
            text[i] = char('a' + i % 23);
        // A sound neighbour: one bad entry must fail the whole extraction, whether this one comes
        // after or before it.
        const RawEntry next{"next.bin", QByteArray(4000, 'n')};
        QTest::newRow("sound") << QList<RawEntry>{{"a.bin", text.left(5000), true}, next} << QString();
        // Stored data carries no end mark of its own, so the mismatch is expected to surface as a
        // checksum error and not as a wrong size.
        QTest::newRow("stored, declaring more than it holds")
            << QList<RawEntry>{{"a.bin", text.left(3000), false, 5000}, next} << "ZIP bad CRC";
        // A deflate stream marks its own end, so the 5000 bytes it yields can be held against the
        // 9000 declared. The next row errs the other way, with 9000 bytes against 5000.
        QTest::newRow("deflated, declaring more than it inflates to")
            << QList<RawEntry>{{"a.bin", text.left(5000), true, 9000}, next} << "wrong size";
        QTest::newRow("deflated, inflating past what it declares")
            << QList<RawEntry>{{"a.bin", text, true, 5000}, next} << "wrong size";
        QTest::newRow("checksum off in its last bit")
            << QList<RawEntry>{{"a.bin", text.left(5000), true, -1, 1}, next} << "ZIP bad CRC";
        // Here next.bin has been read without complaint before the damage is met, yet it must not
        // reach the target.
        QTest::newRow("damage in the last entry")
            << QList<RawEntry>{next, {"a.bin", text.left(5000), true, -1, 0x80000000u}} << "ZIP bad CRC";
    }
    void extractRefusesDamagedEntries()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, damage);
        QTemporaryDir dir;
        const QString zip = dir.filePath("damaged.zip");
        QVERIFY(ZipFixture::writeHandMade(zip, entries));
        const QString target = dir.filePath("in/target");
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        KVLZip::ExtractZipTask task(zip, QDir(target));
        if (!damage.isEmpty())
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("The entry a.bin of .* is damaged"));
        QVERIFY(runToEnd(&task));
        // The sound row shows that the hand-made archive is readable as such, so the failures in
        // the other rows come from the damage put in.
        if (damage.isEmpty()) {
            QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
            QCOMPARE(TestFiles::read(target + "/a.bin"), entries.first().data);
            return;
        }
        QCOMPARE(task.getState(), Task::State::Failed);
        QVERIFY2(task.failReason().startsWith("The entry a.bin of " + zip + " is damaged: "), qPrintable(task.failReason()));
        QVERIFY2(task.failReason().contains(damage), qPrintable(task.failReason()));
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"mine.txt"}));
        QCOMPARE(entriesBeside(target), QStringList({"target"}));
    }

    // The entries' declared sizes are held against the free space before anything is written;
    // the figure is stood in, so no disk needs to be full.
    void extractRefusesArchivesLargerThanTheFreeSpace_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<QString>("subdir");
        QTest::addColumn<qint64>("free");
        QTest::addColumn<QString>("refusal");  // empty: extracted
        const QByteArray zeros(40 * 1024, 0);
        // 4000000000 / 2^30 is 3.73 GiB, against 1 GiB free. The declared size decides, not the 40
        // KiB the entry really holds.
        QTest::newRow("40 KiB declaring 4 GB")
            << QList<RawEntry>{{"bomb.bin", zeros, true, 4000000000LL}} << QString() << qint64(1024 * 1024 * 1024)
            << "declare 3.73 GiB (4000000000 bytes), but only 1.00 GiB (1073741824 bytes) are free at %1.";
        // Neither entry passes the limit alone, but 30000 + 30000 is one byte more than 59999.
        // Both figures round to 58.59 KiB, so only the byte counts tell them apart.
        QTest::newRow("two entries that pass it together")
            << QList<RawEntry>{{"a.bin", QByteArray(30000, 'a'), true}, {"b.bin", QByteArray(30000, 'b'), true}} << QString()
            << qint64(59999) << "declare 58.59 KiB (60000 bytes), but only 58.59 KiB (59999 bytes) are free at %1.";
        // The limit is inclusive: 60000 bytes fit into 60000 free.
        QTest::newRow("exactly as much as is free")
            << QList<RawEntry>{{"a.bin", QByteArray(30000, 'a'), true}, {"b.bin", QByteArray(30000, 'b'), true}} << QString()
            << qint64(60000) << QString();
        // The archive declares 303000 bytes in all, but the 3000 below small/ are what is compared
        // with the 4000 free.
        QTest::newRow("only the sub-folder counts")
            << QList<RawEntry>{{"big/a.bin", QByteArray(300000, 'a'), true}, {"small/b.bin", QByteArray(3000, 'b'), true}}
            << "small/" << qint64(4000) << QString();
    }
    void extractRefusesArchivesLargerThanTheFreeSpace()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(QString, subdir);
        QFETCH(qint64, free);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString zip = dir.filePath("big.zip");
        QVERIFY(ZipFixture::writeHandMade(zip, entries));
        const QString target = dir.filePath("in/target");
        QStringList measured;
        KVLZip::ArchiveStaging::setFreeSpaceProbe([&measured, free](const QString &path) {
            measured << path;
            return free;
        });
        KVLZip::ExtractZipTask task(zip, QDir(target), subdir);
        QVERIFY(runToEnd(&task));
        QVERIFY(!measured.isEmpty());
        // The space must be measured where the files will go, at or below the target's parent
        // folder, not in some other temporary location.
        QVERIFY(measured.first().startsWith(dir.filePath("in")));
        if (refusal.isEmpty()) {
            QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
            return;
        }
        QCOMPARE(task.getState(), Task::State::Failed);
        QCOMPARE(task.failReason(), "Not enough free disk space to extract " + zip + ": its entries " + refusal.arg(target));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"big.zip", "in"}));
        // The parent folder has been created by now, but neither the target nor a temporary folder
        // may remain in it.
        QCOMPARE(QDir(dir.filePath("in")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Names are cleaned alike on every path: the task writes what extractDir writes.
    void extractCleansNamesAsEveryExtractionDoes()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("names.zip");
        QVERIFY(write(zip, {fileEntry("Cool World!/C:/drive.txt", "d"), fileEntry("Cool World!/level.dat", "l"), fileEntry("other.txt")}));
        const QString byTask = dir.filePath("task");
        KVLZip::ExtractZipTask task(zip, QDir(byTask), "Cool World!/");
        QVERIFY(runToEnd(&task));
        QVERIFY2(task.wasSuccessful(), qPrintable(task.failReason()));
        // The colon in the entry's folder name becomes a dash, so "C:" is an ordinary folder below
        // the target.
        QCOMPARE(TestFiles::read(byTask + "/C-/drive.txt"), QByteArray("d"));
        QCOMPARE(TestFiles::read(byTask + "/level.dat"), QByteArray("l"));
        QCOMPARE(QDir(byTask).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"C-", "level.dat"}));

        const QString byFunction = dir.filePath("function");
        const auto extracted = KVLZip::extractDir(zip, "Cool World!/", byFunction);
        QVERIFY(extracted);
        QCOMPARE(*extracted, QStringList({byFunction + "/C-/drive.txt", byFunction + "/level.dat"}));
    }

    void extractDamagedArchiveFails()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("cut.tar");
        QVERIFY(write(archive, {fileEntry("1", QByteArray(5000, 'x')), fileEntry("2", "two")}, "ustar"));
        QFile tar(archive);
        // The first entry is a 512-byte header and 5000 bytes of data, so a cut at 3000 leaves
        // 2488 bytes of it and nothing of the second.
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
        // The target did not exist before, and an aborted extraction must not leave it behind, nor
        // a temporary folder beside the archive.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"many.zip"}));
    }
};

QTEST_GUILESS_MAIN(ZipTasksTest)
#include "tst_ZipTasks.moc"
