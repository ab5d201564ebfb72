/*
 * Runs the writer and the reader of override lists against real files, with a fresh temporary
 * folder for each test or data row. Override::createOverrides walks a folder and puts the relative
 * paths of its files, one per line, into a text file below a parent folder;
 * Override::readOverrides turns that file back into a list. The tests look at the raw bytes as
 * well as at the list read back, because the reader forgives differences that the writer must not
 * produce. Where a list cannot be opened, a warning and an empty result are expected; where none
 * exists, the same result without a warning.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "modplatform/modpack/Override.h"
#include "support/TestFiles.h"

class OverrideTest : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to separate locations, so a run does not touch the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writesEveryFileOnce_data();
    void writesEveryFileOnce();
    void secondListReplacesFirst();
    void unwritableListIsLoggedAndSkipped();
    void readsLines_data();
    void readsLines();
    void missingListReadsEmptyWithoutLog();
    void unreadableListIsLoggedAndReadsEmpty();
};

void OverrideTest::writesEveryFileOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nested and top") << QStringList{"config/example/settings.toml", "options.txt"} << QStringList{}
                                    << QStringList{"config/example/settings.toml", "options.txt"};
    // "overrides" is also the last part of the folder being walked, so a relative path cut out by
    // searching for that word would come out damaged.
    QTest::newRow("name holds the folder's name") << QStringList{"config/overrides.json"} << QStringList{}
                                                  << QStringList{"config/overrides.json"};
    QTest::newRow("only empty folders") << QStringList{} << QStringList{"config/empty", "mods"} << QStringList{};
    QTest::newRow("files beside empty folders") << QStringList{"mods/a.jar"} << QStringList{"mods/sub", "saves"}
                                                << QStringList{"mods/a.jar"};
    // The expected names stand in sorted order, ".c" before ".h", because the test sorts what it
    // reads before comparing.
    QTest::newRow("hidden files") << QStringList{".hidden", ".config/x.cfg"} << QStringList{}
                                  << QStringList{".config/x.cfg", ".hidden"};
    QTest::newRow("UTF-8 names") << QStringList{QString::fromUtf8("config/\xc3\xbc\xc3\xb1\xc3\xafcode.txt")} << QStringList{}
                                 << QStringList{QString::fromUtf8("config/\xc3\xbc\xc3\xb1\xc3\xafcode.txt")};
}

// Every entry ends with a line feed, the last one too; the order is the walk's, so the lines
// are compared as a set.
void OverrideTest::writesEveryFileOnce()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, expected);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString overrides = temp.filePath("pack/overrides");
    QVERIFY(QDir().mkpath(overrides));
    for (const QString &file : files)
        QVERIFY(TestFiles::write(overrides + "/" + file));
    for (const QString &folder : folders)
        QVERIFY(QDir().mkpath(overrides + "/" + folder));

    // Nothing here creates "instance/flame": createOverrides has to make the missing parent
    // folders itself.
    const QString parent = temp.filePath("instance/flame");
    Override::createOverrides("overrides", parent, overrides);

    const QByteArray written = TestFiles::read(parent + "/overrides.txt");
    // Checked on the raw bytes, since readOverrides drops carriage returns and the round trip
    // below would hide them.
    QVERIFY(!written.contains('\r'));
    // Splitting an empty text gives one empty string rather than an empty list, so this case needs
    // its own comparison.
    if (expected.isEmpty()) {
        QCOMPARE(written, QByteArray());
    } else {
        QVERIFY(written.endsWith('\n'));
        // The final line feed is cut off first; "a\nb\n" would otherwise split into "a", "b" and
        // an extra empty entry.
        QStringList lines = QString::fromUtf8(written.chopped(1)).split('\n');
        lines.sort();
        QCOMPARE(lines, expected);
    }

    QStringList read = Override::readOverrides("overrides", parent);
    read.sort();
    QCOMPARE(read, expected);
}

// Same name and parent twice: an appending writer would leave "old.txt" in front. With a single
// entry the order of the walk plays no part, so the bytes are compared exactly.
void OverrideTest::secondListReplacesFirst()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString first = temp.filePath("first");
    const QString second = temp.filePath("second");
    QVERIFY(TestFiles::write(first + "/old.txt"));
    QVERIFY(TestFiles::write(second + "/config/new.cfg"));

    const QString parent = temp.filePath("mrpack");
    Override::createOverrides("client-overrides", parent, first);
    Override::createOverrides("client-overrides", parent, second);

    QCOMPARE(TestFiles::read(parent + "/client-overrides.txt"), QByteArray("config/new.cfg\n"));
}

// A parent that is a plain file cannot hold the list: a warning, and no list.
void OverrideTest::unwritableListIsLoggedAndSkipped()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QVERIFY(TestFiles::write(temp.filePath("overrides/options.txt")));
    QVERIFY(TestFiles::write(temp.filePath("flame"), "not a folder"));

    // Has to be announced before the call. The test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file .*overrides\\.txt.* for writing: "));
    Override::createOverrides("overrides", temp.filePath("flame"), temp.filePath("overrides"));

    QCOMPARE(TestFiles::read(temp.filePath("flame")), QByteArray("not a folder"));
    QVERIFY(Override::readOverrides("overrides", temp.filePath("flame")).isEmpty());
}

void OverrideTest::readsLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("line feeds") << QByteArray("config/a.cfg\noptions.txt\n") << QStringList{"config/a.cfg", "options.txt"};
    QTest::newRow("carriage returns dropped") << QByteArray("config/a.cfg\r\noptions.txt\r\n")
                                              << QStringList{"config/a.cfg", "options.txt"};
    // The reader keeps blank lines as entries, so the number of entries matches the number of
    // lines.
    QTest::newRow("blank line is an empty entry") << QByteArray("a.txt\n\nb.txt\n") << QStringList{"a.txt", "", "b.txt"};
    QTest::newRow("blank line with a carriage return") << QByteArray("a.txt\r\n\r\nb.txt\r\n") << QStringList{"a.txt", "", "b.txt"};
    QTest::newRow("last line without a line feed") << QByteArray("a.txt\nb.txt") << QStringList{"a.txt", "b.txt"};
    // Only the ends are trimmed; the space inside "a b.txt" stays.
    QTest::newRow("spaces at both ends") << QByteArray("  a b.txt \t\n") << QStringList{"a b.txt"};
    QTest::newRow("UTF-8") << QByteArray("config/\xc3\xa9t\xc3\xa9.txt\n") << QStringList{QString::fromUtf8("config/\xc3\xa9t\xc3\xa9.txt")};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void OverrideTest::readsLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    QVERIFY(TestFiles::write(temp.filePath("flame/overrides.txt"), content));
    // Compared without sorting: the reader keeps the order of the lines.
    QCOMPARE(Override::readOverrides("overrides", temp.filePath("flame")), expected);
}

void OverrideTest::missingListReadsEmptyWithoutLog()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // From here on any warning fails the test, so this must come before both calls: the first has
    // no parent folder at all, the second has one without a list.
    QTest::failOnWarning(QRegularExpression(".*"));
    QVERIFY(Override::readOverrides("overrides", temp.filePath("flame")).isEmpty());
    QVERIFY(Override::readOverrides("overrides", temp.path()).isEmpty());
}

// A folder in the list's place exists but cannot be read as a file.
void OverrideTest::unreadableListIsLoggedAndReadsEmpty()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    // Writing a file named "inside" below it is what turns "overrides.txt" into a folder.
    QVERIFY(TestFiles::write(temp.filePath("flame/overrides.txt/inside")));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open file .*overrides\\.txt.* for reading: "));
    QVERIFY(Override::readOverrides("overrides", temp.filePath("flame")).isEmpty());
}

QTEST_GUILESS_MAIN(OverrideTest)
#include "tst_Override.moc"
