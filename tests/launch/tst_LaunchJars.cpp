/*
 * Runs the launcher's jars in a real JVM and checks what each script of input lines leads to.
 * runLaunch() writes the script and a closing command, waits for the JVM to end and returns its
 * exit code and both outputs; argsOf() picks the arguments the game printed out of that result.
 * The tests share one working directory, apart from the exit code test, whose file there would
 * change the other runs.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "LaunchTestInstance.h"

// The launch jars with a real JVM and the stand-in game: what the launcher writes to standard
// input decides whether and how the game starts.
namespace {

struct Run {
    // Stays -1 when the JVM does not start, so comparisons with 0 or 7 fail.
    int exitCode = -1;
    QStringList out;
    QString err;
};

Run runLaunch(const QString &script, const QString &command, const QString &workDir, bool legacyJar)
{
    QStringList classPath{QStringLiteral(TH_JARS_DIR "/NewLaunch.jar"), QStringLiteral(TH_STANDIN_JAR)};
    // Scripts that ask for the legacy launcher need this jar; leaving it out is itself a case in
    // badScripts_data().
    if (legacyJar)
        classPath.prepend(QStringLiteral(TH_JARS_DIR "/NewLaunchLegacy.jar"));
    QProcess java;
    java.setWorkingDirectory(workDir);
    java.start(systemJava(), {QStringLiteral("-cp"), classPath.join(QLatin1Char(':')), QStringLiteral("org.quarnlauncher.EntryPoint")});
    Run run;
    if (!java.waitForStarted(60000))
        return run;
    java.write(script.toUtf8());
    java.write(command.toUtf8());
    // The input channel closes once the pending bytes are written, so the JVM sees the end of
    // input. No event loop runs here, so waitForFinished() also does that writing.
    java.closeWriteChannel();
    java.waitForFinished(120000);
    run.exitCode = java.exitCode();
    run.out = QString::fromUtf8(java.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(java.readAllStandardError());
    return run;
}

QStringList argsOf(const Run &run)
{
    QStringList args;
    // Five characters is the length of the "arg: " prefix; an empty argument still yields an
    // entry.
    for (const QString &line : run.out)
        if (line.startsWith(QLatin1String("arg: ")))
            args << line.mid(5);
    return args;
}
}  // namespace

class LaunchJarsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class.
        if (systemJava().isEmpty())
            QSKIP("no Java on this machine");
    }

    void launchStartsTheGame_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("legacyJar");
        QTest::addColumn<QStringList>("args");
        // The rest of a param line is one argument, blanks included, and the server lines come
        // after the params as --server and --port.
        QTest::newRow("standard with server lines")
            << "mainClass org.example.standin.Game\nparam --username\nparam Steve\nparam --gameDir\nparam with space\n"
               "serverAddress example.invalid\nserverPort 25570\nlauncher standard\n"
            << false
            << QStringList{"--username", "Steve", "--gameDir", "with space", "--server", "example.invalid", "--port", "25570"};
        // The address is already among the arguments, so no second --server is added.
        QTest::newRow("server already in the arguments")
            << "mainClass org.example.standin.Game\nparam --server\nparam a.invalid\nserverAddress a.invalid\nlauncher standard\n"
            << false << QStringList{"--server", "a.invalid"};
        QTest::newRow("legacy without a template") << "mainClass org.example.standin.Game\nuserName Alex\nsessionId -\nlauncher legacy\n"
                                                   << true << QStringList{"Alex", "-"};
        // Without a serverPort line the port falls back to 25565.
        QTest::newRow("legacy with server lines")
            << "mainClass org.example.standin.Game\nuserName Alex\nsessionId -\nserverAddress example.invalid\nlauncher legacy\n" << true
            << QStringList{"Alex", "-", "--server", "example.invalid", "--port", "25565"};
    }
    void launchStartsTheGame()
    {
        QFETCH(QString, script);
        QFETCH(bool, legacyJar);
        QFETCH(QStringList, args);
        const Run run = runLaunch(script, QStringLiteral("launch\n"), m_dir.path(), legacyJar);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(argsOf(run), args);
        // The prefix must still be on the line here; the launch task takes it off, as logPath() in
        // tst_LaunchTask.cpp shows.
        QVERIFY(run.out.contains(QStringLiteral("!![WARN]!a prefixed warning")));
    }

    void gameExitCodeComesThrough()
    {
        QTemporaryDir work;
        QFile code(work.filePath(QStringLiteral("exitcode.txt")));
        QVERIFY(code.open(QIODevice::WriteOnly));
        code.write("7\n");
        code.close();
        const Run run = runLaunch(QStringLiteral("mainClass org.example.standin.Game\nlauncher standard\n"), QStringLiteral("launch\n"),
                                  work.path(), false);
        QCOMPARE(run.exitCode, 7);
    }

    void abortNeverStartsTheGame()
    {
        const Run run = runLaunch(QStringLiteral("mainClass org.example.standin.Game\nlauncher standard\n"), QStringLiteral("abort\n"),
                                  m_dir.path(), false);
        // Zero is also what a normal game run gives, so the two checks below have to show that no
        // game ran.
        QCOMPARE(run.exitCode, 0);
        QVERIFY(argsOf(run).isEmpty());
        QVERIFY(!run.out.join(QLatin1Char('\n')).contains(QStringLiteral("log4j")));
    }

    void badScripts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("legacyJar");
        QTest::addColumn<QString>("message");
        QTest::newRow("no main class") << "launcher standard\n" << false << "names no main class";
        QTest::newRow("unknown main class") << "mainClass org.example.Missing\nlauncher standard\n" << false << "was not found";
        QTest::newRow("legacy jar missing") << "mainClass org.example.standin.Game\nlauncher legacy\n" << false
                                            << "legacy launcher is not on the class path";
    }
    void badScripts()
    {
        QFETCH(QString, script);
        QFETCH(bool, legacyJar);
        QFETCH(QString, message);
        const Run run = runLaunch(script, QStringLiteral("launch\n"), m_dir.path(), legacyJar);
        // A JVM that did not start passes this with -1, but then err is empty and the message
        // check fails.
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(LaunchJarsTest)
#include "tst_LaunchJars.moc"
