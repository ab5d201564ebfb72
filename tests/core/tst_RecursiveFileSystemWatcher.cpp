/*
 * Runs RecursiveFileSystemWatcher against real files in temporary folders and checks the list it
 * keeps and the signals it sends. Setting the root scans at once, so those results are compared
 * straight away. Changes on disk arrive through the event loop after enable(), so those checks
 * wait up to 30 seconds. Each test builds its own folder and watcher, and sets the filter before
 * the root so that the first scan already uses it.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "core/RecursiveFileSystemWatcher.h"

namespace {

// Takes the list by value, so the caller's list keeps the order that the sub-folder check relies
// on.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

bool acceptTxt(const QString &path)
{
    return path.endsWith(".txt");
}

}  // namespace

class RecursiveFileSystemWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void scanWithAndWithoutFilter()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.txt")));
        QVERIFY(TestFiles::write(dir.filePath("b.log")));
        QVERIFY(TestFiles::write(dir.filePath("sub/c.txt")));
        QVERIFY(TestFiles::write(dir.filePath(".hidden/d.txt")));
        QVERIFY(TestFiles::write(dir.filePath(".e.txt")));

        RecursiveFileSystemWatcher unfiltered;
        // With no filter no file is accepted: the list stays empty as it was, so the scan has no
        // change to announce.
        QSignalSpy noChange(&unfiltered, &RecursiveFileSystemWatcher::filesChanged);
        unfiltered.setRootDir(QDir(dir.path()));
        QCOMPARE(unfiltered.files(), QStringList());
        QCOMPARE(noChange.count(), 0);

        RecursiveFileSystemWatcher watcher;
        watcher.setFilter(acceptTxt);
        // The spy must exist before setRootDir, which emits during the call; the count is read
        // without running the event loop.
        QSignalSpy changed(&watcher, &RecursiveFileSystemWatcher::filesChanged);
        watcher.setRootDir(QDir(dir.path()));
        QCOMPARE(changed.count(), 1);
        // Paths are relative to the root and hidden files and folders are included; only b.log is
        // dropped.
        QCOMPARE(sorted(watcher.files()), QStringList({".e.txt", ".hidden/d.txt", "a.txt", "sub/c.txt"}));
        // files of sub-folders come first
        QVERIFY(watcher.files().indexOf("a.txt") > watcher.files().indexOf("sub/c.txt"));
    }

    void folderChangesRescan()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("sub/a.txt")));
        RecursiveFileSystemWatcher watcher;
        watcher.setFilter(acceptTxt);
        watcher.setRootDir(QDir(dir.path()));
        watcher.enable();
        // Enabling twice must act like enabling once: one new file still has to give exactly one
        // signal below.
        watcher.enable();
        QSignalSpy changed(&watcher, &RecursiveFileSystemWatcher::filesChanged);

        QVERIFY(TestFiles::write(dir.filePath("sub/new.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.files().contains("sub/new.txt"), 30000);
        QCOMPARE(changed.count(), 1);

        // a change that leaves the accepted files as they were says nothing
        QVERIFY(TestFiles::write(dir.filePath("sub/ignored.log")));
        // This accepted file marks the end of the wait. Whether both writes are rescanned together
        // or apart, the count may only go from 1 to 2.
        QVERIFY(TestFiles::write(dir.filePath("sub/later.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.files().contains("sub/later.txt"), 30000);
        QCOMPARE(changed.count(), 2);

        watcher.disable();
        watcher.disable();
        // a second watcher on the same folder tells when the change has been delivered
        QFileSystemWatcher witness({dir.filePath("sub")});
        QSignalSpy witnessed(&witness, &QFileSystemWatcher::directoryChanged);
        QVERIFY(TestFiles::write(dir.filePath("sub/unseen.txt")));
        QVERIFY(witnessed.wait(30000));
        // Handles events still queued, so that a watcher still listening would have had its chance
        // to rescan before the negative check.
        QCoreApplication::processEvents();
        QVERIFY(!watcher.files().contains("sub/unseen.txt"));
    }

    void watchedFiles()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.txt")));
        QVERIFY(TestFiles::write(dir.filePath(".hidden.txt")));
        RecursiveFileSystemWatcher watcher;
        watcher.setFilter(acceptTxt);
        watcher.setRootDir(QDir(dir.path()));
        watcher.setWatchFiles(true);
        watcher.enable();
        QSignalSpy fileChanged(&watcher, &RecursiveFileSystemWatcher::fileChanged);
        QVERIFY(TestFiles::write(dir.filePath("a.txt"), "changed"));
        QVERIFY(fileChanged.wait(30000));
        // The signal carries an absolute path, while files() lists relative ones.
        QCOMPARE(fileChanged.first().first().toString(), QDir(dir.path()).absoluteFilePath("a.txt"));
        QVERIFY(watcher.files().contains(".hidden.txt"));
    }

    void movingTheRoot()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QVERIFY(TestFiles::write(first.filePath("a.txt")));
        QVERIFY(TestFiles::write(second.filePath("b.txt")));
        RecursiveFileSystemWatcher watcher;
        watcher.setFilter(acceptTxt);
        watcher.setRootDir(QDir(first.path()));
        watcher.enable();
        // The root moves while watching is on. The list is replaced within the call, and c.txt
        // must then be noticed without another enable().
        watcher.setRootDir(QDir(second.path()));
        QCOMPARE(watcher.files(), QStringList({"b.txt"}));
        QVERIFY(TestFiles::write(second.filePath("c.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(watcher.files().contains("c.txt"), 30000);
    }
};

QTEST_GUILESS_MAIN(RecursiveFileSystemWatcherTest)
#include "tst_RecursiveFileSystemWatcher.moc"
