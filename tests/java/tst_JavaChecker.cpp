/*
 * Runs the Java probe against a real JDK and against shell scripts that answer in its place, and
 * checks the verdict it reports. runProbe starts a checker, gathers its results and the task's
 * success into a Probe, and the tests compare the fields. The scripts lie in one temporary folder
 * for the whole run and are numbered so that none overwrites another. The location of the check
 * jar is global: initTestCase sets it before the first probe, and the test that points it
 * elsewhere has to put it back.
 */
#include "java/JavaChecker.h"
#include "java/JavaUtils.h"
#include "support/SystemJava.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum be a column type in output_data and be fetched by QTEST. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(JavaChecker::Result::Validity)

namespace {

using Validity = JavaChecker::Result::Validity;

// TH_JARS_DIR must be a string literal, as the compiler joins it to the file name.
const QString checkJar = QStringLiteral(TH_JARS_DIR "/JavaCheck.jar");

// What the JVM on this machine calls its architecture.
QString expectedOsArch()
{
    // Qt and the JVM name the same processor differently: x86_64 becomes amd64 and arm64 becomes
    // aarch64. Other names are passed on unchanged.
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("amd64");
    if (cpu == QLatin1String("arm64"))
        return QStringLiteral("aarch64");
    return cpu;
}

// What one run gave. resultCount shows a result that came twice or never, and with several the
// last one is kept. succeeded speaks of the task, not of the Java: a probe that finds a broken
// Java still succeeds.
struct Probe {
    JavaChecker::Result result;
    int resultCount = 0;
    bool succeeded = false;
};

// Runs one checker to its end. The ceiling applies to each of the two waits, so the default can
// take up to two minutes. Running out of time only warns; the caller then sees a resultCount of 0.
Probe runProbe(JavaChecker::Ptr checker, int ceilingMs = 60000)
{
    Probe probe;
    // Connected before start, because a probe that fails at once could report during that call and
    // be missed.
    QObject::connect(checker.get(), &JavaChecker::checkFinished, checker.get(), [&probe](const JavaChecker::Result &r) {
        probe.result = r;
        ++probe.resultCount;
    });
    // The spy also records an end that happens inside start. Waiting for another signal after that
    // would only run into the ceiling, hence the isEmpty check.
    QSignalSpy finished(checker.get(), &Task::finished);
    checker->start();
    // A crashed probe ends as a task first and reports its result after; wait for both.
    if (finished.isEmpty())
        finished.wait(ceilingMs);
    // Keeps the event loop running, so a result that is still queued can be delivered, and returns
    // at once if it is already there.
    if (!QTest::qWaitFor([&probe] { return probe.resultCount > 0; }, ceilingMs))
        qWarning("the probe reported no result in time");
    probe.succeeded = checker->wasSuccessful();
    return probe;
}

}  // namespace

class JavaCheckerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_scriptCount = 0;

    // A stand-in "java": a shell script the probe runs as the program.
    QString script(const QByteArray &body)
    {
        const QString path = m_dir.filePath(QStringLiteral("java-%1").arg(++m_scriptCount));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The first line makes the system run the file through sh, so the probe can start it like
        // a program.
        file.write("#!/bin/sh\n" + body + "\n");
        // Closed before it is run, since Linux refuses to execute a file that is still open for
        // writing.
        file.close();
        // A newly created file is not executable.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        return path;
    }

    // A memory or permgen value of 0 leaves the matching option off the command line.
    JavaChecker::Ptr checker(const QString &path, const QString &args = {}, int minMem = 0, int maxMem = 0,
                             int permGen = 0, int id = 0)
    {
        return JavaChecker::Ptr(new JavaChecker(path, args, minMem, maxMem, permGen, id));
    }

