/*
 * Checks copying by reflink, both for a single file through clone_file() and for a folder tree
 * through the clone object. The first answers with a bool and an error code; the second returns a
 * bool, emits a signal per outcome and keeps a count. What happens depends on the volume, so tests
 * that need a certain kind look first and skip themselves where it is not there. The test of a
 * successful tree run needs a folder named in the environment.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "core/FilesystemInfo.h"
#include "core/FolderClone.h"

#include <cerrno>

namespace {

// A folder on a clone-capable volume, when the machine offers one (TH_CLONE_TEST_DIR).
QString cloneCapableFolder()
{
    // An unset variable and a folder that cannot clone both give an empty string, which the caller
    // takes as the sign to skip.
    const QString dir = qEnvironmentVariable("TH_CLONE_TEST_DIR");
    return !dir.isEmpty() && FS::canCloneOnFS(dir) ? dir : QString();
}

}  // namespace

class FolderCloneTest : public QObject {
    Q_OBJECT

private slots:
    // On a volume without reflinks the clone is turned down and the file is copied instead.
    void cloneFileCopiesWhereTheVolumeCannotClone()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a.bin"), "content"));
        // A newly written file is normally not executable, so the owner's execute bit on b.bin
        // shows that the permissions came along with the content.
        QFile::setPermissions(dir.filePath("a.bin"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        std::error_code error;
        QVERIFY(FS::clone_file(dir.filePath("a.bin"), dir.filePath("b.bin"), error));
        QVERIFY(!error);
        QCOMPARE(TestFiles::read(dir.filePath("b.bin")), QByteArray("content"));
        QVERIFY(QFileInfo(dir.filePath("b.bin")).permissions() & QFile::ExeOwner);
    }

    void cloneFileFollowsLinks()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("target.txt"), "through the link"));
        QVERIFY(QFile::link(dir.filePath("target.txt"), dir.filePath("link.txt")));
        std::error_code error;
        QVERIFY(FS::clone_file(dir.filePath("link.txt"), dir.filePath("copy.txt"), error));
        // The copy has to be a regular file with the target's content, not another link to it.
        QVERIFY(!QFileInfo(dir.filePath("copy.txt")).isSymLink());
        QCOMPARE(TestFiles::read(dir.filePath("copy.txt")), QByteArray("through the link"));
    }

    // An existing destination is refused with EEXIST and keeps its content. The second call reuses
    // the same error object, so it also shows that a new failure replaces the old code. A missing
    // source must not leave an empty c behind.
    void cloneFileNeverReplaces()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a"), "new"));
        QVERIFY(TestFiles::write(dir.filePath("b"), "old"));
        std::error_code error;
        QVERIFY(!FS::clone_file(dir.filePath("a"), dir.filePath("b"), error));
        QCOMPARE(error, std::error_code(EEXIST, std::generic_category()));
        QCOMPARE(TestFiles::read(dir.filePath("b")), QByteArray("old"));

        QVERIFY(!FS::clone_file(dir.filePath("missing"), dir.filePath("c"), error));
        QCOMPARE(error.value(), ENOENT);
        QVERIFY(!QFileInfo::exists(dir.filePath("c")));
    }

    void cloneFileAcrossVolumesIsRefused()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("a"), "a"));
        QTemporaryDir other("/dev/shm/th-clone-XXXXXX");
        // /dev/shm is usually a volume of its own but need not exist or be separate, so the root
        // paths are compared before anything is expected.
        if (!other.isValid() || FS::statFS(other.path()).rootPath == FS::statFS(dir.path()).rootPath)
            QSKIP("no second volume here");
        std::error_code error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^reflink/clone must be to the same device"));
        // Between volumes there is no fallback to copying, unlike on a single volume that cannot
        // clone. The caller gets not_supported and has to copy by itself.
        QVERIFY(!FS::clone_file(dir.filePath("a"), other.filePath("a"), error));
        QCOMPARE(error, std::make_error_code(std::errc::not_supported));
        QVERIFY(!QFileInfo::exists(other.filePath("a")));
    }

    void runRefusedWithoutCloneSupport()
    {
        QTemporaryDir dir;
        if (FS::canCloneOnFS(dir.path()))
            QSKIP("the temporary folder can clone here");
        QVERIFY(TestFiles::write(dir.filePath("src/a"), "a"));
        FS::clone cloner(dir.filePath("src"), dir.filePath("dst"));
        QSignalSpy failed(&cloner, &FS::clone::cloneFailed);
        QSignalSpy cloned(&cloner, &FS::clone::fileCloned);
        // A dry run is refused just like a real one, so two rounds give two cloneFailed signals.
        // Each announcement covers one message, so it has to be inside the loop.
        for (bool dryRun : {true, false}) {
            QTest::ignoreMessage(QtWarningMsg, "Can not clone: not same device or not clone/reflink filesystem");
            QVERIFY(!cloner(dryRun));
        }
        QCOMPARE(failed.count(), 2);
        // The run is turned down as a whole, so the signal names the two folders and not a file
        // inside them.
        QCOMPARE(failed.first(), QVariantList({dir.filePath("src"), dir.filePath("dst")}));
        QCOMPARE(cloned.count(), 0);
        QCOMPARE(cloner.clonedCount(), 0);
        QVERIFY(!QFileInfo::exists(dir.filePath("dst")));
    }

    void runOnACloneCapableVolume()
    {
        const QString base = cloneCapableFolder();
        if (base.isEmpty())
            QSKIP("set TH_CLONE_TEST_DIR to a folder on a reflink-capable volume to run this");
        QTemporaryDir dir(base + "/th-clone-XXXXXX");
        QVERIFY(dir.isValid());
        QVERIFY(TestFiles::write(dir.filePath("src/a.txt"), "a"));
        QVERIFY(TestFiles::write(dir.filePath("src/.hidden"), "h"));
        QVERIFY(TestFiles::write(dir.filePath("src/d/e/f.txt"), "f"));
        QVERIFY(TestFiles::write(dir.filePath("src/skip.log"), "log"));
        QVERIFY(QDir().mkpath(dir.filePath("src/empty")));
        // This file stands in the way of one clone and makes the real run fail in exactly one
        // place.
        QVERIFY(TestFiles::write(dir.filePath("dst/d/e/f.txt"), "already there"));

        FS::clone cloner(dir.filePath("src"), dir.filePath("dst"));
        // A path for which the filter returns true is left out, so skip.log is neither counted nor
        // cloned.
        cloner.setFilter([](const QString &path) { return path.endsWith(".log"); });
        QVERIFY(cloner(true));
        QCOMPARE(cloner.clonedCount(), 3);
        QVERIFY(!QFileInfo::exists(dir.filePath("dst/a.txt")));

        // The spy is attached after the dry run and so records signals from the real run only.
        QSignalSpy failed(&cloner, &FS::clone::cloneFailed);
        QVERIFY(!cloner(false));
        // The count starts afresh with each run: three files less the blocked f.txt leave 2, where
        // a running total would give 5. The two others arrive although the run as a whole returns
        // false.
        QCOMPARE(cloner.clonedCount(), 2);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(TestFiles::read(dir.filePath("dst/.hidden")), QByteArray("h"));
        QCOMPARE(TestFiles::read(dir.filePath("dst/d/e/f.txt")), QByteArray("already there"));
        // Folders come into being only for the files inside them, so an empty one does not arrive.
        QVERIFY(!QFileInfo::exists(dir.filePath("dst/empty")));
        QVERIFY(!QFileInfo::exists(dir.filePath("dst/skip.log")));
    }
};

QTEST_GUILESS_MAIN(FolderCloneTest)
#include "tst_FolderClone.moc"
