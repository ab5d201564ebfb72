/*
 * Checks how FS::create_link plans and makes links, both in this process and through a helper
 * program. A linker gets either a source and a destination or a ready list of pairs; a call with
 * true only fills linksToMake, and a call with false makes the links and reports them by signals
 * and counters. The privileged run returns its outcome later through finishedPrivileged, so that
 * test waits on the event loop.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

#include "support/ScopedRuntimeFolder.h"

#include "core/FolderLink.h"

#include <cerrno>

namespace {

// Reads the plan left by the linker's last run. Sources are made relative to root and sorted, so
// the comparison depends neither on the temporary path nor on the order in which the tree was
// walked.
QStringList relativeSources(const FS::create_link &linker, const QString &root)
{
    QStringList found;
    for (const FS::LinkPair &pair : linker.linksToMake())
        found << QDir(root).relativeFilePath(pair.src);
    found.sort();
    return found;
}

}  // namespace

class FolderLinkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScopedRuntimeFolder> m_runtime;

private slots:
    void initTestCase()
    {
        // One folder serves all tests here. linkHelper lists it at its end to see that no socket
        // is left; a socket is not a regular file, so the listing needs QDir::System to show it.
        m_runtime = std::make_unique<ScopedRuntimeFolder>();
    }
    void cleanupTestCase()
    {
        m_runtime.reset();
    }

    void depth_data()
    {
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<QStringList>("links");
        // At depth 0 the entries of src itself are linked, so d becomes one link with all its
        // content behind it. The folder empty, which holds no file at any level, gets no link at
        // any depth.
        QTest::newRow("top level entries") << 0 << QStringList({"a.txt", "d"});
        // One level down d is a real folder in dst, and its entries e and g.txt become the links.
        QTest::newRow("one level down") << 1 << QStringList({"a.txt", "d/e", "d/g.txt"});
        // -1 sets no limit: folders are real all the way down and each file has its own link.
        QTest::newRow("every file") << -1 << QStringList({"a.txt", "d/e/f.txt", "d/e/h.txt", "d/g.txt"});
    }
    void depth()
    {
        QFETCH(int, maxDepth);
        QFETCH(QStringList, links);
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        for (const char *name : {"a.txt", "d/e/f.txt", "d/e/h.txt", "d/g.txt"})
            QVERIFY(TestFiles::write(src + "/" + name));
        QVERIFY(QDir().mkpath(src + "/empty/inner"));

        FS::create_link linker(src, dir.filePath("dst"));
        linker.setMaxDepth(maxDepth);
        // The dry run must leave dst absent, as checked below, because the real run that follows
        // uses the same linker.
        QVERIFY(linker(true));
        QCOMPARE(relativeSources(linker, src), links);
        QVERIFY(!QFileInfo::exists(dir.filePath("dst")));

        QSignalSpy linked(&linker, &FS::create_link::fileLinked);
        QVERIFY(linker(false));
        // The dry run before adds nothing to this count: for depth 0 it is 2, not 4.
        QCOMPARE(linker.linkedCount(), links.size());
        QCOMPARE(linked.count(), links.size());
        for (const QString &link : links) {
            const QFileInfo made(dir.filePath("dst/" + link));
            QVERIFY2(made.isSymLink(), qPrintable(link));
            QCOMPARE(made.symLinkTarget(), src + "/" + link);
        }
        // isFile() follows links, so this holds whether the link is d, d/e or f.txt itself, and
        // proves that the link leads somewhere.
        QVERIFY(QFileInfo(dir.filePath("dst/d/e/f.txt")).isFile());
    }

    void filters()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("src");
        QVERIFY(TestFiles::write(src + "/keep.txt"));
        QVERIFY(TestFiles::write(src + "/drop.log"));
        FS::create_link blacklist(src, dir.filePath("b"));
        blacklist.setFilter([](const QString &path) { return path.endsWith(".log"); });
        // A plain string must match the whole message. The filter and the message get the path
        // relative to the source, hence "drop.log" alone.
        QTest::ignoreMessage(QtDebugMsg, "path \"drop.log\" in black list or not in whitelist");
        QVERIFY(blacklist(true));
        QCOMPARE(relativeSources(blacklist, src), QStringList({"keep.txt"}));

        FS::create_link whitelist(src, dir.filePath("w"));
        whitelist.setFilter([](const QString &path) { return path.endsWith(".log"); });
        whitelist.setFilterIsWhitelist(true);
        QVERIFY(whitelist(true));
        QCOMPARE(relativeSources(whitelist, src), QStringList({"drop.log"}));

        // An empty list of pairs is a success with no links, not an error.
        FS::create_link none(QList<FS::LinkPair>{}, nullptr);
        QVERIFY(none(false));
        QCOMPARE(none.linkedCount(), 0);
    }

    void folderAsOneLink()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("src/a.txt")));
        FS::create_link linker(dir.filePath("src"), dir.filePath("dst"));
        // Without recursion the destination itself becomes the link, so one link covers the whole
        // folder.
        linker.setLinkRecursively(false);
        QVERIFY(linker(false));
        QCOMPARE(linker.linkedCount(), 1);
        QVERIFY(QFileInfo(dir.filePath("dst")).isSymLink());
        QVERIFY(QFileInfo(dir.filePath("dst/a.txt")).isFile());
    }

    void hardLinksGoFileByFile()
    {
        QTemporaryDir dir;
        QVERIFY(TestFiles::write(dir.filePath("src/a.txt"), "a"));
        QVERIFY(TestFiles::write(dir.filePath("src/d/b.txt"), "b"));
        FS::create_link linker(dir.filePath("src"), dir.filePath("dst"));
        linker.setLinkRecursively(false);
        // Folders cannot be hard-linked, so this setting overrides the one above and the linker
        // goes down to the two files.
        linker.setUseHardLinks(true);
        QVERIFY(linker(false));
        QCOMPARE(linker.linkedCount(), 2);
        const QFileInfo made(dir.filePath("dst/d/b.txt"));
        // A hard link looks like any regular file, so being a file and not a symbolic link is what
        // can be checked; the size of 1 is the single byte "b".
        QVERIFY(made.isFile() && !made.isSymLink());
        QCOMPARE(made.size(), 1);
        // recursion stays on for later runs, also without hard links
        linker.setUseHardLinks(false);
        QVERIFY(linker(true));
        QCOMPARE(linker.linksToMake().size(), 2);
    }

    void firstFailureStops()
    {
        QTemporaryDir dir;
        for (const char *name : {"a", "b", "c"})
            QVERIFY(TestFiles::write(dir.filePath(QString("src/") + name)));
        // Blocks the second of three pairs: a is linked, b fails with EEXIST and c is never tried,
        // which gives a count of 1 and one failure signal.
        QVERIFY(TestFiles::write(dir.filePath("dst/b"), "already there"));
        FS::create_link linker(QList<FS::LinkPair>{{dir.filePath("src/a"), dir.filePath("dst/a")},
                                                   {dir.filePath("src/b"), dir.filePath("dst/b")},
                                                   {dir.filePath("src/c"), dir.filePath("dst/c")}});
        QSignalSpy failed(&linker, &FS::create_link::linkFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to link files:"));
        QVERIFY(!linker(false));
        QCOMPARE(linker.linkedCount(), 1);
        QCOMPARE(failed.count(), 1);
        // The fourth argument of the signal carries the errno value, the same one that
        // systemError() holds after the run.
        QCOMPARE(failed.first().at(3).toInt(), EEXIST);
        QCOMPARE(linker.systemError().value(), EEXIST);
        QVERIFY(!QFileInfo(dir.filePath("dst/c")).isSymLink());
    }

    void debugPrint()
    {
        QString text;
        // The temporary QDebug ends with this statement, which writes out its text before the
        // comparison reads it.
        QDebug(&text).nospace() << FS::LinkPair{"a", "b"};
        QCOMPARE(text, QString("LinkPair{ src: \"a\" , dst: \"b\" }"));
    }

    // The helper program makes the links over the local socket and reports each outcome.
    void linkHelper()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.txt", "sub/b.txt", "c.txt"})
            QVERIFY(TestFiles::write(dir.filePath(QString("src/") + name)));
        // Of the three sources only c.txt meets an existing file, so two links and one failure are
        // expected, three results in all.
        QVERIFY(TestFiles::write(dir.filePath("dst/c.txt"), "in the way"));

        FS::create_link linker(dir.filePath("src"), dir.filePath("dst"));
        QSignalSpy finished(&linker, &FS::create_link::finishedPrivileged);
        QSignalSpy linked(&linker, &FS::create_link::fileLinked);
        QSignalSpy failed(&linker, &FS::create_link::linkFailed);
        // Only starts the work. The spies are attached before it so that no report is missed.
        linker.runPrivileged();
        QVERIFY(finished.wait(60000));
        // The flag is true although one link failed: a single failure shows in linkFailed and in
        // results(), not here.
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(linked.count(), 2);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toString(), dir.filePath("src/c.txt"));
        QCOMPARE(failed.first().at(3).toInt(), EEXIST);
        QCOMPARE(linker.linkedCount(), 2);
        QCOMPARE(linker.results().size(), 3);
        QVERIFY(QFileInfo(dir.filePath("dst/sub/b.txt")).isSymLink());
        // the socket lived in the runtime folder and is gone
        QCOMPARE(QDir(m_runtime->path()).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(FolderLinkTest)
#include "tst_FolderLink.moc"
