/*
 * Tests reading archives: listing and finding entries, walking them with a callback, the limits on
 * format and inflated size, and writing single entries to disk. The archives come from the fixture
 * header, a few being damaged afterwards by editing the file. Failures are checked twice, by the
 * return value and by the logged message, which has to be announced with ignoreMessage() before
 * the call that causes it. The later tests bring in the disk writer and check links against a root
 * folder that is already filled.
 */
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "ArchiveFixture.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"

using namespace ArchiveFixture;
using KVLZip::ArchiveReader;

// One temporary folder serves the whole run, so archives of the same name replace each other; a
// test that needs its archive unchanged must not build another under that name meanwhile.
class ArchiveReaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Stops the program when the archive can't be built: QVERIFY returns without a value and so
    // can't be used in a function that returns a path.
    QString archiveOf(const QString &name, const QList<Entry> &entries, const char *format = "zip")
    {
        const QString path = m_dir.filePath(name);
        if (!ArchiveFixture::write(path, entries, format))
            qFatal("could not build the fixture %s", qPrintable(name));
        return path;
    }

private slots:
    // The root counts as present under any of its three spellings even before a listing is made,
    // while a file that is really in the archive is unknown until collectFiles() has run.
    void existsBeforeCollecting()
    {
        ArchiveReader reader(archiveOf("pack.zip", {fileEntry("pack.mcmeta")}));
        QVERIFY(reader.exists(""));
        QVERIFY(reader.exists("/"));
        QVERIFY(reader.exists("."));
        QVERIFY(!reader.exists("pack.mcmeta"));
    }

    void exists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::newRow("file") << "pack.mcmeta" << true;
        QTest::newRow("leading slash") << "/pack.mcmeta" << true;
        QTest::newRow("other case") << "PACK.MCMETA" << true;
        QTest::newRow("folder") << "assets" << true;
        QTest::newRow("folder with slash") << "assets/" << true;
        QTest::newRow("folder other case") << "ASSETS" << true;
        // "asset" is the start of "assets/icon.png" but not a whole path part, so it must not pass
        // for a folder.
        QTest::newRow("name prefix is no folder") << "asset" << false;
        // Cleaning can't remove this "..", as there is no part before it; it leads out of the
        // archive. In the next row "assets/.." cancels out and "pack.mcmeta" remains.
        QTest::newRow("parent") << "../pack.mcmeta" << false;
        QTest::newRow("cleaned first") << "assets/../pack.mcmeta" << true;
        QTest::newRow("dot dot") << ".." << false;
    }
    void exists()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        ArchiveReader reader(archiveOf("pack.zip", {folderEntry("assets/"), fileEntry("assets/icon.png"), fileEntry("pack.mcmeta")}));
        // With true, folder entries are left out of the list. The rows asking for "assets" must
        // succeed all the same, though the list names just the file below it.
        QVERIFY(reader.collectFiles(true));
        QCOMPARE(reader.getFiles(), QStringList({"assets/icon.png", "pack.mcmeta"}));
        QCOMPARE(reader.exists(path), expected);
    }

    void collectFiles()
    {
        ArchiveReader reader(archiveOf("tree.zip", {folderEntry("a/"), fileEntry("a/b.txt"), folderEntry("c/")}));
        QVERIFY(reader.collectFiles(false));
        QCOMPARE(reader.getFiles(), QStringList({"a/", "a/b.txt", "c/"}));
        QVERIFY(reader.collectFiles(true));
        // A second call appends to the list and does not start it anew: three names from the first
        // call, then "a/b.txt" once more.
        QCOMPARE(reader.getFiles(), QStringList({"a/", "a/b.txt", "c/", "a/b.txt"}));
    }

    // Unlike exists(), which ignores case, this search wants the exact name. The failed searches
    // come first to show that the same reader starts again from the first entry.
    void goToFileIsExact()
    {
        ArchiveReader reader(archiveOf("pack.zip", {fileEntry("assets/icon.png", "png"), fileEntry("pack.mcmeta", "{\"pack\":{}}")}));
        QVERIFY(!reader.goToFile("PACK.MCMETA"));
        QVERIFY(!reader.goToFile("missing"));
        auto cursor = reader.goToFile("pack.mcmeta");
        QVERIFY(cursor);
        QCOMPARE(cursor->filename(), QString("pack.mcmeta"));
        int status = 0;
        QCOMPARE(cursor->readAll(&status), QByteArray("{\"pack\":{}}"));
        QCOMPARE(status, 1);  // ARCHIVE_EOF
        // The data has been read to its end, so a second read gives nothing.
        QCOMPARE(cursor->readAll(), QByteArray());
    }

    void unreadableArchive()
    {
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open archive file:"));
        ArchiveReader reader(m_dir.filePath("missing.zip"));
        QVERIFY(!reader.parse([](ArchiveReader::File *) { return true; }));
        // One announcement covers one message, so the second attempt to open needs its own.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open archive file:"));
        QVERIFY(!reader.goToFile("x"));
    }

    void stopFlag()
    {
        ArchiveReader reader(archiveOf("four.zip", {fileEntry("1"), fileEntry("2"), fileEntry("3"), fileEntry("4")}));
        int visited = 0;
        QVERIFY(reader.parse([&](ArchiveReader::File *f, bool &stop) {
            // Reads as stop = (++visited == 2): false at the first entry, true at the second.
            // Stopping this way is no failure, so parse() still returns true and entries 3 and 4
            // are not visited.
            stop = ++visited == 2;
            return f->skip();
        }));
        QCOMPARE(visited, 2);
    }

    // Returning false means an error, in contrast to the stop flag: the walk ends at entry "1" and
    // parse() fails.
    void refusingCallbackFailsTheWalk()
    {
        ArchiveReader reader(archiveOf("two.zip", {fileEntry("1"), fileEntry("2")}));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to parse file: \"1\""));
        QVERIFY(!reader.parse([](ArchiveReader::File *) { return false; }));
    }

    // A damaged header is no end of the archive: the walk fails after the good entries.
    void damagedHeaderFailsTheWalk()
    {
        const QString path = archiveOf("damaged.tar", {fileEntry("1", "one"), fileEntry("2", "two"), fileEntry("3", "three")}, "ustar");
        QFile tar(path);
        QVERIFY(tar.open(QIODevice::ReadWrite));
        // In ustar an entry takes a 512-byte header and its data rounded up to 512 bytes. The
        // first two entries, with 3 bytes each, fill 2 * 1024 = 2048 bytes, so the third header
        // starts there. Overwriting the 8 bytes of its checksum makes the header invalid and
        // leaves the entries before it readable.
        tar.seek(2048 + 148);  // checksum field of the third header
        tar.write("99999999");
        tar.close();

        ArchiveReader reader(path);
        QStringList seen;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to read the next entry"));
        QVERIFY(!reader.parse([&](ArchiveReader::File *f) {
            seen << f->filename();
            return f->skip();
        }));
        QCOMPARE(seen, QStringList({"1", "2"}));
        // collectFiles() walks the archive from the start again and meets the same damage, hence a
        // second message.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to read the next entry"));
        QVERIFY(!reader.collectFiles());
    }

    void truncatedArchiveFails()
    {
        const QString path = archiveOf("cut.tar", {fileEntry("1", QByteArray(5000, 'x')), fileEntry("2", "two")}, "ustar");
        QFile tar(path);
        // After the 512-byte header 2488 of the 5000 data bytes are left, so the archive ends in
        // the middle of the first entry. The pattern below is kept loose because the failure may
        // be noticed while skipping data or at the next header.
        QVERIFY(tar.resize(3000));
        ArchiveReader reader(path);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to"));
        QVERIFY(!reader.collectFiles());
    }

    // Zip alone opens only zips: another format, or a zip inside a compression, fails at once
    // instead of being decompressed whole; every format opens otherwise.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("zipOnly");
        QTest::addColumn<bool>("opens");
        QTest::newRow("zip, zip alone") << "zip" << "" << true << true;
        QTest::newRow("tar, zip alone") << "ustar" << "" << true << false;
        QTest::newRow("bzip2 tar, zip alone") << "ustar" << "bzip2" << true << false;
        // The content is a zip, but the compression around it has to be undone to see that, so the
        // strict mode refuses it.
        QTest::newRow("gzip zip, zip alone") << "zip" << "gzip" << true << false;
        QTest::newRow("bzip2 tar, any format") << "ustar" << "bzip2" << false << true;
        QTest::newRow("gzip zip, any format") << "zip" << "gzip" << false << true;
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, filter);
        QFETCH(bool, zipOnly);
        QFETCH(bool, opens);
        // All the files end in ".zip" whatever they hold, for example "ustar-bzip2-1.zip", so the
        // outcome can't depend on the extension.
        const QString path = m_dir.filePath(QStringLiteral("%1-%2-%3.zip").arg(format, filter).arg(zipOnly));
        QVERIFY(ArchiveFixture::write(path, {fileEntry("pack.mcmeta", "{}")}, qPrintable(format),
                                      filter.isEmpty() ? nullptr : qPrintable(filter)));
        ArchiveReader reader(path, zipOnly ? ArchiveReader::Formats::ZipOnly : ArchiveReader::Formats::Any);
        if (!opens)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to open archive file:"));
        QCOMPARE(reader.collectFiles(), opens);
        // An archive that was refused must leave the list empty.
        QCOMPARE(reader.getFiles(), opens ? QStringList{"pack.mcmeta"} : QStringList{});
    }

    // A walk hands out at most its bound of inflated bytes, all entries together; skipped
    // entries cost nothing, and each walk starts afresh.
    void inflationBound_data()
    {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("readAll");  // false: the first two entries are skipped
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<bool>("walked");
        const qint64 mib = 1024 * 1024;
        QTest::newRow("no bound") << qint64(-1) << true << QStringList{"1", "2", "3"} << true;
        QTest::newRow("all three fit") << 3 * mib << true << QStringList{"1", "2", "3"} << true;
        // After two entries 3145727 - 2097152 = 1048575 bytes are left, one fewer than the third
        // entry needs, so the third is refused and the walk fails.
        QTest::newRow("one byte short") << 3 * mib - 1 << true << QStringList{"1", "2"} << false;
        QTest::newRow("room for one") << mib << true << QStringList{"1"} << false;
        // The bound equals one entry. The first two are skipped without using it up, so the third
        // still fits exactly.
        QTest::newRow("skipped entries cost nothing") << mib << false << QStringList{"3"} << true;
    }
    void inflationBound()
    {
        QFETCH(qint64, bound);
        QFETCH(bool, readAll);
        QFETCH(QStringList, read);
        QFETCH(bool, walked);
        const QByteArray mib(1024 * 1024, '\0');
        const QString path = archiveOf("zeros.zip", {fileEntry("1", mib), fileEntry("2", mib), fileEntry("3", mib)});
        ArchiveReader reader(path, ArchiveReader::Formats::ZipOnly, bound);
        // The second round uses the same reader. If the count carried over, the row in which all
        // three fit would fail here.
        for (int walk = 0; walk < 2; ++walk) {
            QStringList got;
            if (!walked) {
                // Going over the bound is logged twice: a warning, then the error that ends the
                // walk.
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("would inflate more than"));
                QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Failed to read the next entry .* would inflate more than"));
            }
            QCOMPARE(reader.parse([&](ArchiveReader::File *f) {
                if (!readAll && f->filename() != QLatin1String("3"))
                    return f->skip();
                // The limit passed here is twice the entry's size, so the bound of the reader is
                // what stops a read, not this argument.
                const auto data = f->readAtMost(2 * mib.size());
                if (data && *data == mib)
                    got << f->filename();
                // Returns true even if the read gave nothing; a failing walk must therefore come
                // from the reader, not from a refusing callback.
                return true;
            }),
                     walked);
            QCOMPARE(got, read);
        }
    }

    void dateTimeMilliseconds()
    {
        Entry entry = fileEntry("f");
        // 1999999 ns is just short of 2 ms, so the expected single millisecond shows that the rest
        // is cut off and not rounded.
        entry.mtimeNsec = 1999999;
        ArchiveReader reader(archiveOf("time.tar", {entry}, "pax"));
        auto cursor = reader.goToFile("f");
        QVERIFY(cursor);
        QCOMPARE(cursor->dateTime(), QDateTime::fromSecsSinceEpoch(1700000000).addMSecs(1));
    }

    // A folder and a symlink both don't count, even though the link points to a file of the
    // archive.
    void isFile()
    {
        ArchiveReader reader(archiveOf("kinds.tar", {folderEntry("d/"), fileEntry("d/f"), symlinkEntry("l", "d/f")}, "pax"));
        QStringList files;
        QVERIFY(reader.parse([&](ArchiveReader::File *f) {
            if (f->isFile())
                files << f->filename();
            return f->skip();
        }));
        QCOMPARE(files, QStringList({"d/f"}));
    }

    // Link entries written with a root are judged on the tree below the root as it stands on
    // disk, not on their text alone.
    void linksAgainstRoot_data()
    {
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<bool>("hard");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("written");
        // The rows refer to the tree that the test builds: the root "r" holds "x", "d/y", the link
        // "out" to a folder beside the root and the link "inner" to "d". Here "../b" from "a/l"
        // gives "r/b"; that file does not exist, and a link to it is still fine.
        QTest::newRow("symlink to a sibling folder's file") << "a/l" << false << "../b" << true;
        QTest::newRow("symlink two levels out") << "a/l" << false << "../../x" << false;
        QTest::newRow("symlink to an absolute path") << "l" << false << "/etc" << false;
        QTest::newRow("symlink to a sibling sharing the root's prefix") << "l" << false << "../r-x/f" << false;
        QTest::newRow("symlink placed in a sibling sharing the root's prefix") << "../r-x/l" << false << "f" << false;
        QTest::newRow("symlink to the root itself") << "l" << false << "." << false;
        // As text this stays below the root, but "out" on disk leads away from it, so the path has
        // to be resolved through existing links.
        QTest::newRow("symlink into an existing link out") << "l" << false << "out/secret" << false;
        QTest::newRow("symlink placed through a link out") << "out/l" << false << "x" << false;
        QTest::newRow("symlink stepping back out of a folder not there yet") << "l" << false << "later/../../x" << false;
        // As text this is "d/x", which is inside. "later" does not exist yet, though, and could
        // become a link elsewhere, after which ".." would start from another place; so it is
        // refused.
        QTest::newRow("symlink stepping back through a part not there yet, inside as text") << "d/l" << false << "later/../x" << false;
        // The missing folders here are those the link is placed in, not parts of its target: from
        // "new/deeper" two steps up is the root, which gives "r/x".
        QTest::newRow("symlink whose parent is still to be made") << "new/deeper/l" << false << "../../x" << true;
        QTest::newRow("symlink into an inner link") << "l" << false << "inner/x" << true;
        QTest::newRow("hard link to a file of the root") << "h" << true << "x" << true;
        QTest::newRow("hard link out") << "h" << true << "../x" << false;
        QTest::newRow("hard link to an absolute path") << "h" << true << "/etc/passwd" << false;
        QTest::newRow("hard link through a link out") << "h" << true << "out/secret" << false;
    }
    // Writes one link entry below the prepared root and checks the returned result, the link on
    // disk and the folder outside, which must be unchanged in either case.
    void linksAgainstRoot()
    {
        QFETCH(QString, entryName);
        QFETCH(bool, hard);
        QFETCH(QString, target);
        QFETCH(bool, written);

        QTemporaryDir work;
        const QString root = work.filePath("r");
        const QString outside = work.filePath("outside");
        QVERIFY(TestFiles::write(root + "/x", "inside"));
        QVERIFY(TestFiles::write(root + "/d/y", "inside too"));
        QVERIFY(TestFiles::write(outside + "/secret", "secret"));
        QVERIFY(QFile::link(outside, root + "/out"));
        // A relative link: "d" is read from the link's own folder and so means "r/d".
        QVERIFY(QFile::link("d", root + "/inner"));

        const QString archivePath = work.filePath("links.tar");
        QVERIFY(ArchiveFixture::write(archivePath, {hard ? hardlinkEntry(entryName, target) : symlinkEntry(entryName, target)}, "pax"));

        ArchiveReader reader(archivePath);
        auto disk = KVLZip::ArchiveWriter::createDiskWriter();
        bool result = false;
        if (!written)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("file outside root"));
        QVERIFY(reader.parse([&](ArchiveReader::File *f) {
            // The result is kept aside and the callback returns true, so a refused link shows in
            // result and does not fail the walk as well.
            result = f->writeFile(disk.get(), root + "/" + entryName, QDir(root), false);
            return true;
        }));
        QCOMPARE(result, written);
        const QFileInfo made(root + "/" + entryName);
        // exists() follows the link and is false for one that dangles, such as "a/l" to "../b";
        // isSymLink() catches those.
        QCOMPARE(made.exists() || made.isSymLink(), written);
        QCOMPARE(TestFiles::read(outside + "/secret"), QByteArray("secret"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"secret"}));
    }

    // The target of a hard link names a file of the archive: it must not be taken from the
    // process's working folder.
    void hardLinkIsBoundToTheRoot()
    {
        QTemporaryDir work;
        const QString root = work.filePath("r");
        QVERIFY(TestFiles::write(root + "/x", "from the archive"));
        // A decoy of the same name: if the link were bound to the working folder, the bytes read
        // at the end would be these.
        QVERIFY(TestFiles::write(work.filePath("x"), "from the working folder"));
        const QString previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        // Goes back even when a QVERIFY leaves the test early. Declared after the temporary
        // folder, the guard runs before that folder is removed.
        auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

        const QString archivePath = work.filePath("h.tar");
        QVERIFY(ArchiveFixture::write(archivePath, {hardlinkEntry("h", "x")}, "pax"));
        ArchiveReader reader(archivePath);
        auto disk = KVLZip::ArchiveWriter::createDiskWriter();
        // The link text "x" is relative, and the system would look it up in the working folder; it
        // has to be joined with the root first, giving "r/x".
        QVERIFY(reader.parse([&](ArchiveReader::File *f) { return f->writeFile(disk.get(), root + "/h", QDir(root), false); }));
        QCOMPARE(TestFiles::read(root + "/h"), QByteArray("from the archive"));
    }

    // The destination "out" does not lie below the root "elsewhere", yet both files are written:
    // the root is applied to link entries, and for plain files the caller has to check the path
    // before calling writeFile().
    void plainEntriesAreTheCallersAffair()
    {
        QTemporaryDir work;
        const QString archivePath = work.filePath("p.zip");
        QVERIFY(ArchiveFixture::write(archivePath, {fileEntry("a.txt", "a"), fileEntry("empty", "")}));
        ArchiveReader reader(archivePath);
        auto disk = KVLZip::ArchiveWriter::createDiskWriter();
        QVERIFY(reader.parse([&](ArchiveReader::File *f) {
            return f->writeFile(disk.get(), work.filePath("out/" + f->filename()), QDir(work.filePath("elsewhere")), false);
        }));
        QCOMPARE(TestFiles::read(work.filePath("out/a.txt")), QByteArray("a"));
        // An entry without data must still give a file, although no block is ever written to it.
        QVERIFY(QFileInfo(work.filePath("out/empty")).isFile());
        QCOMPARE(QFileInfo(work.filePath("out/empty")).size(), 0);
    }
};

QTEST_GUILESS_MAIN(ArchiveReaderTest)
#include "tst_ArchiveReader.moc"
