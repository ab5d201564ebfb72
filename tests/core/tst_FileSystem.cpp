/*
 * Checks how FS reads, writes and appends files and how it takes apart and cleans path names,
 * together with the bookkeeping of PSaveFile for saves still in progress. The file tests work on
 * real files in one temporary folder that cleanup() empties after each test. Many of the name
 * tests are driven by tables: a function ending in _data fills the rows, and its namesake runs
 * once per row. The exceptions log their text when they are made, so a test that provokes one
 * announces the message beforehand.
 */
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/PSaveFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

class FileSystemTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

private slots:
    // Test mode sends the writable QStandardPaths locations to separate test folders, away from
    // the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_oldCurrent = QDir::currentPath();
    }
    void cleanup()
    {
        // The working folder belongs to the whole process, and some tests set it to m_dir. It has
        // to be moved back before m_dir is removed, or the process would be left in a deleted
        // folder.
        QDir::setCurrent(m_oldCurrent);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // The constructor does the logging, not the throw or the catch: the last exception is never
    // thrown and its message is expected all the same. what() holds UTF-8 bytes, so the ü survives
    // only when they are read back with fromUtf8().
    void exceptionLogsWhenMadeAndKeepsUtf8()
    {
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"kaputt ü\"");
        try {
            throw FS::FileSystemException(QStringLiteral("kaputt ü"));
        } catch (const Exception &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("kaputt ü"));
            QCOMPARE(e.cause(), QStringLiteral("kaputt ü"));
        }
        QTest::ignoreMessage(QtCriticalMsg, "Exception: \"\"");
        // Even a null QString has to give what() a valid zero-length string, since callers may
        // hand it straight to C functions such as strlen().
        QCOMPARE(std::strlen(Exception(QString()).what()), size_t(0));
    }

    void writeCreatesFoldersAndReadsBack()
    {
        // Neither a nor a/b exists, so write() has to make the folders. The length 11 is given
        // because QByteArray would otherwise stop at the zero byte and hold only the five bytes of
        // "hello".
        const QString target = path("a/b/file.bin");
        FS::write(target, QByteArray("hello\0world", 11));
        QCOMPARE(FS::read(target), QByteArray("hello\0world", 11));
        QVERIFY(TestFiles::write(path("empty"), ""));
        QCOMPARE(FS::read(path("empty")), QByteArray());
    }

    void readMissingThrows()
    {
        // The reason is the program's own sentence; the system's text goes to the log.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Exception: \"Unable to open .*missing for reading: the file or its folder does not exist\"$"));
        QVERIFY_THROWS_EXCEPTION(FS::FileSystemException, FS::read(path("missing")));
    }

    // No folder can be made where a regular file has the name, so write() fails while creating the
    // parent, before any data is written, and plain keeps its content.
    void writeUnderRegularFileThrowsAndLeavesIt()
    {
        QVERIFY(TestFiles::write(path("plain"), "keep"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unable to create folder plain \\(.*/plain\\)"));
        QVERIFY_THROWS_EXCEPTION(FS::FileSystemException, FS::write(path("plain/child"), "data"));
        QCOMPARE(TestFiles::read(path("plain")), QByteArray("keep"));
    }

    // A write that cannot complete leaves the previous file byte for byte. A file-size limit
    // makes the write fail part-way, also for a user whom permissions do not stop. A small write
    // sits in the save file's buffer until the commit writes it out.
    void failedWriteKeepsOldContent_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("error");
        // Both sizes are above the limit of 100 bytes set below. 65536 bytes are too many for the
        // buffer and hit the limit during the write; 600 bytes fit into it and hit the limit only
        // when the commit empties it.
        QTest::newRow("fails while writing") << 64 * 1024 << "Error writing data to";
        QTest::newRow("fails in the commit") << 600 << "Error while committing data to";
    }
    void failedWriteKeepsOldContent()
    {
        QFETCH(int, size);
        QFETCH(QString, error);
        const QString target = path("settings.cfg");
        QVERIFY(TestFiles::write(target, "old content"));
        bool threw = false;
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("Exception: \"" + error + " .*settings.cfg: the file would be larger than the system allows\"$"));
        {
            // The inner block ends the life of the limit object right after the one write, before
            // the results are checked.
            const FileSizeLimit small(100);
            QVERIFY(small.active());
            try {
                FS::write(target, QByteArray(size, 'n'));
            } catch (const FS::FileSystemException &) {
                // A flag is used because a write that returned normally would skip the catch
                // block, and the test would then pass without having seen any failure.
                threw = true;
            }
        }
        QVERIFY(threw);
        QCOMPARE(TestFiles::read(target), QByteArray("old content"));
        // The listing includes hidden files, so a temporary file left behind by the failed save
        // would show up as a second entry.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.cfg"});
    }

    // A write killed between naming its finished companion "<file>.XXXXXX" and renaming it
    // over the file leaves the old file and the companion; the next write of the file takes the
    // companion away, but not one of a save of the file that is still running. A folder is
    // looked through once per run, so the killed write is one of an earlier run, in a folder
    // this run has not saved into yet.
    void companionOfAKilledWriteGoesWithTheNextWrite()
    {
        QVERIFY(QDir().mkpath(path("earlier-run")));
        // This lambda hides the member path() so that all names below land in earlier-run. The
        // member is still reached through this->path().
        const auto path = [this](const QString &name) { return this->path(QStringLiteral("earlier-run/") + name); };
        const QString target = path("accounts.json");
        QVERIFY(TestFiles::write(target, "old"));
        // The mixed case of the six letters marks this one as a companion. backup and OLDONE have
        // six letters in a single case, backup1 has seven characters, and the last file belongs to
        // another target, so those four stay.
        QVERIFY(TestFiles::write(path("accounts.json.QwErTy"), "killed"));
        QVERIFY(TestFiles::write(path("accounts.json.backup1"), "kept"));
        // A player's own copies have word-like suffixes of six letters; they are not ours to remove.
        QVERIFY(TestFiles::write(path("accounts.json.backup"), "kept"));
        QVERIFY(TestFiles::write(path("accounts.json.OLDONE"), "kept"));
        QVERIFY(TestFiles::write(path("other.json.QwErTy"), "kept"));
        FS::write(target, "new");
        QCOMPARE(TestFiles::read(target), QByteArray("new"));
        const QDir dir(this->path(QStringLiteral("earlier-run")));
        // QDir sorts by name and ignores case by default, which is why OLDONE comes after backup1
        // in the expected list.
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"accounts.json", "accounts.json.backup", "accounts.json.backup1", "accounts.json.OLDONE", "other.json.QwErTy"}));

        // This save is still open while FS::write() saves the same file, so a companion present
        // now may belong to it and has to stay.
        PSaveFile running(target);
        QVERIFY(running.open(QIODevice::WriteOnly));
        QCOMPARE(running.write("running"), 7);
        // Where the system has no unnamed files, the running save's companion has its name from the start.
        QVERIFY(TestFiles::write(path("accounts.json.AsDfGh"), "named by the running save"));
        FS::write(target, "newer");
        QVERIFY(QFile::exists(path("accounts.json.AsDfGh")));
        // The later commit wins: it replaces the "newer" written in between.
        QVERIFY(running.commit());
        QCOMPARE(TestFiles::read(target), QByteArray("running"));
    }

    // A PSaveFile destroyed without commit() drops its data and leaves the target alone. While one
    // exists, checkQSavePath() accepts the target's absolute path with a further suffix, whatever
    // the suffix is.
    void uncommittedSaveFileLeavesTarget()
    {
        const QString target = path("t.txt");
        QVERIFY(TestFiles::write(target, "before"));
        {
            PSaveFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("after");
            QVERIFY(ApplicationServices::checkQSavePath(QFileInfo(target).absoluteFilePath() + ".abc123"));
            {
                // A second save of the same target begins and ends inside the first. The name must
                // still be accepted afterwards, so the end of one save may not wipe out the record
                // of another; a plain set of names would fail here.
                PSaveFile second(target);
            }
            QVERIFY(ApplicationServices::checkQSavePath(QFileInfo(target).absoluteFilePath() + ".x"));
        }
        // With the last save gone the name is no longer accepted.
        QVERIFY(!ApplicationServices::checkQSavePath(QFileInfo(target).absoluteFilePath() + ".x"));
        QCOMPARE(TestFiles::read(target), QByteArray("before"));
    }

    void appendVariants()
    {
        const QString safe = path("s/log.txt");
        // appendSafe() reads the old content first, so the first call logs that the file is
        // missing and still creates it with "one". Only one message is announced because the
        // second call finds the file.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Unable to open .* for reading"));
        FS::appendSafe(safe, "one");
        FS::appendSafe(safe, "two");
        QCOMPARE(TestFiles::read(safe), QByteArray("onetwo"));
        const QString plain = path("p/log.txt");
        FS::append(plain, "a");
        FS::append(plain, "b");
        QCOMPARE(TestFiles::read(plain), QByteArray("ab"));
    }

    void ensureHelpers()
    {
        QDir::setCurrent(m_dir.path());
        // A bare name has no folder part, so there is nothing to create and the call still has to
        // succeed.
        QVERIFY(FS::ensureFilePathExists("bare.txt"));
        QVERIFY(FS::ensureFilePathExists(path("x/y/z.txt")));
        QVERIFY(QFileInfo(path("x/y")).isDir());
        QVERIFY(TestFiles::write(path("reg")));
        // The result is true for the path of a regular file too, so true alone does not prove that
        // a folder is there.
        QVERIFY(FS::ensureFolderPathExists(path("reg")));
        QVERIFY(FS::ensureFolderPathExists(QFileInfo(path("new/folder"))));
        QVERIFY(QFileInfo(path("new/folder")).isDir());
        // A missing file is a failure and is not created, unlike with the touch command.
        QVERIFY(!FS::updateTimestamp(path("nothing")));
        QVERIFY(!QFileInfo::exists(path("nothing")));
        QVERIFY(FS::updateTimestamp(path("reg")));
    }

    // ---------------------------------------------------------------- paths

    void pathCombine_data()
    {
        // An empty part leaves the other one exactly as given, so "a/./b" is not tidied. Real
        // joins are cleaned: "a" with ".." gives ".", and "r", "", "x", "y/" give "r/x/y". Rows
        // have two to four parts, and the test picks the call by their number.
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty first") << QStringList{"", "a/./b"} << "a/./b";
        QTest::newRow("empty second") << QStringList{"a//b", ""} << "a//b";
        QTest::newRow("slashes") << QStringList{"a/", "/b"} << "a/b";
        QTest::newRow("dotdot") << QStringList{"a", ".."} << ".";
        QTest::newRow("three") << QStringList{"/r", "x", "./y"} << "/r/x/y";
        QTest::newRow("four") << QStringList{"r", "", "x", "y/"} << "r/x/y";
    }
    void pathCombine()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        QString result;
        if (parts.size() == 2)
            result = FS::PathCombine(parts[0], parts[1]);
        else if (parts.size() == 3)
            result = FS::PathCombine(parts[0], parts[1], parts[2]);
        else
            result = FS::PathCombine(parts[0], parts[1], parts[2], parts[3]);
        QCOMPARE(result, expected);
    }

    void invalidCharacters_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        // Path cleaning keeps both kinds of slash and file name cleaning replaces them; the colon
        // goes in both.
        QTest::newRow("separators") << "a/b\\x:y" << "a-b-x-y" << "a/b\\x-y";
        QTest::newRow("tab bang question") << "t\tb!q?" << "t-b-q-" << "t-b-q-";
        QTest::newRow("kept") << "Сборка 1.2 (x)" << "Сборка 1.2 (x)" << "Сборка 1.2 (x)";
        // The emoji lies outside the 16-bit range, so QString stores it as two code units. Each is
        // replaced by itself, hence two dashes for one visible character.
        QTest::newRow("emoji") << QString::fromUtf8("a\xF0\x9F\x98\x80") << "a--" << "a--";
    }
    void invalidCharacters()
    {
        QFETCH(QString, input);
        QFETCH(QString, file);
        QFETCH(QString, path);
        QCOMPARE(FS::RemoveInvalidFilenameChars(input, '-'), file);
        QCOMPARE(FS::RemoveInvalidPathChars(input, '-'), path);
    }

    void dirNameFromString()
    {
        QDir().mkpath(path("Pack"));
        QDir().mkpath(path("Pack(1)"));
        // Pack and Pack(1) are both taken, so the counter goes on to 2. Invalid characters are
        // replaced as well, as the next line shows.
        QCOMPARE(FS::DirNameFromString("Pack", m_dir.path()), QString("Pack(2)"));
        QCOMPARE(FS::DirNameFromString("Fresh:Pack", m_dir.path()), QString("Fresh-Pack"));
    }

    // The depth counts the folders before the last name: "." adds nothing, ".." takes one away,
    // and the leading slash is not counted. "a/../b/f.txt" gives 1 - 1 + 1 = 1, and "../../f"
    // gives -2. Truncating drops the last name and then further names until the depth fits:
    // "a/b/d/f.txt" cut to 1 is "a/b", whose own depth is 1. A limit above the real depth still
    // removes the file name.
    void pathDepthAndTruncate_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("truncateTo");
        QTest::addColumn<QString>("truncated");
        QTest::newRow("bare") << "f.txt" << 0 << 0 << "";
        QTest::newRow("one") << "a/f.txt" << 1 << 1 << "a";
        QTest::newRow("absolute") << "/a/b/f.txt" << 2 << 5 << "/a/b";
        QTest::newRow("dot") << "./a/f" << 1 << 5 << "./a";
        QTest::newRow("dotdot") << "a/../b/f.txt" << 1 << 1 << "a/../b";
        QTest::newRow("climb") << "../../f" << -2 << 0 << "../..";
        QTest::newRow("cut to 1") << "a/b/d/f.txt" << 3 << 1 << "a/b";
        QTest::newRow("cut to 0") << "a/b/d/f.txt" << 3 << 0 << "a";
        QTest::newRow("absolute cut") << "/x/y/z" << 2 << 1 << "/x/y";
    }
    void pathDepthAndTruncate()
    {
        QFETCH(QString, input);
        QFETCH(int, depth);
        QFETCH(int, truncateTo);
        QFETCH(QString, truncated);
        QCOMPARE(FS::pathDepth(input), depth);
        QCOMPARE(FS::pathTruncate(input, truncateTo), truncated);
    }

    void normalizeAndResolve()
    {
        // NormalizePath() gives paths below the working folder as relative ones and leaves others
        // absolute, so the working folder has to be m_dir for the inner/y case.
        QDir::setCurrent(m_dir.path());
        QCOMPARE(FS::NormalizePath("/definitely/elsewhere"), QString("/definitely/elsewhere"));
        QCOMPARE(FS::NormalizePath("sub/./x"), QString("sub/x"));
        QCOMPARE(FS::NormalizePath(path("inner/y")), QString("inner/y"));

        const QString sh = FS::ResolveExecutable("sh");
        QVERIFY(QFileInfo(sh).isAbsolute() && QFileInfo(sh).isExecutable());
        QVERIFY(TestFiles::write(path("notexec")));
        // An existing file without execute permission gives an empty string, the same answer as an
        // empty or unknown name.
        QCOMPARE(FS::ResolveExecutable(path("notexec")), QString());
        QCOMPARE(FS::ResolveExecutable(""), QString());
        QCOMPARE(FS::ResolveExecutable("no-such-program-here"), QString());
    }

    void smallPredicates()
    {
        QVERIFY(FS::checkProblemticPathJava(QDir("/a/b!c")));
        QVERIFY(!FS::checkProblemticPathJava(QDir("/a/b?c")));
        // With the last argument true only arguments that need it are quoted, so x stays bare;
        // with false y is quoted too. Quotes inside an argument are replaced by the escaped form
        // given as the third argument.
        QCOMPARE(FS::quoteArgs({"a b", "x"}, "\"", "\\\"", true), QString("\"a b\" x"));
        QCOMPARE(FS::quoteArgs({"say \"hi\"", "y"}, "\"", "\\\"", false), QString("\"say \\\"hi\\\"\" \"y\""));
        // The result is the folder that holds the path, not the path itself made absolute.
        QCOMPARE(FS::AbsolutePath("/x/y/z"), QString("/x/y"));
        QVERIFY(!FS::getDesktopDir().isEmpty());
        QVERIFY(!FS::getApplicationsDir().isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileSystemTest)
#include "tst_FileSystem.moc"
