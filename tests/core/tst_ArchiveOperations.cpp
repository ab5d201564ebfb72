/*
 * Extracts, packs and merges real archives in temporary folders and compares the resulting trees
 * with what is expected. Most tests build an archive with write(), run one KVLZip call on it and
 * read the disk back through treeOf() or TestFiles. The table-driven tests run their rows with
 * both landings, staged and direct, or with two archive formats. Each test makes its own
 * QTemporaryDir, so no state passes from one to the next.
 */
#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "support/TestFiles.h"
#include "support/ZipFixture.h"

#include "ArchiveFixture.h"
#include "core/archive/ArchiveReader.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/KVLZip.h"

using namespace ArchiveFixture;

namespace {

// Every path below a folder, relative, folders with a trailing "/", links not followed.
QStringList treeOf(const QString &root)
{
    QStringList found;
    // Hidden and System widen the listing to dot files and to links that point nowhere; without
    // them a stray leftover could go unseen.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // isDir() follows links, so a link to a folder needs the second test to be listed without
        // the slash.
        found << QDir(root).relativeFilePath(path) + (info.isDir() && !info.isSymLink() ? "/" : "");
    }
    // The iterator promises no order; sorting lets callers compare with a plain list.
    found.sort();
    return found;
}

}  // namespace

// QTest stores column values as QVariant, so types used in addColumn and QFETCH must be known to
// the meta type system.
Q_DECLARE_METATYPE(QList<ArchiveFixture::Entry>)
Q_DECLARE_METATYPE(KVLZip::Landing)