private slots:
    void initTestCase()
    {
        // Keeps the standard paths away from the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY2(QFileInfo::exists(checkJar), qPrintable(checkJar));
        JavaUtils::setStandaloneLocations(checkJar, QString());
    }

    void realRuntime()
    {
        const QString java = systemJava();
        QVERIFY2(!java.isEmpty(), "the build installs a JDK");
        // The 7 is an arbitrary id that has to come back in the result, so that a caller can match
        // results to probes.
        const Probe probe = runProbe(checker(java, {}, 0, 0, 0, 7));
        QVERIFY(probe.succeeded);
        QCOMPARE(probe.resultCount, 1);
        const JavaChecker::Result &result = probe.result;
        QCOMPARE(result.validity, Validity::Valid);
        QCOMPARE(result.path, java);
        QCOMPARE(result.id, 7);
        // realArchitecture holds the JVM's own word, such as amd64, while architecture below is
        // reduced to 64 or 32.
        QCOMPARE(result.realArchitecture, expectedOsArch());
        QVERIFY(result.is64Bit);
        QCOMPARE(result.architecture, QStringLiteral("64"));
        QVERIFY(result.javaVersion.isParseable());
        QVERIFY(result.javaVersion.major() >= 11);
        QVERIFY(!result.javaVendor.isEmpty());
        // toString gives the version back as it was printed, so the original line can be found in
        // the output.
        QVERIFY(result.standardOutput.contains("java.version=" + result.javaVersion.toString()));
    }

    // The quotes must keep -Dfoo=a b together as one argument. Split at the space, the JVM would
    // take the rest for the name of a main class and fail.
    void realRuntimeWithOptions()
    {
        const Probe probe = runProbe(checker(systemJava(), "-Dfoo=\"a b\" -Xss1m", 64, 256));
        QCOMPARE(probe.result.validity, Validity::Valid);
    }

    // Each row is a script body and the verdict expected for it. Where the verdict is not Valid,
    // the other fields are expected to stay empty, even if the script printed good values.
    void output_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Validity>("validity");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<bool>("is64Bit");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("vendor");

        const QByteArray arm = "echo os.arch=aarch64; echo java.version=21.0.2; echo java.vendor=Eclipse Adoptium";
        QTest::newRow("valid arm") << arm << Validity::Valid << "64" << true << "21.0.2" << "Eclipse Adoptium";
        QTest::newRow("x86") << QByteArray("echo os.arch=x86; echo java.version=1.8.0_51; echo java.vendor=v")
                             << Validity::Valid << "32" << false << "1.8.0_51" << "v";
        QTest::newRow("i386") << QByteArray("echo os.arch=i386; echo java.version=1.8; echo java.vendor=v")
                              << Validity::Valid << "32" << false << "1.8" << "v";
        QTest::newRow("ppc64") << QByteArray("echo os.arch=ppc64; echo java.version=17; echo java.vendor=v")
                               << Validity::Valid << "64" << true << "17" << "v";
        QTest::newRow("ppc64le") << QByteArray("echo os.arch=ppc64le; echo java.version=17; echo java.vendor=v")
                                 << Validity::Valid << "64" << true << "17" << "v";
        // The names are matched with their case, so AMD64 is not recognised as 64-bit and is
        // counted as 32.
        QTest::newRow("upper case AMD64") << QByteArray("echo os.arch=AMD64; echo java.version=17; echo java.vendor=v")
                                          << Validity::Valid << "32" << false << "17" << "v";
        // The same good output is rejected with exit code 1 but judged on its content with exit
        // code 2.
        QTest::newRow("exit 1 fails") << arm + "; exit 1" << Validity::CheckFailed << "" << false << "" << "";
        QTest::newRow("exit 2 lets output decide") << arm + "; exit 2" << Validity::Valid << "64" << true << "21.0.2"
                                                   << "Eclipse Adoptium";
        QTest::newRow("empty output") << QByteArray("true") << Validity::BadOutput << "" << false << "" << "";
        QTest::newRow("garbage") << QByteArray("head -c 3000 /dev/urandom; echo; echo not a property")
                                 << Validity::BadOutput << "" << false << "" << "";
        // The spaces make the os.arch line unusable, and without an architecture the whole answer
        // is bad.
        QTest::newRow("spaces around =")
            << QByteArray("echo os.arch = aarch64; echo java.version=17; echo java.vendor=v") << Validity::BadOutput
            << "" << false << "" << "";
        // This row and the doubled = fit a line being cut at each = and needing exactly two
        // non-empty parts. java.vendor=a=b has three and is dropped; os.arch==aarch64 has two once
        // the empty one between the signs is left out.
        QTest::newRow("vendor with =")
            << QByteArray("echo os.arch=aarch64; echo java.version=17; echo java.vendor=a=b") << Validity::BadOutput
            << "" << false << "" << "";
        QTest::newRow("doubled =") << QByteArray("echo os.arch==aarch64; echo java.version=17; echo java.vendor=v")
                                   << Validity::Valid << "64" << true << "17" << "v";
        QTest::newRow("later line wins")
            << QByteArray("echo os.arch=aarch64; echo java.version=11; echo java.vendor=v; echo java.version=17.0.1")
            << Validity::Valid << "64" << true << "17.0.1" << "v";
        // The vendor line is ignored for its /bedrock/ text, which leaves the answer without a
        // vendor.
        QTest::newRow("bedrock line skipped")
            << QByteArray("echo os.arch=x86_64; echo java.version=17; echo java.vendor=/bedrock/strata/x")
            << Validity::BadOutput << "" << false << "" << "";
        // The doubled backslashes reach the shell as \r and \n, and printf turns them into the
        // real characters. A carriage return left on amd64 would make it an unknown name.
        QTest::newRow("windows line ends")
            << QByteArray("printf 'os.arch=amd64\\r\\njava.version=17.0.9\\r\\njava.vendor=v\\r\\n'") << Validity::Valid
            << "64" << true << "17.0.9" << "v";
        // The version only has to be present. Its text is kept even when it cannot be read as a
        // version.
        QTest::newRow("unparseable version is still valid")
            << QByteArray("echo os.arch=amd64; echo java.version=weird; echo java.vendor=v") << Validity::Valid << "64"
            << true << "weird" << "v";
        // $$ is the shell's own process id, so the script dies from a signal after printing a
        // complete answer. The crash outweighs the output.
        QTest::newRow("crash") << arm + "; kill -SEGV $$" << Validity::CheckFailed << "" << false << "" << "";
    }

    void output()
    {
        QFETCH(QByteArray, body);
        const Probe probe = runProbe(checker(script(body)));
        // Holds for the failing rows too: a bad Java is told through the validity, not through a
        // failed task.
        QVERIFY(probe.succeeded);
        QCOMPARE(probe.resultCount, 1);
        QTEST(probe.result.validity, "validity");
        QTEST(probe.result.architecture, "architecture");
        QTEST(probe.result.is64Bit, "is64Bit");
        QTEST(probe.result.javaVersion.toString(), "version");
        QTEST(probe.result.javaVendor, "vendor");
        QVERIFY(!probe.result.standardOutput.contains(u'\r'));
    }

    void standardErrorKept()
    {
        const Probe probe = runProbe(checker(script("echo broken >&2; exit 1")));
        QCOMPARE(probe.result.validity, Validity::CheckFailed);
        QCOMPARE(probe.result.standardError, QStringLiteral("broken\n"));
    }

    // The expected order is extra arguments, then -Xms, -Xmx and PermSize, and -jar with the check
    // jar last.
    void arguments_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<int>("minMem");
        QTest::addColumn<int>("maxMem");
        QTest::addColumn<int>("permGen");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("none") << "" << 0 << 0 << 0 << QStringList{"-jar", checkJar};
        QTest::newRow("memory") << "" << 512 << 1024 << 0 << QStringList{"-Xms512m", "-Xmx1024m", "-jar", checkJar};
        // 64 counts as the default and is left out, while 128 in the next row is passed on.
        QTest::newRow("default permgen") << "" << 0 << 0 << 64 << QStringList{"-jar", checkJar};
        QTest::newRow("permgen") << "" << 0 << 0 << 128 << QStringList{"-XX:PermSize=128m", "-jar", checkJar};
        // The quotes group the words and are then removed, so the program receives -Dname=two
        // words as one argument.
        QTest::newRow("extra arguments first")
            << "-Dname=\"two words\" -Xss1m" << 0 << 2048 << 0
            << QStringList{"-Dname=two words", "-Xss1m", "-Xmx2048m", "-jar", checkJar};
        // No shell takes part in the start, so the command substitution and the semicolon arrive
        // as plain text.
        QTest::newRow("shell characters stay literal")
            << "'$(touch pwned)' ;ls" << 0 << 0 << 0 << QStringList{"$(touch pwned)", ";ls", "-jar", checkJar};
    }

    void arguments()
    {
        QFETCH(QString, extra);
        QFETCH(int, minMem);
        QFETCH(int, maxMem);
        QFETCH(int, permGen);
        // The number is read before script raises it, so with a count of 20 the arguments of
        // java-21 go to args-20. It only has to differ from row to row.
        const QString argsFile = m_dir.filePath(QStringLiteral("args-%1").arg(m_scriptCount));
        // printf repeats its format for each argument and the quoted $@ keeps inner spaces, so
        // every argument gets a line of its own.
        const QString java = script("printf '%s\\n' \"$@\" > '" + argsFile.toUtf8() + "'");
        // The verdict does not matter here, as the script prints nothing to the probe. Only the
        // file it writes is examined.
        runProbe(checker(java, extra, minMem, maxMem, permGen));

        QFile file(argsFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Drops the empty piece after the last line break. An empty argument would be dropped with
        // it.
        const QStringList received = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QTEST(received, "expected");
        // This file would appear in the current folder if a shell had run the substitution.
        QVERIFY(!QFileInfo::exists(QDir::current().filePath("pwned")));
    }

    // The child must inherit ordinary variables, shown by the marker, but not JAVA_HOME.
    void cleanEnvironmentReachesChild()
    {
        const QByteArray savedHome = qgetenv("JAVA_HOME");
        const bool hadHome = qEnvironmentVariableIsSet("JAVA_HOME");
        qputenv("JAVA_HOME", "/nowhere");
        qputenv("TH_PROBE_MARKER", "kept");
        const QString envFile = m_dir.filePath("env");
        runProbe(checker(script("env > '" + envFile.toUtf8() + "'")));
        // Restored before the first QVERIFY, which leaves the function when it fails and would
        // pass the changed environment on to later tests.
        if (hadHome)
            qputenv("JAVA_HOME", savedHome);
        else
            qunsetenv("JAVA_HOME");
        qunsetenv("TH_PROBE_MARKER");

        QFile file(envFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray env = file.readAll();
        QVERIFY(env.contains("TH_PROBE_MARKER=kept"));
        QVERIFY(!env.contains("JAVA_HOME="));
    }

    void missingExecutable()
    {
        const Probe probe = runProbe(checker(m_dir.filePath("no-such-java")));
        QVERIFY(probe.succeeded);
        QCOMPARE(probe.resultCount, 1);
        QCOMPARE(probe.result.validity, Validity::CheckFailed);
        // No process ran that could have written this, so the probe itself has to supply the
        // reason.
        QVERIFY(!probe.result.standardError.isEmpty());
        QCOMPARE(probe.result.path, m_dir.filePath("no-such-java"));
    }

    void missingCheckJar()
    {
        // Without a check jar the probe must still end, with a failed result, and start nothing.
        JavaUtils::setStandaloneLocations(m_dir.filePath("missing.jar"), QString());
        // The script would create this file, so its absence proves that the program was not
        // started.
        const QString marker = m_dir.filePath("started");
        JavaChecker::Ptr noJar(new JavaChecker(script("touch '" + marker.toUtf8() + "'"), {}, 0, 0, 0, 4));
        const Probe result = runProbe(noJar, 5000);
        // Put back before the checks, as a failing check would otherwise leave the later tests
        // without the jar.
        JavaUtils::setStandaloneLocations(checkJar, QString());
        QVERIFY(!QFileInfo::exists(marker));
        QVERIFY(result.succeeded);
        QCOMPARE(result.result.validity, Validity::CheckFailed);
        QCOMPARE(result.result.id, 4);
    }

    // The script prints one line and then sleeps for 120 seconds, so the probe has to give up by
    // itself within the 60 second ceiling. exec replaces the shell with sleep, so killing the
    // process leaves no child behind that keeps the output open.
    void hangIsKilled()
    {
        const Probe probe = runProbe(checker(script("echo os.arch=amd64; exec sleep 120")), 60000);
        QVERIFY(probe.succeeded);
        QCOMPARE(probe.result.validity, Validity::CheckFailed);
        // What was printed before the kill is kept.
        QCOMPARE(probe.result.standardOutput, QStringLiteral("os.arch=amd64\n"));
    }
};

QTEST_GUILESS_MAIN(JavaCheckerTest)
#include "tst_JavaChecker.moc"
