/*
 * Checks two duration formatters and the command-line splitter against tables of inputs and exact
 * results. Qt Test pairs each slot with the one of the same name ending in `_data`, calls that
 * first to fill the rows, then runs the test once per row. The columns are fetched by name and
 * type, so both must agree in the two slots.
 */
#include <QTest>

#include "core/Commandline.h"
#include "core/Time.h"

// Duration texts and command-line splitting: the small text formats the launch and the status
// lines use.
class TextFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void humanReadableDuration_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");  // "·" stands for one blank
        QTest::newRow("h m s") << 3725.0 << 0 << "·1·h···2·m···5·s";
        QTest::newRow("m s") << 65.5 << 0 << "·1·m···5·s";
        // With precision 1 the half second appears as 500ms; the row above, at precision 0, drops
        // it without rounding 5 s up to 6.
        QTest::newRow("m s ms") << 65.5 << 1 << "·1·m···5·s··500ms";
        QTest::newRow("s") << 5.0 << 0 << "·5·s";
        // Below one second the milliseconds show even at precision 0, as no larger unit is left to
        // print.
        QTest::newRow("ms only") << 0.25 << 0 << "250ms";
        QTest::newRow("zero") << 0.0 << 0 << "0ms";
        QTest::newRow("days") << 90061.0 << 0 << "1days··1·h···1·m···1·s";
        // Zero hours and minutes are left out, but the seconds stay.
        QTest::newRow("one day") << 86400.0 << 0 << "1days··0·s";
        QTest::newRow("hours no minutes") << 7200.0 << 0 << "·2·h···0·s";
        QTest::newRow("negative") << -30.0 << 0 << "-30·s";
    }
    void humanReadableDuration()
    {
        QFETCH(double, duration);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(Time::humanReadableDuration(duration, precision), expected.replace(QStringLiteral("·"), QStringLiteral(" ")));
    }

    void prettifyDuration_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("noDays");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << false << "0min 0s";
        QTest::newRow("59") << qint64(59) << false << "0min 59s";
        QTest::newRow("61") << qint64(61) << false << "1min 1s";
        // 3725 s is 1 h, 2 min and 5 s; from an hour up the seconds are dropped.
        QTest::newRow("hours") << qint64(3725) << false << "1h 2min";
        QTest::newRow("days") << qint64(90061) << false << "1d 1h 1min";
        // Days fold into the hours: 24 + 1 = 25.
        QTest::newRow("no days") << qint64(90061) << true << "25h 1min";
    }
    void prettifyDuration()
    {
        QFETCH(qint64, duration);
        QFETCH(bool, noDays);
        QFETCH(QString, expected);
        QCOMPARE(Time::prettifyDuration(duration, noDays), expected);
    }

    void splitArgs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks") << "   " << QStringList{};
        // An empty pair of quotes yields no argument at all, not an empty one.
        QTest::newRow("empty quotes") << "a \"\" b" << QStringList{"a", "b"};
        QTest::newRow("double blanks") << "-Xmx1G  -Xms1G" << QStringList{"-Xmx1G", "-Xms1G"};
        QTest::newRow("joined parts") << "x\"y z\"w" << QStringList{"xy zw"};
        QTest::newRow("single quotes") << "'a \"b\"' c" << QStringList{"a \"b\"", "c"};
        QTest::newRow("unterminated") << "a \"b c" << QStringList{"a", "b c"};
        // The input ends in a lone backslash inside an open quote: the backslash is dropped and
        // the text before it kept.
        QTest::newRow("trailing backslash in quote") << "\"ab\\" << QStringList{"ab"};
        // Outside quotes a backslash is an ordinary character, which keeps Windows paths whole.
        QTest::newRow("windows path") << "C:\\Games\\java.exe -jar" << QStringList{"C:\\Games\\java.exe", "-jar"};
        QTest::newRow("escaped quote stays open") << "\"a\\\" b\" c" << QStringList{"a\" b", "c"};
        QTest::newRow("tabs are ordinary") << "a\tb c" << QStringList{"a\tb", "c"};
    }
    void splitArgs()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(Commandline::splitArgs(input), expected);
    }
};

// Needs no display, since it sets up a QCoreApplication.
QTEST_GUILESS_MAIN(TextFormatsTest)
#include "tst_TextFormats.moc"