class ArchiveOperationsTest : public QObject {
    Q_OBJECT

private slots:
    // Takes the entries below one folder of the archive and cuts that folder off their names:
    // "overrides/config/a.cfg" lands as "config/a.cfg", while "mods/b.jar" is left out.
    void extractSubFolder()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("pack.zip");
        QVERIFY(write(zip, {fileEntry("overrides/config/a.cfg", "cfg"), fileEntry("mods/b.jar", "jar"), fileEntry("overrides/top.txt", "top")}));
        const QString target = dir.filePath("target");
        const auto extracted = KVLZip::extractDir(zip, "overrides/", target);
        QVERIFY(extracted);
        // The returned list holds full destination paths of files; the folder "config" made on the
        // way is not in it.
        QCOMPARE(*extracted, QStringList({target + "/config/a.cfg", target + "/top.txt"}));
        QCOMPARE(treeOf(target), QStringList({"config/", "config/a.cfg", "top.txt"}));
        QCOMPARE(TestFiles::read(target + "/config/a.cfg"), QByteArray("cfg"));
        // nothing of the staging folder is left beside the target
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"pack.zip", "target"}));
    }

    // Extraction into a filled target merges file by file: same names are replaced, and files the
    // archive does not name stay, even inside a folder that both sides have.
    void extractIntoExistingFolderReplacesFiles()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("a.zip");
        QVERIFY(write(zip, {fileEntry("keep/new.txt", "new"), fileEntry("same.txt", "from zip")}));
        const QString target = dir.filePath("target");
        QVERIFY(TestFiles::write(target + "/same.txt", "old"));
        QVERIFY(TestFiles::write(target + "/keep/old.txt", "old"));
        QVERIFY(TestFiles::write(target + "/untouched.txt", "mine"));
        QVERIFY(KVLZip::extractDir(zip, target));
        QCOMPARE(TestFiles::read(target + "/same.txt"), QByteArray("from zip"));
        QCOMPARE(TestFiles::read(target + "/keep/old.txt"), QByteArray("old"));
        QCOMPARE(TestFiles::read(target + "/keep/new.txt"), QByteArray("new"));
        QCOMPARE(TestFiles::read(target + "/untouched.txt"), QByteArray("mine"));
    }

    // The sub-folder argument is compared as text, not as a path part. "overrides" without a slash
    // matches "overridesX/a.txt" and leaves "X/a.txt"; callers who mean the folder must pass
    // "overrides/".
    void namesAreTextPrefixes()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("a.zip");
        QVERIFY(write(zip, {fileEntry("overridesX/a.txt"), fileEntry("/abs/x.txt"), fileEntry("C:/drive.txt")}));
        const QString target = dir.filePath("t");
        QVERIFY(KVLZip::extractDir(zip, "overrides", target));
        QCOMPARE(treeOf(target), QStringList({"X/", "X/a.txt"}));

        const QString whole = dir.filePath("w");
        // Without a sub-folder all three entries are taken: the leading "/" is dropped and the
        // colon of the drive becomes "-", so both turn into ordinary relative names.
        QVERIFY(KVLZip::extractDir(zip, whole));
        // absolute names and drive letters stay inside
        QCOMPARE(treeOf(whole), QStringList({"C-/", "C-/drive.txt", "abs/", "abs/x.txt", "overridesX/", "overridesX/a.txt"}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"a.zip", "t", "w"}));
    }

    // Each archive holds good entries first and one hostile entry; nothing may appear outside
    // the target, and a staged extraction leaves the target as it was. Written straight into
    // the target, the good entries may stay there: its owner throws the folder away.
    void hostileEntries_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<KVLZip::Landing>("landing");
        const Entry good = fileEntry("good.txt", "good");
        // Both landings get the same cases, since they promise different things about what may be
        // left in the target after a failure.
        for (const auto landing : {KVLZip::Landing::Staged, KVLZip::Landing::Direct}) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(QString(landing == KVLZip::Landing::Staged ? "staged: " : "direct: ") + name));
            };
            const auto add = [&](const char *name, const QList<Entry> &entries) { row(name) << entries << landing; };
            add("parent", {good, fileEntry("../evil.txt")});
            add("two parents", {good, fileEntry("../../evil.txt")});
            // Steps into "a", back to the target and one further up, so it would land at
            // "deep/evil.txt"; a check on leading dots alone would not notice.
            add("parent inside a path", {good, fileEntry("a/../../evil.txt")});
            add("parent with a drive letter", {good, fileEntry("C:/../../evil.txt")});
            add("absolute path with parents", {good, fileEntry("/../evil.txt")});
            // Resolves to "deep/target-x/f", whose text begins with "deep/target". A prefix
            // comparison without the closing slash would take it for inside.
            add("sibling sharing the target's prefix", {good, fileEntry("../target-x/f")});
            // "deep/outside" is really there when the test runs, so this link would lead to an
            // existing folder.
            add("symlink out", {good, symlinkEntry("link", "../outside")});
            add("symlink into a sibling sharing the target's prefix", {good, symlinkEntry("l", "../target-x/f")});
            add("absolute symlink", {good, symlinkEntry("link", "/etc")});
            add("symlink out, then a file through it", {good, symlinkEntry("link", ".."), fileEntry("link/evil.txt")});
            // The link itself stays inside the target, yet the extraction has to fail: files are
            // not written through a link that the archive brought along.
            add("inner symlink, then a file through it", {good, folderEntry("sub/"), symlinkEntry("in", "sub"), fileEntry("in/x.txt")});
            // "later" does not exist when "l" is met, so there is nothing on disk to resolve. As
            // text the target goes down one part and up two, ending beside the target folder.
            add("symlink stepping out of a folder made later", {good, symlinkEntry("l", "later/../../evil.txt"), symlinkEntry("later", "sub")});
            // read as text the first link stays inside; once "later" is a link to a shallower
            // folder, its ".." climb out
            add("symlink stepping back through a part a later link takes",
                {good, folderEntry("a/b/"), folderEntry("sub/"), symlinkEntry("a/b/l", "later/../../../evil.txt"), symlinkEntry("a/b/later", "../../sub")});
            // Names the file that the test puts at "deep/outside/secret.txt"; a link made to it
            // would share its bytes.
            add("hard link out", {good, hardlinkEntry("h", "../outside/secret.txt")});
            add("hard link to an absolute path", {good, hardlinkEntry("h", "/etc/passwd")});
        }
    }
    // Lays out a target with a file of its own and a neighbour folder, extracts, and compares the
    // whole temporary tree with the one before. A row passes when the extraction reports an error,
    // lists nothing as extracted and leaves the surroundings as they were.
    void hostileEntries()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(KVLZip::Landing, landing);
        QTemporaryDir dir;
        const QString archive = dir.filePath("hostile.tar");
        QVERIFY(write(archive, entries, "pax"));
        // Two levels down on purpose: one ".." ends in "deep", two end in the temporary folder
        // itself, and both places are covered by treeOf(dir.path()).
        const QString target = dir.filePath("deep/target");
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        QVERIFY(TestFiles::write(dir.filePath("deep/outside/secret.txt"), "secret"));
        // Taken after the last file is set up and before the extraction, so a difference later
        // comes from the extraction alone.
        const QStringList before = treeOf(dir.path());

        KVLZip::ArchiveReader reader(archive);
        const KVLZip::ExtractionResult result = KVLZip::extract(reader, QString(), target, {}, landing);
        QVERIFY(result.error);
        // Holds for the direct landing too, where "good.txt" may already lie in the target: a
        // failed run reports no files.
        QVERIFY(result.extracted.isEmpty());
        QStringList after = treeOf(dir.path());
        // Takes everything below the target out of the list, checks it on its own and puts
        // "mine.txt" back, so that the comparison further down covers what lies outside the
        // target. The "." in the pattern asks for at least one character after the slash, so the
        // entry "deep/target/" itself stays in the list.
        if (landing == KVLZip::Landing::Direct) {
            // only below the target, and nothing there but what the archive names
            const QStringList inTarget = after.filter(QRegularExpression("^deep/target/."));
            // The closing slash keeps "target-x" from counting as the target, and the canonical
            // form is needed because the links are resolved the same way below.
            const QString realTarget = QFileInfo(target).canonicalFilePath() + "/";
            for (const QString &path : inTarget) {
                const QFileInfo left(dir.filePath(path));
                // canonicalFilePath() is empty for a link to nothing, so a dangling link left
                // behind fails here as well as one that leads out.
                QVERIFY2(!left.isSymLink() || left.canonicalFilePath().startsWith(realTarget), qPrintable(path));
                after.removeOne(path);
            }
            QVERIFY(inTarget.contains("deep/target/mine.txt"));
            after << "deep/target/mine.txt";
            // "mine.txt" was appended at the end; sorting puts it where treeOf() had it in the
            // list from before.
            after.sort();
        }
        QCOMPARE(after, before);
        QCOMPARE(TestFiles::read(target + "/mine.txt"), QByteArray("mine"));
        QCOMPARE(TestFiles::read(dir.filePath("deep/outside/secret.txt")), QByteArray("secret"));
    }

    // Plain files are written past the disk writer, the rest goes through it: either way every
    // entry must come out as the disk writer alone makes it (mode beyond the creation mask,
    // times to the nanosecond, a later entry of the same name replacing the earlier one).
    void plainFilesAsTheDiskWriterMakesThem_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("zip") << "zip";
        QTest::newRow("pax") << "pax";
    }
    // Extracts the same archive twice, once through extractDir() and once entry by entry through
    // the disk writer, then compares names, modes, times and bytes of both trees.
    void plainFilesAsTheDiskWriterMakesThem()
    {
        QFETCH(QString, format);
        // Takes the entry by value and hands the changed copy back, so the helper call can stay
        // inside the list.
        const auto withPerm = [](Entry entry, int perm, long nsec) {
            entry.perm = perm;
            entry.mtimeNsec = nsec;
            return entry;
        };
        // The modes are picked to differ from the usual 0644 in several ways: narrower (0600,
        // 0640), executable, wider than a common creation mask lets through (0777), and with a bit
        // above the nine permission bits (01644). The entry without data checks that a file is
        // made even when there is nothing to write.
        const QList<Entry> entries{withPerm(fileEntry("a.txt", "a"), 0600, 0),
                                   withPerm(fileEntry("bin/run.sh", "#!/bin/sh"), 0755, 123456789),
                                   withPerm(fileEntry("open/all.txt", "all"), 0777, 0),
                                   withPerm(fileEntry("empty.txt", ""), 0640, 0),
                                   withPerm(fileEntry("sticky.txt", "s"), 01644, 0),
                                   fileEntry("twice.txt", "first"),
                                   folderEntry("folder/"),
                                   fileEntry("twice.txt", "second"),
                                   // the later one shorter: nothing of the earlier bytes may stay
                                   fileEntry("shorter.txt", "the earlier, longer entry"),
                                   fileEntry("shorter.txt", "later")};
        QTemporaryDir dir;
        const QString archive = dir.filePath("modes." + format);
        QVERIFY(write(archive, entries, qPrintable(format)));

        const QString ours = dir.filePath("ours");
        // An entry without an access time gets the time of its extraction, to the second.
        const qint64 extractionStart = QDateTime::currentSecsSinceEpoch();
        QVERIFY(KVLZip::extractDir(archive, ours));
        const QString reference = dir.filePath("reference");
        {
            // The reader and the disk writer live in this block alone. libarchive puts off setting
            // some folder attributes until its disk writer is closed, so the writer has to be gone
            // before the trees are compared.
            KVLZip::ArchiveReader reader(archive);
            auto disk = KVLZip::ArchiveWriter::createDiskWriter();
            QVERIFY(reader.parse([&](KVLZip::ArchiveReader::File *file) {
                return file->writeFile(disk.get(), reference + "/" + file->filename(), QDir(reference), false);
            }));
        }
        // Together with extractionStart this encloses both extractions, which is what the access
        // time check below relies on.
        const qint64 extractionEnd = QDateTime::currentSecsSinceEpoch();
        const QStringList tree = treeOf(ours);
        QCOMPARE(tree, treeOf(reference));
        for (const QString &path : tree) {
            struct stat mine {};
            struct stat theirs {};
            // lstat looks at the entry itself and would not follow a link to something else.
            QVERIFY(::lstat(QFile::encodeName(ours + "/" + path).constData(), &mine) == 0);
            QVERIFY(::lstat(QFile::encodeName(reference + "/" + path).constData(), &theirs) == 0);
            QVERIFY2(mine.st_mode == theirs.st_mode, qPrintable(path + QString::asprintf(": %o, not %o", mine.st_mode, theirs.st_mode)));
            // A folder's times move whenever something is made inside it, so folders are compared
            // by mode alone.
            if (S_ISDIR(mine.st_mode))
                continue;
            QCOMPARE(mine.st_mtim.tv_sec, theirs.st_mtim.tv_sec);
            QCOMPARE(mine.st_mtim.tv_nsec, theirs.st_mtim.tv_nsec);
            // The reference tells which case applies. If its access time lies within the window,
            // ours has to lie there too, but not at the same second: 100 and 101 both pass for a
            // window from 100 to 101. Outside the window the seconds must be equal.
            const bool extractionTime = theirs.st_atim.tv_sec >= extractionStart && theirs.st_atim.tv_sec <= extractionEnd;
            if (extractionTime) {
                // The two extractions may fall on either side of a second.
                QVERIFY2(mine.st_atim.tv_sec >= extractionStart && mine.st_atim.tv_sec <= extractionEnd, qPrintable(path));
            } else {
                QCOMPARE(mine.st_atim.tv_sec, theirs.st_atim.tv_sec);
            }
            // Compared in both cases: a time taken to the whole second has the same nanoseconds in
            // both trees.
            QCOMPARE(mine.st_atim.tv_nsec, theirs.st_atim.tv_nsec);
        }
        // read last: reading moves the access time
        for (const QString &path : tree)
            QCOMPARE(TestFiles::read(ours + "/" + path), TestFiles::read(reference + "/" + path));
        // Checked against the literal bytes, because two equal trees would not show that the later
        // entry is the one that won.
        QCOMPARE(TestFiles::read(ours + "/twice.txt"), QByteArray("second"));
        QCOMPARE(TestFiles::read(ours + "/shorter.txt"), QByteArray("later"));
    }

    // An empty name stands for the target itself: written, it would land on the folder that
    // receives the entries.
    void emptyNameIsRefused()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("empty-name.zip");
        // The good entry comes first, so an extraction that stopped halfway and kept its work
        // would show up as "good.txt" in the target.
        QVERIFY(ZipFixture::writeHandMade(zip, {{"good.txt", "good"}, {"", "nameless"}}));
        const QString target = dir.filePath("deep/target");
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        const QStringList before = treeOf(dir.path());
        QVERIFY(!KVLZip::extractDir(zip, target));
        QCOMPARE(treeOf(dir.path()), before);

        // a folder entry that names the sub-folder taken is the target itself, and harmless
        const QString folders = dir.filePath("folders.tar");
        QVERIFY(write(folders, {folderEntry("sub/"), fileEntry("sub/a.txt", "a")}, "pax"));
        // Cutting "sub/" from the entry "sub/" leaves an empty name as well, but for a folder
        // there is nothing to write, so the run goes on and "sub/a.txt" lands as "a.txt".
        QVERIFY(KVLZip::extractDir(folders, "sub/", dir.filePath("fromSub")));
        QCOMPARE(treeOf(dir.filePath("fromSub")), QStringList({"a.txt"}));
    }

    // The folders of the entries are made as the entries come: a folder that is there already
    // (a folder entry, a target written into) is taken, a place held by a file or by a link is
    // not, and parts with "." and ".." still land where they name.
    void foldersOfTheEntries_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<KVLZip::Landing>("landing");
        // Where this is false the tree column stays empty and is not compared, as a direct landing
        // may leave part of the entries behind.
        QTest::addColumn<bool>("extracted");
        QTest::addColumn<QStringList>("tree");
        for (const auto landing : {KVLZip::Landing::Staged, KVLZip::Landing::Direct}) {
            const QString prefix = landing == KVLZip::Landing::Staged ? "staged: " : "direct: ";
            const auto row = [&](const QString &name) -> QTestData & { return QTest::newRow(qPrintable(prefix + name)); };
            // "a/b/" is needed by two files and "a/" by four; having made a folder once must not
            // stop the next file. "mine.txt" stands in the expected trees because the test puts it
            // in the target beforehand.
            row("folders made once for many files")
                << QList<Entry>{fileEntry("a/b/1.txt"), fileEntry("a/b/2.txt"), fileEntry("a/c/3.txt"), fileEntry("a/4.txt")} << landing
                << true << QStringList{"a/", "a/4.txt", "a/b/", "a/b/1.txt", "a/b/2.txt", "a/c/", "a/c/3.txt", "mine.txt"};
            row("a folder entry first") << QList<Entry>{folderEntry("a/"), fileEntry("a/b/1.txt")} << landing << true
                                        << QStringList{"a/", "a/b/", "a/b/1.txt", "mine.txt"};
            row("a folder the target holds already") << QList<Entry>{fileEntry("kept/1.txt")} << landing << true
                                                     << QStringList{"kept/", "kept/1.txt", "kept/old.txt", "mine.txt"};
            // "a/x/../c/2.txt" lands in "a/c/", and the expected tree has no "a/x/": the dots are
            // resolved before folders are made.
            row("dot parts") << QList<Entry>{fileEntry("a/./b/1.txt"), fileEntry("a/x/../c/2.txt")} << landing << true
                             << QStringList{"a/", "a/b/", "a/b/1.txt", "a/c/", "a/c/2.txt", "mine.txt"};
            // "a" is written as a file first, so the folder needed for "a/b.txt" finds its place
            // taken and the extraction must fail.
            row("a file where a folder goes") << QList<Entry>{fileEntry("a", "file"), fileEntry("a/b.txt")} << landing << false
                                              << QStringList{};
        }
    }
    void foldersOfTheEntries()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(KVLZip::Landing, landing);
        QFETCH(bool, extracted);
        QFETCH(QStringList, tree);
        QTemporaryDir dir;
        const QString archive = dir.filePath("folders.tar");
        QVERIFY(write(archive, entries, "pax"));
        const QString target = dir.filePath("target");
        QVERIFY(TestFiles::write(target + "/mine.txt", "mine"));
        QVERIFY(TestFiles::write(target + "/kept/old.txt", "old"));
        // "kept" is set up for all rows and taken away again where the expected tree does not name
        // it, so just the row about an existing folder starts with one.
        if (!tree.contains("kept/"))
            QVERIFY(QDir(target + "/kept").removeRecursively());
        KVLZip::ArchiveReader reader(archive);
        const KVLZip::ExtractionResult result = KVLZip::extract(reader, QString(), target, {}, landing);
        // Turns the error into a bool, so one comparison serves the rows that succeed and the one
        // that fails.
        QCOMPARE(!result.error, extracted);
        if (extracted)
            QCOMPARE(treeOf(target), tree);
    }

    // Zips made on Windows separate with backslashes; the reader takes them as separators, so
    // they climb out like "..".
    void backslashParentsInAZip()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("windows.zip");
        // In the archive the name reads ..\..\evil.txt, which climbs two levels from "deep/target"
        // once the backslashes count as separators.
        QVERIFY(write(zip, {fileEntry("good.txt"), fileEntry("..\\..\\evil.txt")}));
        const QString target = dir.filePath("deep/target");
        QVERIFY(!KVLZip::extractDir(zip, target));
        // The parent folder "deep" may be made for the extraction, but after the failure neither
        // the target nor "good.txt" is there.
        QCOMPARE(treeOf(dir.path()), QStringList({"deep/", "windows.zip"}));
    }

    void emptyArchives()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("empty.zip");
        QVERIFY(write(zip, {}));
        // 22 bytes is a zip's end record with no comment and nothing before it, which proves that
        // the fixture really has no entries.
        QCOMPARE(QFileInfo(zip).size(), 22);
        const auto extracted = KVLZip::extractDir(zip, dir.filePath("t"));
        QVERIFY(extracted);
        QVERIFY(extracted->isEmpty());
        // Asking an archive without entries for a file succeeds and writes nothing, whereas
        // extractOneFile() shows a missing name failing in an archive that has some. A caller
        // can't take success as proof that the file exists.
        QVERIFY(KVLZip::extractFile(zip, "anything", dir.filePath("t/x")));
        QVERIFY(!QFileInfo::exists(dir.filePath("t")));

        const QString folders = dir.filePath("folders.zip");
        QVERIFY(write(folders, {folderEntry("a/"), folderEntry("a/b/")}));
        // Folder entries don't count as extracted files, so success with an empty list is the
        // expected answer here.
        const auto none = KVLZip::extractDir(folders, dir.filePath("u"));
        QVERIFY(none);
        QVERIFY(none->isEmpty());
    }

    // Names must match exactly, case included, and the file may land under another name in a
    // folder that does not exist yet. A failed request leaves the earlier result in place and no
    // temporary file next to it.
    void extractOneFile()
    {
        QTemporaryDir dir;
        const QString zip = dir.filePath("a.zip");
        QVERIFY(write(zip, {fileEntry("a/b.txt", "bee"), fileEntry("c.txt", "see")}));
        const QString target = dir.filePath("out/renamed.txt");
        QVERIFY(KVLZip::extractFile(zip, "a/b.txt", target));
        QCOMPARE(TestFiles::read(target), QByteArray("bee"));
        QVERIFY(!KVLZip::extractFile(zip, "A/B.TXT", target));
        QVERIFY(!KVLZip::extractFile(zip, "missing", target));
        QCOMPARE(TestFiles::read(target), QByteArray("bee"));
        QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList({"renamed.txt"}));
    }

    // For a single link the folder of the destination serves as the root. At "out/link" the target
    // "sibling.txt" stays in "out", while "../../etc/passwd" climbs above it.
    void extractOneLinkStaysContained()
    {
        QTemporaryDir dir;
        const QString archive = dir.filePath("l.tar");
        QVERIFY(write(archive, {symlinkEntry("out", "../../etc/passwd"), symlinkEntry("in", "sibling.txt")}, "pax"));
        const QString target = dir.filePath("out/link");
        // Besides silencing the message this demands it: QTest fails the test if the expected
        // message does not come.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("file outside root"));
        QVERIFY(!KVLZip::extractFile(archive, "out", target));
        QVERIFY(!QFileInfo(target).isSymLink());
        QVERIFY(KVLZip::extractFile(archive, "in", target));
        // Nothing exists at "out/sibling.txt", so the link dangles; symLinkTarget() still gives
        // the absolute path it points to.
        QCOMPARE(QFileInfo(target).symLinkTarget(), dir.filePath("out/sibling.txt"));
    }

    // A hidden folder is entered but a hidden file is left out: ".git/config" is listed,
    // ".DS_Store" and ".hidden/.secret" are not. The callback returns true for files to leave out,
    // here those ending in "log".
    void collectFileList()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("root/a.txt"), ""));
        QVERIFY(TestFiles::write(dir.filePath("root/.DS_Store"), ""));
        QVERIFY(TestFiles::write(dir.filePath("root/.git/config"), ""));
        QVERIFY(TestFiles::write(dir.filePath("root/sub/skip.log"), ""));
        QVERIFY(TestFiles::write(dir.filePath("root/sub/keep.txt"), ""));
        // Points back at the folder being walked; following it would go round in circles, so links
        // to folders must not be entered.
        QVERIFY(QFile::link(dir.filePath("root"), dir.filePath("root/sub/loop")));
        // A link to a file is listed as a file, a link to nothing and a hidden file are not.
        QVERIFY(QFile::link(dir.filePath("root/a.txt"), dir.filePath("root/sub/linked.txt")));
        QVERIFY(QFile::link(dir.filePath("root/none"), dir.filePath("root/sub/dangling.txt")));
        QVERIFY(TestFiles::write(dir.filePath("root/.hidden/.secret"), ""));
        QList<QFileInfo> files;
        QVERIFY(KVLZip::collectFileListRecursively(dir.filePath("root"), QString(), &files,
                                                   [](const QFileInfo &f) { return f.suffix() == "log"; }));
        QStringList names;
        for (const QFileInfo &f : files)
            names << QDir(dir.filePath("root")).relativeFilePath(f.filePath());
        // sub-folders come before the folder's own files
        QCOMPARE(names.last(), QString("a.txt"));
        names.sort();
        QCOMPARE(names, QStringList({".git/config", "a.txt", "sub/keep.txt", "sub/linked.txt"}));
        // A folder that does not exist is an error, not an empty list.
        QVERIFY(!KVLZip::collectFileListRecursively(dir.filePath("missing"), QString(), &files, nullptr));
    }

    // Packs two files, then merges the result into a second zip that is taken to hold "a.txt"
    // already.
    void compressAndMerge()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("src/a.txt"), "a"));
        QVERIFY(TestFiles::write(dir.filePath("src/d/b.txt"), "b"));
        const QString zip = dir.filePath("out.zip");
        {
            KVLZip::ArchiveWriter writer(zip);
            QVERIFY(writer.open());
            // The source folder is checked even though the listed file exists, and the refusal
            // leaves the writer usable for the next call.
            QVERIFY(!KVLZip::compressDirFiles(writer, dir.filePath("missing"), {QFileInfo(dir.filePath("src/a.txt"))}));
            QVERIFY(KVLZip::compressDirFiles(writer, dir.filePath("src"), {QFileInfo(dir.filePath("src/a.txt")), QFileInfo(dir.filePath("src/d/b.txt"))}));
            // The zip has to be closed before the merge below opens it for reading.
            QVERIFY(writer.close());
        }
        const QString merged = dir.filePath("merged.zip");
        KVLZip::ArchiveWriter writer(merged);
        QVERIFY(writer.open());
        // Serves both ways: names already in the set are not copied, and names that are copied get
        // added. So "a.txt" is passed over and "d/b.txt" joins the set.
        QSet<QString> contained{"a.txt"};
        QVERIFY(KVLZip::mergeZipFiles(writer, QFileInfo(zip), contained, [](const QString &name) { return name != "nothing"; }));
        QVERIFY(writer.close());
        QCOMPARE(contained, QSet<QString>({"a.txt", "d/b.txt"}));
        KVLZip::ArchiveReader reader(merged);
        QVERIFY(reader.collectFiles());
        // "a.txt" is absent although the set names it: the set says what to leave out, it puts
        // nothing into the zip.
        QCOMPARE(reader.getFiles(), QStringList({"d/b.txt"}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ArchiveOperationsTest)
#include "tst_ArchiveOperations.moc"
