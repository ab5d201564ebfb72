/*
 * Checks how file system names are turned into FilesystemType values, what each type allows, and
 * what FS reports about real volumes. The name and capability tests need no disk. The volume tests
 * take their expected values from QStorageInfo or from FS itself, so they do not depend on which
 * file system holds the temporary folder. The rest cover hard link counts, for which the test
 * makes a link through the POSIX call.
 */
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/FilesystemInfo.h"

#include <unistd.h>

using FS::FilesystemType;
// The table columns store their values in QVariant, which needs the enum to be a known metatype.
// The macro has to stand outside any namespace and before the first use in addColumn().
Q_DECLARE_METATYPE(FS::FilesystemType)

class FilesystemInfoTest : public QObject {
    Q_OBJECT

private slots:
    void typeNames_data()
    {
        QTest::addColumn<FilesystemType>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("ext 2/3/4") << FilesystemType::EXT_2_3_4 << "EXT2/3/4";
        QTest::newRow("ext") << FilesystemType::EXT << "EXT";
        QTest::newRow("old ext2") << FilesystemType::EXT_2_OLD << "EXT_2_OLD";
        QTest::newRow("unknown") << FilesystemType::UNKNOWN << "UNKNOWN";
        // A number that matches no listed type still has to give a printable name.
        QTest::newRow("out of range") << FilesystemType(99) << "UNKNOWN";
    }
    void typeNames()
    {
        QFETCH(FilesystemType, type);
        QFETCH(QString, name);
        QCOMPARE(FS::getFilesystemTypeName(type), name);
    }

