/*
 * Exercises moving, deleting, trashing and merging in FS against real files below one temporary
 * folder. The tests share that folder, so cleanup() empties it after each of them and the next can
 * reuse names such as a.txt. init() and cleanup() also save and put back the two environment
 * variables that the trash test redirects. Results are read back from disk as well as taken from
 * return values, and expected warnings are announced before the call that logs them.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSystem.h"
#include "support/TestFiles.h"

// Moving, deleting, the desktop trash and override folders.
class FileOperationsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    QByteArray m_oldDataHome;
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private slots:
    void init()
    {
        m_oldHome = qgetenv("HOME");
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
    }
    void cleanup()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldDataHome);
        // removeRecursively() takes the folder itself too, so it has to be made again under the
        // same name, because path() goes on building names below it for the next test.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void moveCreatesParentsAndReplacesFiles()
    {
        QVERIFY(TestFiles::write(path("a.txt"), "new"));
        QVERIFY(TestFiles::write(path("target/exists.txt"), "old"));
        // Neither deep nor deep/er exists yet, so the move has to make both. The second move then
        // puts the same file over an existing one, whose "old" must be gone.
        QVERIFY(FS::move(path("a.txt"), path("deep/er/a.txt")));
        QCOMPARE(TestFiles::read(path("deep/er/a.txt")), QByteArray("new"));
        QVERIFY(FS::move(path("deep/er/a.txt"), path("target/exists.txt")));
        QCOMPARE(TestFiles::read(path("target/exists.txt")), QByteArray("new"));
    }

    // A plain rename cannot replace a folder that has files in it, so the move falls back to
    // copying without overwriting. clash.txt keeps "dst", fresh.txt arrives, the result is false
    // and the source stays. A false result therefore does not mean that the destination is
    // unchanged.
    void moveOntoFullFolderFallsBackAndKeepsSource()
    {
        QVERIFY(TestFiles::write(path("src/clash.txt"), "src"));
        QVERIFY(TestFiles::write(path("src/fresh.txt"), "fresh"));
        QVERIFY(TestFiles::write(path("dst/clash.txt"), "dst"));
        // An announced message that never comes fails the test, so these two lines also check that
        // both warnings are logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to copy files:"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to move file:"));
        QVERIFY(!FS::move(path("src"), path("dst")));
        QCOMPARE(TestFiles::read(path("src/clash.txt")), QByteArray("src"));
        QCOMPARE(TestFiles::read(path("dst/clash.txt")), QByteArray("dst"));
        QCOMPARE(TestFiles::read(path("dst/fresh.txt")), QByteArray("fresh"));
    }

    // A move by copy deletes the source afterwards, so links and empty folders must arrive too.
    void moveByCopyLosesNothing()
    {
        QVERIFY(TestFiles::write(path("src/data/file.txt"), "F"));
        QDir().mkpath(path("src/empty/inner"));
        // The link targets are relative and are looked up from the folder the link lies in. After
        // the move dst/dirlink leads to dst/data; an absolute target would still point into the
        // removed src.
        QVERIFY(QFile::link("data/file.txt", path("src/filelink")));
        QVERIFY(QFile::link("data", path("src/dirlink")));
        QVERIFY(QFile::link("missing", path("src/dangling")));
        QVERIFY(FS::moveByCopy(path("src"), path("dst")));
        QVERIFY(!QFileInfo::exists(path("src")));
        QCOMPARE(TestFiles::read(path("dst/data/file.txt")), QByteArray("F"));
        QVERIFY(QFileInfo(path("dst/empty/inner")).isDir());
        QVERIFY(QFileInfo(path("dst/filelink")).isSymLink());
        QVERIFY(QFileInfo(path("dst/dirlink")).isSymLink());
        QCOMPARE(TestFiles::read(path("dst/dirlink/file.txt")), QByteArray("F"));
        // isSymLink() asks about the link itself. exists() follows it and would be false here even
        // when the link had arrived.
        QVERIFY(QFileInfo(path("dst/dangling")).isSymLink());
    }

    void deleting()
    {
        // A path that is already gone counts as deleted.
        QVERIFY(FS::deletePath(path("never-there")));
        QVERIFY(TestFiles::write(path("kept/inside.txt")));
        QVERIFY(QFile::link(path("kept"), path("link")));
        // Only the link may go. Deleting through it would take kept/inside.txt along, which is
        // checked two lines below.
        QVERIFY(FS::deletePath(path("link")));
        QVERIFY(!QFileInfo(path("link")).isSymLink());
        QVERIFY(QFileInfo::exists(path("kept/inside.txt")));
        QVERIFY(FS::deletePath(path("kept")));
        QVERIFY(!QFileInfo::exists(path("kept")));

        // Three outcomes: a missing folder is a success, a regular file is refused with a warning,
        // and a real folder is emptied but stays.
        QVERIFY(FS::deleteContents(path("missing")));
        QVERIFY(TestFiles::write(path("plain")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Attempted to delete contents of non-directory path:"));
        QVERIFY(!FS::deleteContents(path("plain")));
        QVERIFY(TestFiles::write(path("box/.hidden")));
        QVERIFY(TestFiles::write(path("box/sub/f")));
        QVERIFY(FS::deleteContents(path("box")));
        QVERIFY(QFileInfo(path("box")).isDir());
        // Without the Hidden filter isEmpty() would overlook a leftover .hidden.
        QVERIFY(QDir(path("box")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    void trashGoesToTheDesktopTrash()
    {
        // The freedesktop trash of a home inside the test folder, on the same file system.
        qputenv("HOME", path("home").toUtf8());
        qputenv("XDG_DATA_HOME", path("home/.local/share").toUtf8());
        QDir().mkpath(path("home/.local/share"));
        QVERIFY(TestFiles::write(path("home/doomed.txt"), "bye"));
        QString inTrash;
        QVERIFY(FS::trash(path("home/doomed.txt"), &inTrash));
        QVERIFY(!QFileInfo::exists(path("home/doomed.txt")));
        // The trash may store a file under another name to avoid a clash, so only the folder is
        // fixed here and the name is taken from what trash() reported.
        QVERIFY2(inTrash.startsWith(path("home/.local/share/Trash/files/")), qPrintable(inTrash));
        QCOMPARE(TestFiles::read(inTrash), QByteArray("bye"));
        // In the freedesktop layout each entry in files has a partner in info with the same name
        // plus .trashinfo, which records where the file came from.
        QVERIFY(QFileInfo::exists(path("home/.local/share/Trash/info/") + QFileInfo(inTrash).fileName() + ".trashinfo"));
    }

    // In the merge the override wins for config/a.cfg, own.cfg survives because only the base has
    // it, and extra.txt is added. A base that does not exist yet is created, while a missing
    // override folder fails with two critical messages.
    void overrideFolderMerges()
    {
        QVERIFY(TestFiles::write(path("over/config/a.cfg"), "new"));
        QVERIFY(TestFiles::write(path("over/extra.txt"), "extra"));
        QVERIFY(TestFiles::write(path("base/config/a.cfg"), "old"));
        QVERIFY(TestFiles::write(path("base/config/own.cfg"), "own"));
        QVERIFY(FS::overrideFolder(path("base"), path("over")));
        QCOMPARE(TestFiles::read(path("base/config/a.cfg")), QByteArray("new"));
        QCOMPARE(TestFiles::read(path("base/config/own.cfg")), QByteArray("own"));
        QCOMPARE(TestFiles::read(path("base/extra.txt")), QByteArray("extra"));
        QVERIFY(FS::overrideFolder(path("fresh"), path("over")));
        QCOMPARE(TestFiles::read(path("fresh/extra.txt")), QByteArray("extra"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Failed to apply override from .*nothing to"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Reason:"));
        QVERIFY(!FS::overrideFolder(path("base"), path("nothing")));
    }

    void uniqueResourceNames()
    {
        QVERIFY(TestFiles::write(path("a.jar")));
        QVERIFY(TestFiles::write(path("a.jar.duplicate")));
        // Without .disabled the name would be a.jar, which exists, and a.jar.duplicate is taken as
        // well, so the answer is a.jar.duplicate2. There is no b.jar, so b.jar.disabled comes back
        // as it is, and so does a.jar although that file exists.
        QCOMPARE(FS::getUniqueResourceName(path("a.jar.disabled")), QFileInfo(path("a.jar.duplicate2")).absoluteFilePath());
        QCOMPARE(FS::getUniqueResourceName(path("b.jar.disabled")), path("b.jar.disabled"));
        QCOMPARE(FS::getUniqueResourceName(path("a.jar")), path("a.jar"));
    }

    // The list is worked through in order: 1 is removed, the missing 2 is a failure, and 3 is not
    // reached. What was removed before the failure stays removed. Unlike deletePath(), a missing
    // file is an error here, and an empty list succeeds.
    void removeFilesStopsAtFirstFailure()
    {
        QVERIFY(TestFiles::write(path("1")));
        QVERIFY(TestFiles::write(path("3")));
        QVERIFY(!FS::removeFiles({path("1"), path("2"), path("3")}));
        QVERIFY(!QFileInfo::exists(path("1")));
        QVERIFY(QFileInfo::exists(path("3")));
        QVERIFY(FS::removeFiles({}));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below it
// is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(FileOperationsTest)
#include "tst_FileOperations.moc"
