/*
 * Runs real child processes and checks what the wrapper around them reports: lines tagged with a
 * level, and a run of state changes. Collected is connected before the start, the tests spin the
 * event loop until the expected state is reached, and then they look at what was gathered. The
 * cases cover line splitting, exit, crash, kill, a program that can't start, and a child that
 * outlives its wrapper.
 */
#include <QSignalSpy>
#include <QTest>

#include "launch/LoggedProcess.h"

namespace {
// batches and levels grow together, so entry i of one belongs to entry i of the other. The lambdas
// capture this, so the object must stay in place while the process emits.
struct Collected {
    QList<QStringList> batches;
    QList<int> levels;
    QList<int> states;

    explicit Collected(LoggedProcess &process)
    {
        QObject::connect(&process, &LoggedProcess::log, [this](const QStringList &lines, MessageLevel level) {
            batches << lines;
            levels << int(level);
        });
        QObject::connect(&process, &LoggedProcess::stateChanged, [this](LoggedProcess::State state) { states << int(state); });
    }
    QStringList lines(MessageLevel level) const
    {
        QStringList out;
        for (int i = 0; i < batches.size(); ++i)
            if (levels.at(i) == int(level))
                out += batches.at(i);
        return out;
    }
};

// Runs a small shell script as the child; the launcher itself never starts a shell.
void runScript(LoggedProcess &process, const QString &script)
{
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
}
}  // namespace

class LoggedProcessTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QStringList>("err");
        // The b has no line end, so it stays held and is not logged even once the process has
        // finished.
        QTest::newRow("carriage return dropped, rest held") << "printf 'a\\r\\nb'" << QStringList{"a"} << QStringList{};
        QTest::newRow("empty lines kept") << "printf 'a\\n\\nb\\n'" << QStringList{"a", "", "b"} << QStringList{};
        // Both streams share one held rest: x from stdout waits, and the y line from stderr
        // completes it and gives the level. The sleep is there to keep the two writes in separate
        // reads.
        QTest::newRow("held text joins the other stream")
            << "printf x; sleep 0.2; printf 'y\\n' >&2" << QStringList{} << QStringList{"xy"};
        // The octal bytes 303 251 are one é in UTF-8. They arrive apart, so the decoder must keep
        // the half character between reads.
        QTest::newRow("utf-8 split across writes")
            << "printf '\\303'; sleep 0.2; printf '\\251\\n'" << QStringList{QString::fromUtf8("é")} << QStringList{};
    }
    void lines()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, out);
        QFETCH(QStringList, err);
        LoggedProcess process(QStringConverter::Utf8);
        Collected got(process);
        runScript(process, script);
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), LoggedProcess::Finished, 20000);
        QCOMPARE(got.lines(MessageLevel::StdOut), out);
        QCOMPARE(got.lines(MessageLevel::StdErr), err);
    }

    void exits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("normal exit 1") << "exit 1" << int(LoggedProcess::Finished) << "Process exited with code 1.";
        // $$ is the shell's own process id, and 11 is the signal number of SIGSEGV, reported in
        // place of an exit code.
        QTest::newRow("crash") << "kill -SEGV $$" << int(LoggedProcess::Crashed) << "Process crashed with exitcode 11.";
    }
    void exits()
    {
        QFETCH(QString, script);
        QFETCH(int, state);
        QFETCH(QString, lastLine);
        LoggedProcess process;
        Collected got(process);
        runScript(process, script);
        QTRY_COMPARE_WITH_TIMEOUT(int(process.state()), state, 20000);
        QCOMPARE(got.lines(MessageLevel::Launcher).value(0), lastLine);
        QCOMPARE(got.states, QList<int>({LoggedProcess::Starting, LoggedProcess::Running, state}));
    }

    void killIsReportedAsAbort()
    {
        LoggedProcess process;
        Collected got(process);
        runScript(process, QStringLiteral("sleep 30"));
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), LoggedProcess::Running, 20000);
        // The child dies from outside here, yet the state must become Aborted and not Crashed,
        // because kill() was asked for.
        process.kill();
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), LoggedProcess::Aborted, 20000);
        QCOMPARE(got.lines(MessageLevel::Error), QStringList{"Process was killed by user."});
    }

    void missingProgram()
    {
        LoggedProcess process;
        Collected got(process);
        process.start(QStringLiteral("/nonexistent/program"), {});
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), LoggedProcess::FailedToStart, 20000);
        QCOMPARE(got.lines(MessageLevel::Fatal).size(), 1);
        QVERIFY(got.lines(MessageLevel::Fatal).first().startsWith(QStringLiteral("The process failed to start: ")));
        // A program that never ran has no exit code, so no Launcher line may follow.
        QVERIFY(got.lines(MessageLevel::Launcher).isEmpty());
    }

    void detachableChildSurvives()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("alive"));
        qint64 pid = 0;
        {
            auto *process = new LoggedProcess();
            process->setDetachable(true);
            // The sleep leaves time to delete the wrapper first; the marker is then written only
            // if the child lives on.
            runScript(*process, QStringLiteral("sleep 1; touch '%1'").arg(marker));
            QTRY_COMPARE_WITH_TIMEOUT(process->state(), LoggedProcess::Running, 20000);
            pid = process->processId();
            delete process;
        }
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
    }
};

QTEST_GUILESS_MAIN(LoggedProcessTest)
#include "tst_LoggedProcess.moc"
