/*
 * Runs FS::copy over a small real tree in a temporary folder and checks the result on disk, in the
 * counters and in the signals. init builds the tree before each test and cleanup wipes it, so a
 * test starts with a full src and no dst. Each test makes a copier from a source and a
 * destination, sets its options, attaches its spies and then calls the object itself, since
 * signals sent before a spy exists would be lost.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/FileSystem.h"
#include "support/TestFiles.h"

namespace {

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

}  // namespace

class FolderCopyTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so all tests share one path and depend on cleanup to empty
    // it.
    QTemporaryDir m_dir;
    QString src;
    QString dst;

private slots:
    void init()
    {
        src = m_dir.filePath("src");
        dst = m_dir.filePath("dst");
        // a.txt, sub/b.txt, .hidden, empty/, a link to a file, a link to a folder, a dangling link
        QVERIFY(TestFiles::write(src + "/a.txt", "A"));
        QVERIFY(TestFiles::write(src + "/sub/b.txt", "B"));
        QVERIFY(TestFiles::write(src + "/.hidden", "H"));
        QDir().mkpath(src + "/empty");
        // The target is stored as the relative text "a.txt" and resolves against the folder
        // holding the link, so the same link inside dst would point to the copy in dst.
        QVERIFY(QFile::link("a.txt", src + "/link.txt"));
        QVERIFY(QFile::link("sub", src + "/sublink"));
        QVERIFY(QFile::link("nowhere", src + "/dangling"));
    }
    void cleanup()
    {
        QDir(m_dir.path()).removeRecursively();
        // QTemporaryDir makes its folder only on construction, so it must be put back under the
        // same path for the next init.
        QDir().mkpath(m_dir.path());
    }

    void copiesFilesHiddenAndLinkTargets()
    {
        FS::copy copier(src, dst);
        QSignalSpy copied(&copier, &FS::copy::fileCopied);
        QVERIFY(copier());
        // The four are .hidden, a.txt, link.txt and sub/b.txt. The empty folder, the link to a
        // folder and the dangling link add nothing, and do not make the run fail either.
        QCOMPARE(copier.copiedCount(), 4);
        QStringList names;
        for (const auto &args : copied)
            names << args.at(0).toString();
        QCOMPARE(sorted(names), (QStringList{".hidden", "a.txt", "link.txt", "sub/b.txt"}));
        QCOMPARE(TestFiles::read(dst + "/sub/b.txt"), QByteArray("B"));
        QVERIFY(!QFileInfo(dst + "/link.txt").isSymLink());
        QCOMPARE(TestFiles::read(dst + "/link.txt"), QByteArray("A"));
        QVERIFY(!QFileInfo::exists(dst + "/empty"));
        // exists() follows links and is false for a dangling one, so isSymLink() is asked as well
        // to prove that no entry was made.
        QVERIFY(!QFileInfo(dst + "/sublink").exists() && !QFileInfo(dst + "/sublink").isSymLink());
    }

    void linksStayLinksWhenNotFollowed()
    {
        FS::copy copier(src, dst);
        copier.setFollowSymlinks(false);
        QVERIFY(copier());
        QVERIFY(QFileInfo(dst + "/link.txt").isSymLink());
        // symLinkTarget resolves the stored text against the link's own folder. A link that had
        // been pointed at the source would give src/a.txt here.
        QCOMPARE(QFile::symLinkTarget(dst + "/link.txt"), dst + "/a.txt");
        QCOMPARE(QFileInfo(dst + "/link.txt").symLinkTarget(), QFileInfo(dst + "/a.txt").absoluteFilePath());
    }

    void dryRunCountsAndChangesNothing()
    {
        FS::copy copier(src, dst);
        QSignalSpy copied(&copier, &FS::copy::fileCopied);
        QVERIFY(copier(true));
        QCOMPARE(copier.copiedCount(), 4);
        QCOMPARE(copied.count(), 4);
        QVERIFY(!QFileInfo::exists(dst));
    }

    void existingFileFailsOnlyItself()
    {
        QVERIFY(TestFiles::write(dst + "/a.txt", "old"));
        FS::copy copier(src, dst);
        QSignalSpy failed(&copier, &FS::copy::copyFailed);
        // Has to be registered before the run. The test also fails if the announced warning never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to copy files:"));
        QVERIFY(!copier());
        QCOMPARE(copier.failedPaths(), QStringList{dst + "/a.txt"});
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().at(0).toString(), QString("a.txt"));
        QCOMPARE(TestFiles::read(dst + "/a.txt"), QByteArray("old"));
        // Four files less the one in the way: the copier goes on after a failure.
        QCOMPARE(copier.copiedCount(), 3);

        FS::copy overwriting(src, dst);
        overwriting.setOverwrite(true);
        QVERIFY(overwriting());
        QCOMPARE(TestFiles::read(dst + "/a.txt"), QByteArray("A"));
        // The first run left all four files in dst, so here each one of them is replaced.
        QCOMPARE(overwriting.copiedCount(), 4);
    }

    void unusableDestinationIsAFailureNotAnException()
    {
        // A name longer than any file system allows: the system refuses every call on it.
        const QString tooLong = m_dir.filePath(QString(300, u'x'));
        FS::copy copier(src, tooLong);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to copy files:"));
        // Starts as true so that the check below passes only if the copier really returned false.
        bool result = true;
        try {
            result = copier();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QVERIFY(!result);
        QVERIFY(!copier.failedPaths().isEmpty());
    }

    void filters_data()
    {
        QTest::addColumn<bool>("whitelist");
        QTest::addColumn<QStringList>("expected");
        // The filter matches sub/b.txt alone. As a blacklist it drops that file and leaves the
        // other three; as a whitelist it keeps only that file.
        QTest::newRow("blacklist") << false << QStringList{".hidden", "a.txt", "link.txt"};
        QTest::newRow("whitelist") << true << QStringList{"sub/b.txt"};
    }
    void filters()
    {
        QFETCH(bool, whitelist);
        QFETCH(QStringList, expected);
        FS::copy copier(src, dst);
        copier.setFilter([](const QString &relative) { return relative == QLatin1String("sub/b.txt"); });
        copier.setFilterIsWhitelist(whitelist);
        QSignalSpy copied(&copier, &FS::copy::fileCopied);
        QVERIFY(copier());
        QStringList names;
        for (const auto &args : copied)
            names << args.at(0).toString();
        QCOMPARE(sorted(names), expected);
    }

    void offsetAndSingleFile()
    {
        FS::copy offset(src, dst);
        // With an offset the filter sees paths relative to the offset, "b.txt" and not
        // "sub/b.txt", while the copy still lands under dst/sub.
        offset.setFilter([](const QString &relative) { return relative == QLatin1String("b.txt"); });
        offset.setFilterIsWhitelist(true);
        QVERIFY(offset("sub"));
        QCOMPARE(TestFiles::read(dst + "/sub/b.txt"), QByteArray("B"));

        FS::copy single(src + "/a.txt", m_dir.filePath("one/copy.txt"));
        QSignalSpy copied(&single, &FS::copy::fileCopied);
        QVERIFY(single());
        QCOMPARE(copied.count(), 1);
        // The source is the file itself, so its path relative to the source is empty. The
        // destination then names the new file, not a folder to put it in.
        QCOMPARE(copied.first().at(0).toString(), QString());
        QCOMPARE(TestFiles::read(m_dir.filePath("one/copy.txt")), QByteArray("A"));

        FS::copy missing(m_dir.filePath("nothing"), dst);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to copy files:"));
        QVERIFY(!missing());
    }

    void emptySourceMakesNothing()
    {
        FS::copy copier(src + "/empty", dst);
        // A source without files is a success with nothing done, unlike a missing source, which
        // fails.
        QVERIFY(copier());
        QCOMPARE(copier.copiedCount(), 0);
        QVERIFY(!QFileInfo::exists(dst));
    }
};

QTEST_GUILESS_MAIN(FolderCopyTest)
#include "tst_FolderCopy.moc"