    // The exact lookup wants the whole name, while the fuzzy one is content with a known name
    // inside the text. "exfat" is unknown to the first and FAT to the second, because it contains
    // "fat". The two can also differ on a name both know: "ext4" is EXT_2_3_4 exactly but EXT
    // fuzzily, and "hfsplus" becomes HFS.
    void typeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FilesystemType>("exact");
        QTest::addColumn<FilesystemType>("fuzzy");
        QTest::newRow("ext4") << "ext4" << FilesystemType::EXT_2_3_4 << FilesystemType::EXT;
        QTest::newRow("ext") << "ext" << FilesystemType::EXT << FilesystemType::EXT;
        QTest::newRow("ext2/3/4") << "ext2/3/4" << FilesystemType::EXT_2_3_4 << FilesystemType::EXT;
        QTest::newRow("hfs+") << "hfs+" << FilesystemType::UNKNOWN << FilesystemType::HFS;
        QTest::newRow("hfsplus") << "hfsplus" << FilesystemType::HFSPLUS << FilesystemType::HFS;
        QTest::newRow("exfat") << "exfat" << FilesystemType::UNKNOWN << FilesystemType::FAT;
        QTest::newRow("vfat") << "vfat" << FilesystemType::UNKNOWN << FilesystemType::FAT;
        QTest::newRow("apfs") << "apfs" << FilesystemType::APFS << FilesystemType::APFS;
        QTest::newRow("btrfs") << "btrfs" << FilesystemType::BTRFS << FilesystemType::BTRFS;
        QTest::newRow("xfs") << "xfs" << FilesystemType::XFS << FilesystemType::XFS;
        QTest::newRow("fuseblk") << "fuseblk" << FilesystemType::FUSEBLK << FilesystemType::FUSEBLK;
        QTest::newRow("tmpfs") << "tmpfs" << FilesystemType::UNKNOWN << FilesystemType::UNKNOWN;
        QTest::newRow("empty") << "" << FilesystemType::UNKNOWN << FilesystemType::UNKNOWN;
    }
    void typeFromText()
    {
        QFETCH(QString, text);
        QFETCH(FilesystemType, exact);
        QFETCH(FilesystemType, fuzzy);
        QCOMPARE(FS::getFilesystemType(text), exact);
        QCOMPARE(FS::getFilesystemTypeFuzzy(text), fuzzy);
    }

    // An unknown file system is treated differently by the two questions: cloning is denied, since
    // it needs special support, while linking is allowed and FAT is refused by name.
    void capabilities()
    {
        for (auto type : {FilesystemType::BTRFS, FilesystemType::APFS, FilesystemType::ZFS, FilesystemType::XFS,
                          FilesystemType::REFS, FilesystemType::BCACHEFS})
            QVERIFY(FS::canCloneOnFS(type));
        for (auto type : {FilesystemType::EXT_2_3_4, FilesystemType::EXT, FilesystemType::NTFS, FilesystemType::UNKNOWN})
            QVERIFY(!FS::canCloneOnFS(type));
        QVERIFY(!FS::canLinkOnFS(FilesystemType::FAT));
        QVERIFY(FS::canLinkOnFS(FilesystemType::UNKNOWN));
        QVERIFY(FS::canLinkOnFS(FilesystemType::EXT_2_3_4));
    }

    void statOfMissingPathReportsNearestVolume()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("a/b/c");
        // None of a, a/b and a/b/c exists, so the search climbs three levels to the temporary
        // folder. A path that does exist is its own answer.
        QCOMPARE(FS::nearestExistentAncestor(missing), dir.path());
        QCOMPARE(FS::nearestExistentAncestor(dir.path()), dir.path());

        const QStorageInfo storage(dir.path());
        const FS::FilesystemInfo info = FS::statFS(missing);
        QCOMPARE(info.rootPath, storage.rootPath());
        QCOMPARE(info.fsTypeName, QString::fromUtf8(storage.fileSystemType()));
        // statFS() uses the fuzzy lookup, so a volume named "ext4" is reported as EXT and not as
        // EXT_2_3_4. Code that compares fsType has to expect the broader value.
        QCOMPARE(info.fsType, FS::getFilesystemTypeFuzzy(info.fsTypeName));
        QVERIFY(info.bytesTotal > 0);
        QCOMPARE(FS::canCloneOnFS(missing), FS::canCloneOnFS(info.fsType));
    }

    void relativeMissingPathIsMadeAbsolute()
    {
        // Climbing from a relative path runs out of parents after two steps. The answer must then
        // be the working folder as an absolute path, not an empty string or a dot.
        const QString found = FS::nearestExistentAncestor("no-such-folder-here/deeper");
        QCOMPARE(found, QDir::currentPath());
    }

    void cloneNeedsOneVolume()
    {
        QTemporaryDir dir;
        // The expected value is asked of the volume first, so the test holds on file systems with
        // and without cloning. Neither x nor y exists; canClone() has to judge them by the folder
        // they would lie in.
        const bool capable = FS::canCloneOnFS(dir.path());
        QCOMPARE(FS::canClone(dir.filePath("x"), dir.filePath("y")), capable);
        // /proc is always a volume of its own and cannot clone
        QVERIFY(!FS::canClone(dir.path(), "/proc"));
    }

    void hardLinks()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("f");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(FS::hardLinkCount(file), 1);
        // A symbolic link is a file of its own that only names its target, so the count stays at
        // 1. A hard link is a second name for the same file and raises it to 2.
        QVERIFY(QFile::link(file, dir.filePath("symlink")));
        QCOMPARE(FS::hardLinkCount(file), 1);
        // QFile::link() makes symbolic links here, so the system call is used. encodeName() turns
        // the names into the bytes the file system expects, and 0 means success.
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(dir.filePath("hard")).constData()), 0);
        QCOMPARE(FS::hardLinkCount(file), 2);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to count hard links for .*missing"));
        // An existing file has a count of at least 1, so 0 can only mean that the count failed.
        QCOMPARE(FS::hardLinkCount(dir.filePath("missing")), 0);
    }
};

QTEST_GUILESS_MAIN(FilesystemInfoTest)
#include "tst_FilesystemInfo.moc"
