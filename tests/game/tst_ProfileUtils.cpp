/*
 * Checks how version files are read and saved, how override orders are loaded, and what the fixed
 * tables for old game versions contain. The parsing tests write small files to a temporary folder
 * and inspect the returned version file, where errors appear as problems instead of a null result.
 * That folder is shared by the whole run, so the tests depend on using different file names.
 */
#include "versions/MojangVersionFormat.h"
#include "game/ProfileUtils.h"
#include "game/VersionFilterData.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestFiles.h"

namespace {

}  // namespace

class ProfileUtilsTest : public QObject {
    Q_OBJECT

private:
    // Created with the test object, so the _data functions can already use its path. It isn't
    // emptied between tests, and names that are meant to be missing must not be written by another
    // test.
    QTemporaryDir m_dir;

private slots:
    // Unreadable and malformed files are reported by file name, while wrong content is reported
    // with the full path, so the expected texts differ in form.
    void parseErrors_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");  // "<missing>" for no file
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("problemStart");
        QTest::newRow("missing") << "net.minecraft.json" << QByteArray("<missing>") << "net.minecraft"
                                 << "Unable to open the version file net.minecraft.json";
        // Only the last suffix is removed to get the uid, so one.two.json gives one.two.
        QTest::newRow("missing with dots") << "one.two.json" << QByteArray("<missing>") << "one.two"
                                           << "Unable to open the version file";
        QTest::newRow("error on the second line") << "bad.json" << QByteArray("{\"a\": 1,\n\"b\" 2}") << "bad"
                                                  << "Unable to process the version file bad.json:";
        QTest::newRow("not an object") << "arr.json" << QByteArray("[1]") << "arr" << m_dir.path() + "/arr.json is not an object";
        // The uid "x" inside the file is not used: a rejected file is named after its file name,
        // here two.
        QTest::newRow("format 2") << "two.json" << QByteArray(R"({"formatVersion":2,"uid":"x"})") << "two"
                                  << m_dir.path() + "/two.json does not contain a recognizable version";
    }
    // Even a failed parse returns an object. It carries the uid as its name and exactly one
    // problem of severity Error, so callers must check the severity and not only the pointer.
    void parseErrors()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, uid);
        QFETCH(QString, problemStart);
        const QString path = m_dir.filePath(fileName);
        if (content != "<missing>")
            QVERIFY(TestFiles::write(path, content));
        const auto file = ProfileUtils::parseJsonFile(QFileInfo(path), false);
        QVERIFY(file);
        QCOMPARE(file->uid, uid);
        QCOMPARE(file->name, uid);
        QCOMPARE(file->getProblemSeverity(), ProblemSeverity::Error);
        QCOMPARE(file->getProblems().size(), 1);
        QVERIFY2(file->getProblems().at(0).description.startsWith(problemStart),
                 qPrintable(file->getProblems().at(0).description));
    }

    void errorPosition_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("position");
        // Ten bytes, a newline, then the fault four bytes into the second line.
        QTest::newRow("second line") << QByteArray("{\"abc\": 1,\n\"x\"x: 2}") << "at line 2 column 4.";
        // The stray x is at byte offset 8, and columns count from 1, so it is reported as column
        // 9.
        QTest::newRow("first line") << QByteArray("{\"a\": 1 x}") << "at line 1 column 9.";
    }
    void errorPosition()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, position);
        const QString path = m_dir.filePath("pos.json");
        QVERIFY(TestFiles::write(path, content));
        const auto file = ProfileUtils::parseJsonFile(QFileInfo(path), false);
        // The position closes the message, so the parser's own wording before it is left
        // unchecked.
        QVERIFY2(file->getProblems().at(0).description.endsWith(position), qPrintable(file->getProblems().at(0).description));
    }

    // Saves a patch, parses it back and strips the LWJGL libraries from it. Two of the libraries
    // to be removed are neighbours and one is last, which would expose a removal loop that skips
    // an entry or runs past the end.
    void readsAndSavesComponents()
    {
        const QString path = m_dir.filePath("org.lwjgl.json");
        QVERIFY(ProfileUtils::saveJsonFile(QJsonDocument::fromJson(R"({"uid":"org.lwjgl","order":-1,"libraries":[
            {"name":"org.lwjgl.lwjgl:lwjgl:2.9.4"},{"name":"net.java.jinput:jinput-platform:2.0.5"},
            {"name":"com.example:keep:1"},{"name":"org.lwjgl.lwjgl:lwjgl_util:2.9.4"}]})"),
                                           path));
        const auto file = ProfileUtils::parseJsonFile(QFileInfo(path), true);
        QCOMPARE(file->getProblemSeverity(), ProblemSeverity::None);
        QCOMPARE(file->uid, QStringLiteral("org.lwjgl"));
        QCOMPARE(file->order, -1);
        // Changes the parsed file in place. The jinput library goes too, though its group isn't an
        // LWJGL one, and only com.example:keep:1 remains.
        ProfileUtils::removeLwjglFromPatch(file);
        QCOMPARE(file->libraries.size(), 1);
        QCOMPARE(file->libraries.at(0)->rawName().toString(), QStringLiteral("com.example:keep:1"));

        // A failed save leaves nothing behind and reports it.
        QVERIFY(!ProfileUtils::saveJsonFile(QJsonDocument(QJsonObject()), m_dir.filePath("missing/folder/x.json")));
    }

    // The list is passed from step to step, so the order of the steps matters. A missing or
    // unparsable file leaves it alone, a good file appends to it, and a wrong version empties it.
    // A false result therefore doesn't mean that the list is unchanged.
    void overrideOrders()
    {
        QStringList order { "kept" };
        QVERIFY(!ProfileUtils::readOverrideOrders(m_dir.filePath("none.json"), order));
        QCOMPARE(order, QStringList { "kept" });

        const QString good = m_dir.filePath("order.json");
        QVERIFY(TestFiles::write(good, R"({"version":1,"order":["net.minecraft","org.lwjgl"]})"));
        QVERIFY(ProfileUtils::readOverrideOrders(good, order));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE(order, (QStringList { "kept", "net.minecraft", "org.lwjgl" }));

        const QString wrongVersion = m_dir.filePath("order2.json");
        QVERIFY(TestFiles::write(wrongVersion, R"({"version":2,"order":["x"]})"));
        QVERIFY(!ProfileUtils::readOverrideOrders(wrongVersion, order));
        QVERIFY(order.isEmpty());

        const QString broken = m_dir.filePath("order3.json");
        QVERIFY(TestFiles::write(broken, "{"));
        // Filled again because the wrong version has just emptied it, and an empty list couldn't
        // show that the broken file leaves entries alone.
        order = QStringList { "kept" };
        QVERIFY(!ProfileUtils::readOverrideOrders(broken, order));
        QCOMPARE(order, QStringList { "kept" });
    }

    void legacyTables()
    {
        const auto &libs = g_VersionFilterData.fmlLibsByGameVersion;
        QCOMPARE(libs.value("1.3.2").size(), 3);
        // Two missing keys would also compare equal, as both give an empty list. The size check on
        // the next line rules that out.
        QCOMPARE(libs.value("1.4.7"), libs.value("1.4"));
        QCOMPARE(libs.value("1.4").size(), 4);
        for (const char *version : { "1.5", "1.5.1", "1.5.2" }) {
            QCOMPARE(libs.value(version).size(), 6);
            QCOMPARE(libs.value(version).at(4), QStringLiteral("deobfuscation_data_%1.zip").arg(version));
        }
        // Keys must match exactly: a suffix or a leading space finds nothing.
        QVERIFY(!libs.contains("1.5.2-pre"));
        QVERIFY(!libs.contains(" 1.5.2"));
        QVERIFY(!libs.contains("1.6.4"));

        const QDateTime cutoff = g_VersionFilterData.legacyCutoffDate;
        // The comparison is strict, so 13:08:55 counts as before the cutoff and 13:08:56 no longer
        // does.
        QVERIFY(timeFromS3Time("2013-06-25T13:08:55Z") < cutoff);
        QVERIFY(!(timeFromS3Time("2013-06-25T13:08:56Z") < cutoff));
        // 09:08:56 at four hours behind UTC is the same moment as 13:08:56Z. If the offset were
        // ignored, the time would fall before the cutoff and this check would fail.
        QVERIFY(!(timeFromS3Time("2013-06-25T09:08:56-04:00") < cutoff));

        // Entries consist of group and artifact without a version, so a full library name has to
        // lose its version before it is looked up.
        QVERIFY(g_VersionFilterData.lwjglWhitelist.contains("org.lwjgl.lwjgl:lwjgl"));
        QVERIFY(!g_VersionFilterData.lwjglWhitelist.contains("org.lwjgl.lwjgl:lwjgl:2.9.4"));
        QCOMPARE(g_VersionFilterData.lwjglWhitelist.size(), 6);
    }
};

QTEST_GUILESS_MAIN(ProfileUtilsTest)
#include "tst_ProfileUtils.moc"
