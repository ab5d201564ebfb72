/*
 * Pins how a Java version is read from text, written back from numbers, classified by feature and
 * ordered. Each test takes its rows from the _data function of the same name and compares the
 * results with the columns through QTEST. The rules build on each other: what parsing puts into
 * the prerelease, and the numbers it drops, decide how two versions compare. An unparseable text
 * is a valid input with defined results throughout.
 */
#include "java/JavaVersion.h"

#include <QTest>

// Makes the class known to Qt's meta-type system, so compare_data() can use it as a column type
// and QFETCH can read it back.
Q_DECLARE_METATYPE(JavaVersion)

class JavaVersionTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parseable");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("security");
        QTest::addColumn<QString>("prerelease");

        // The old scheme's leading "1." is dropped, so 8 becomes the major number. The number
        // after the underscore is the security number and the text after the dash the prerelease:
        // 8, 0, 312 and "b07".
        QTest::newRow("legacy with build") << "1.8.0_312-b07" << true << 8 << 0 << 312 << "b07";
        QTest::newRow("legacy short") << "1.8" << true << 8 << 0 << 0 << "";
        QTest::newRow("legacy 7") << "1.7.0_80" << true << 7 << 0 << 80 << "";
        QTest::newRow("legacy underscore only") << "1.8.0_" << true << 8 << 0 << 0 << "";
        QTest::newRow("modern") << "17.0.2" << true << 17 << 0 << 2 << "";
        QTest::newRow("major only") << "21" << true << 21 << 0 << 0 << "";
        QTest::newRow("early access") << "17-ea" << true << 17 << 0 << 0 << "ea";
        // Only "1." with its dot marks the old scheme; the 1 in "10" belongs to the major number.
        QTest::newRow("starts with 1 not 1.") << "10.0.1" << true << 10 << 0 << 1 << "";
        // The number may start later in the text, so words in front of it do no harm.
        QTest::newRow("vendor prefix") << "openjdk 17.0.2" << true << 17 << 0 << 2 << "";
        QTest::newRow("build suffix ignored") << "21.0.1+12" << true << 21 << 0 << 1 << "";
        QTest::newRow("fourth number ignored") << "17.0.2.1" << true << 17 << 0 << 2 << "";
        // 99999999999 does not fit into an int and becomes 0, while the minor number 1 is still
        // read. The version counts as parseable all the same.
        QTest::newRow("too large") << "99999999999.1" << true << 0 << 1 << 0 << "";
        QTest::newRow("no digits") << "java" << false << 0 << 0 << 0 << "";
        QTest::newRow("empty") << "" << false << 0 << 0 << 0 << "";
        // There is no fallback to major 1 when no digits follow the old scheme's prefix; the whole
        // text counts as unparseable.
        QTest::newRow("1. without digits") << "1.x" << false << 0 << 0 << 0 << "";
    }

    void parse()
    {
        QFETCH(QString, text);
        const JavaVersion version(text);
        // The text is kept as given, even where parsing drops parts of it or fails.
        QCOMPARE(version.toString(), text);
        QTEST(version.isParseable(), "parseable");
        QTEST(version.major(), "major");
        QTEST(version.minor(), "minor");
        QTEST(version.security(), "security");
        QTEST(version.prerelease(), "prerelease");
        QVERIFY(version.versionName().isEmpty());
    }

    // Assigning a text has to clear the earlier results. Otherwise the major number 8 and "b07"
    // would outlive a text that sets neither.
    void reassignReparses()
    {
        JavaVersion version("1.8.0_312-b07");
        version = QStringLiteral("java");
        QVERIFY(!version.isParseable());
        QCOMPARE(version.major(), 0);
        QVERIFY(version.prerelease().isEmpty());
    }

    // Trailing zeros are left out of the text, but a zero in front of a later non-zero number
    // stays: 17, 0, 3 gives "17.0.3", while 17, 0, 0 gives "17". A non-zero build writes out all
    // four numbers and also becomes the prerelease.
    void fromNumbers_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("security");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prerelease");

        QTest::newRow("major only") << 17 << 0 << 0 << 0 << "17" << "";
        QTest::newRow("security") << 17 << 0 << 3 << 0 << "17.0.3" << "";
        QTest::newRow("minor") << 8 << 1 << 0 << 0 << "8.1" << "";
        QTest::newRow("build") << 21 << 0 << 5 << 7 << "21.0.5.7" << "7";
        QTest::newRow("zeros before build") << 21 << 0 << 0 << 35 << "21.0.0.35" << "35";
    }

    void fromNumbers()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, security);
        QFETCH(int, build);
        // The last argument is a name only. It is kept beside the version and does not enter the
        // text.
        const JavaVersion version(major, minor, security, build, QStringLiteral("jre-legacy"));
        QTEST(version.toString(), "text");
        QTEST(version.prerelease(), "prerelease");
        QVERIFY(version.isParseable());
        QCOMPARE(version.versionName(), QStringLiteral("jre-legacy"));
    }

    // The rows sit on both sides of each limit: the permanent generation ends with 8, modules
    // begin with 9, and UTF-8 is the default from 18.
    void predicates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("permGen");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("modular");

        QTest::newRow("7") << "1.7.0_80" << true << false << false;
        QTest::newRow("8") << "1.8.0_312" << false << false << false;
        QTest::newRow("9") << "9" << false << false << true;
        QTest::newRow("17") << "17.0.2" << false << false << true;
        QTest::newRow("18") << "18" << false << true << true;
        // With no number read the major stays 0, so an unknown version gets the same answers as
        // Java 7.
        QTest::newRow("unparseable") << "java" << true << false << false;
        QTest::newRow("empty") << "" << true << false << false;
    }

    void predicates()
    {
        QFETCH(QString, text);
        const JavaVersion version(text);
        QTEST(version.requiresPermGen(), "permGen");
        QTEST(version.defaultsToUtf8(), "utf8");
        QTEST(version.isModular(), "modular");
    }

    // Each row: a < b, a == b, a > b.
    void compare_data()
    {
        QTest::addColumn<JavaVersion>("a");
        QTest::addColumn<JavaVersion>("b");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("greater");

        // With equal numbers, a version that has a prerelease comes before the one without.
        QTest::newRow("prerelease before release") << JavaVersion("17.0.2-ea") << JavaVersion("17.0.2") << true << false << false;
        QTest::newRow("release after prerelease") << JavaVersion("17.0.2") << JavaVersion("17.0.2-ea") << false << false << true;
        QTest::newRow("prereleases naturally") << JavaVersion("17.0.2-ea1") << JavaVersion("17.0.2-ea2") << true << false << false;
        // Digits inside the prerelease compare as numbers, so 9 comes before 10. A plain character
        // comparison would put "ea10" first.
        QTest::newRow("natural digits in prerelease") << JavaVersion("17-ea9") << JavaVersion("17-ea10") << true << false << false;
        // Parsing ignores the fourth number, so these are equal although their texts differ.
        QTest::newRow("fourth number not read") << JavaVersion("17.0.2") << JavaVersion("17.0.2.1") << false << true << false;
        QTest::newRow("missing numbers are zero") << JavaVersion("17") << JavaVersion("17.0.0") << false << true << false;
        QTest::newRow("8 before 17") << JavaVersion("1.8.0_312") << JavaVersion("17.0.2") << true << false << false;
        QTest::newRow("minor decides") << JavaVersion("17.1") << JavaVersion("17.0.9") << false << false << true;
        // When one side can't be parsed, the texts are compared instead: "java" is greater because
        // "j" sorts after "1".
        QTest::newRow("unparseable by text") << JavaVersion("java") << JavaVersion("17.0.2") << false << false << true;
        QTest::newRow("two unparseable equal") << JavaVersion("java") << JavaVersion("java") << false << true << false;
        // The build 7 is stored as the prerelease "7", which puts this version before the same
        // numbers without a build.
        QTest::newRow("build acts as prerelease") << JavaVersion(21, 0, 5, 7) << JavaVersion(21, 0, 5, 0) << true << false << false;
        QTest::newRow("name is not compared") << JavaVersion(17, 0, 1, 0, "a") << JavaVersion(17, 0, 1, 0, "b") << false << true << false;
    }

    // All three operators are checked on each row, so one that disagrees with the others is
    // noticed.
    void compare()
    {
        QFETCH(JavaVersion, a);
        QFETCH(JavaVersion, b);
        QTEST(a < b, "less");
        QTEST(a == b, "equal");
        QTEST(a > b, "greater");
    }
};

QTEST_GUILESS_MAIN(JavaVersionTest)
#include "tst_JavaVersion.moc"
