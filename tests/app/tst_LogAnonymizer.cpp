/*
 * Checks that anonymizeLog, which changes its argument in place, hides the user names in home
 * paths as well as session ids and tokens, and leaves ordinary text as it was. The table works on
 * fixed strings, while actualHomeFolder takes the home folder of the user running the test.
 */
#include <QDir>
#include <QTest>

#include "core/LogAnonymizer.h"

class LogAnonymizerTest : public QObject {
    Q_OBJECT

private slots:
    void anonymize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows backslashes") << R"(C:\Users\player\AppData\x)" << R"(C:\Users\********\AppData\x)";
        // The match ignores case, but the replacement has a fixed spelling, so c:/users comes out
        // as C:/Users.
        QTest::newRow("windows slashes any case") << "c:/users/player/x" << "C:/Users/********/x";
        QTest::newRow("linux home") << "/home/player/.minecraft/logs" << "/home/********/.minecraft/logs";
        QTest::newRow("mac home") << "at /Users/player/Library ok" << "at /Users/********/Library ok";
        // This row and the next differ in the backslash: after \w the path is left alone, after a
        // plain w it is changed.
        QTest::newRow("escaped w before home") << R"(\w/home/player/x)" << R"(\w/home/player/x)";
        QTest::newRow("word before home") << "w/home/player/x" << "w/home/********/x";
        QTest::newRow("two homes") << "/home/a/x and /home/b/y" << "/home/********/x and /home/********/y";
        QTest::newRow("session") << "Token (Session ID is token:abc:def) end" << "Token (Session ID is <SESSION_TOKEN>) end";
        QTest::newRow("refresh token") << R"(new refresh token: "M.R3_BAY.abc")" << R"(new refresh token: "<TOKEN>")";
        QTest::newRow("device code") << R"({"device_code" :  "CAQABAAEAAA", "x": 1})" << R"({"device_code" :  "<DEVICE_CODE>", "x": 1})";
        QTest::newRow("device code other spacing kept") << R"("device_code": "CAQ")" << R"("device_code": "CAQ")";
        QTest::newRow("nothing personal") << "Launched instance in online mode" << "Launched instance in online mode";
        QTest::newRow("home without name") << "/home/" << "/home/";
    }
    void anonymize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        anonymizeLog(input);
        QCOMPARE(input, expected);
    }

    void actualHomeFolder()
    {
        const QString home = QDir::homePath();
        // A home of one character, such as "/", would turn up all over the text, so there is
        // nothing useful to check.
        if (home.size() < 2)
            QSKIP("no home folder");
        // Three uses that must go, followed by a space, a quote and a slash, and one that must
        // stay: with the home /root, /rootx is a different folder.
        QString text = QStringLiteral("HOME=%1 and \"%1\" and %1/games but %1x stays").arg(home);
        anonymizeLog(text);
        QVERIFY2(!text.contains(home + QLatin1Char(' ')) && !text.contains(home + QLatin1Char('"')) && !text.contains(home + QLatin1Char('/')),
                 qPrintable(text));
        // Under /home/ the general rule applies as well: for /home/player, the text /home/playerx
        // is a user folder of its own and may be hidden too.
        QVERIFY2(text.contains(home + QLatin1Char('x')) || home.startsWith(QLatin1String("/home/")), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(LogAnonymizerTest)
#include "tst_LogAnonymizer.moc"
