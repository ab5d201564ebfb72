/*
 * Table-driven checks of turning text into a message level: from a bare name, from a !![NAME]!
 * prefix, and from a launcher line with an optional time in front. The two take functions also cut
 * what they recognise off the line passed in, so their tests compare both the returned level and
 * the text that is left.
 */
#include <QTest>

#include "launch/MessageLevel.h"

class MessageLevelTest : public QObject {
    Q_OBJECT

private slots:
    void fromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");
        QTest::newRow("warn lower") << "warn" << int(MessageLevel::Warning);
        QTest::newRow("Warning mixed") << "Warning" << int(MessageLevel::Warning);
        QTest::newRow("critical is error") << "CRITICAL" << int(MessageLevel::Error);
        QTest::newRow("launcher") << "launcher" << int(MessageLevel::Launcher);
        QTest::newRow("fatal") << "Fatal" << int(MessageLevel::Fatal);
        // Upper and lower case don't matter, but names are not trimmed, so one leading space makes
        // this Unknown.
        QTest::newRow("surrounding space") << " WARN" << int(MessageLevel::Unknown);
        QTest::newRow("empty") << "" << int(MessageLevel::Unknown);
        // StdOut exists as a level, yet it can't be reached by this name.
        QTest::newRow("stdout is no name") << "STDOUT" << int(MessageLevel::Unknown);
    }
    void fromName()
    {
        QFETCH(QString, name);
        QFETCH(int, level);
        QCOMPARE(int(MessageLevel::fromName(name)), level);
    }

    void takeFromLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("rest");
        QTest::newRow("known") << "!![WARN]!Hello" << int(MessageLevel::Warning) << "Hello";
        // The marker's shape decides the cut, not its name: an unknown name is removed as well.
        QTest::newRow("unknown name still stripped") << "!![FOO]!Hello" << int(MessageLevel::Unknown) << "Hello";
        QTest::newRow("empty name") << "!![]!x" << int(MessageLevel::Unknown) << "x";
        // Without the closing ]! the text is no marker, and the line must stay whole.
        QTest::newRow("no closing pair") << "!![WARN]Hello" << int(MessageLevel::Unknown) << "!![WARN]Hello";
        QTest::newRow("not at the start") << "x!![WARN]!y" << int(MessageLevel::Unknown) << "x!![WARN]!y";
    }
    void takeFromLine()
    {
        QFETCH(QString, line);
        QFETCH(int, level);
        QFETCH(QString, rest);
        // The call changes line in place, so the comparison with rest must come after it.
        QCOMPARE(int(MessageLevel::takeFromLine(line)), level);
        QCOMPARE(line, rest);
    }

    void takeFromLauncherLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("rest");
        QTest::newRow("time and level") << "12.345 DEBUG: text" << int(MessageLevel::Debug) << "text";
        QTest::newRow("no time") << "DEBUG: text" << int(MessageLevel::Debug) << "text";
        QTest::newRow("only digits and dots") << "12.34 56" << int(MessageLevel::Unknown) << "12.34 56";
        QTest::newRow("no colon") << "12 DEBUG text" << int(MessageLevel::Unknown) << "12 DEBUG text";
        // The character after the colon is dropped whatever it is. In the rows above it is a
        // space, but here it is the x, so nothing remains.
        QTest::newRow("char after colon dropped") << "12 warn:x" << int(MessageLevel::Warning) << "";
    }
    void takeFromLauncherLine()
    {
        QFETCH(QString, line);
        QFETCH(int, level);
        QFETCH(QString, rest);
        QCOMPARE(int(MessageLevel::takeFromLauncherLine(line)), level);
        QCOMPARE(line, rest);
    }
};

QTEST_GUILESS_MAIN(MessageLevelTest)
#include "tst_MessageLevel.moc"
