/*
 * Drives LaunchTask with scripted steps and checks order, states, signals and log. makeTask()
 * builds a launch from a list of behaviours, and each JournalStep writes what happens to it into
 * the one journal the test object owns, so a single comparison shows the order across all steps.
 * init() empties that journal and makes a new instance for every test and data row. The remaining
 * tests cover the path of a log line, the line limit, variable expansion and two ready-made steps.
 */
#include <QSignalSpy>
#include <QTest>

#include "LaunchTestInstance.h"
#include "launch/LaunchTask.h"
#include "launch/TaskStepWrapper.h"
#include "launch/TextPrint.h"

namespace {

// What a step does when it is started: end at once, well or badly, or stay open until proceed() or
// an abort.
enum class Behaviour { Succeed, Fail, Wait };

// Notes its start, proceed and finalize in a shared journal.
class JournalStep final : public LaunchStep {
public:
    // The journal is borrowed, not owned, and is still written to in finalize(), so it has to
    // outlive the launch.
    JournalStep(LaunchTask *parent, QString name, Behaviour behaviour, QStringList *journal)
        : LaunchStep(parent), m_name(std::move(name)), m_behaviour(behaviour), m_journal(journal)
    {
        setAbortable(true);
    }

    void proceed() override
    {
        *m_journal << m_name + QStringLiteral(":proceed");
        // Must come after the note: the next step starts inside this call, and the journal would
        // otherwise show 2:start before 1:proceed.
        emitSucceeded();
    }
    void finalize() override { *m_journal << m_name + QStringLiteral(":finalize"); }

    // Sends a line as the step's own output, so a test can feed the log without starting the
    // launch.
    void say(const QString &line, MessageLevel level) { emit logLine(line, level); }

protected:
    // Notes the start before it reports an outcome, for the same reason as in proceed(): the
    // report runs the following steps before it returns.
    void executeTask() override
    {
        *m_journal << m_name + QStringLiteral(":start");
        if (m_behaviour == Behaviour::Succeed)
            emitSucceeded();
        else if (m_behaviour == Behaviour::Fail)
            emitFailed(m_name + QStringLiteral(" broke"));
        else
            emit readyForLaunch();
    }

private:
    QString m_name;
    Behaviour m_behaviour;
    QStringList *m_journal;
};



// Ends inside start(), so the step that wraps it gives its result without an event loop.
class ImmediateTask final : public Task {
public:
    explicit ImmediateTask(bool ok) : m_ok(ok) {}

protected:
    void executeTask() override { m_ok ? emitSucceeded() : emitFailed(QStringLiteral("no network")); }

private:
    bool m_ok;
};

}  // namespace

class LaunchTaskTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LaunchTestSetup> m_setup;
    QStringList m_journal;

    // Steps are named from 1 in the order given, so a failing second step gives the reason "2
    // broke".
    shared_qobject_ptr<LaunchTask> makeTask(const QList<Behaviour> &behaviours)
    {
        auto task = LaunchTask::create(m_setup->instance.get());
        for (int i = 0; i < behaviours.size(); ++i)
            task->appendStep(makeShared<JournalStep>(task.get(), QString::number(i + 1), behaviours.at(i), &m_journal));
        return task;
    }

private slots:
    void init()
    {
        m_setup = std::make_unique<LaunchTestSetup>();
        m_journal.clear();
    }
    void cleanup() { m_setup.reset(); }

    void noStepsSucceedsAtOnce()
    {
        auto task = makeTask({});
        // The instance counts as running from the creation of the launch, not from start().
        QVERIFY(m_setup->instance->isRunning());
        task->start();
        QVERIFY(task->wasSuccessful());
        QCOMPARE(task->state(), LaunchTask::Finished);
        QVERIFY(!m_setup->instance->isRunning());
    }

    void stepOutcomes_data()
    {
        QTest::addColumn<QList<Behaviour>>("behaviours");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<bool>("succeeded");
        // Finalizing waits until the last step is done and then goes backwards, so a step can rely
        // on what earlier ones set up.
        QTest::newRow("all succeed") << QList<Behaviour>{Behaviour::Succeed, Behaviour::Succeed, Behaviour::Succeed}
                                     << QStringList{"1:start", "2:start", "3:start", "3:finalize", "2:finalize", "1:finalize"}
                                     << true;
        // The step that failed is finalized as well; the third never started and gets no call at
        // all.
        QTest::newRow("second fails") << QList<Behaviour>{Behaviour::Succeed, Behaviour::Fail, Behaviour::Succeed}
                                      << QStringList{"1:start", "2:start", "2:finalize", "1:finalize"} << false;
    }
    void stepOutcomes()
    {
        QFETCH(QList<Behaviour>, behaviours);
        QFETCH(QStringList, journal);
        QFETCH(bool, succeeded);
        auto task = makeTask(behaviours);
        // Set beforehand so that a successful launch has to clear the mark; with the default value
        // the check below could pass without that.
        m_setup->instance->setCrashed(true);
        task->start();
        QCOMPARE(m_journal, journal);
        QCOMPARE(task->wasSuccessful(), succeeded);
        QVERIFY(!m_setup->instance->isRunning());
        QCOMPARE(m_setup->instance->hasCrashed(), !succeeded);
        if (!succeeded)
            QCOMPARE(task->failReason(), QStringLiteral("2 broke"));
    }

    void proceedOnlyWhileWaiting()
    {
        auto task = makeTask({Behaviour::Wait, Behaviour::Succeed});
        // Before the start there is nothing to release, so the call has no effect and does not
        // start a step.
        task->proceed();
        QVERIFY(m_journal.isEmpty());
        QSignalSpy ready(task.get(), &LaunchTask::readyForLaunch);
        task->start();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(task->state(), LaunchTask::Waiting);
        task->proceed();
        // The whole rest of the launch runs inside proceed(): step 1 ends, step 2 starts and ends,
        // and both are finalized before the call returns.
        QCOMPARE(m_journal, QStringList({"1:start", "1:proceed", "2:start", "2:finalize", "1:finalize"}));
        QVERIFY(task->wasSuccessful());
    }

    void abortBeforeStart()
    {
        auto task = makeTask({Behaviour::Succeed});
        QVERIFY(task->canAbort());
        QVERIFY(task->abort());
        QCOMPARE(task->state(), LaunchTask::Aborted);
        QVERIFY(!task->canAbort());
    }

    // An abort the user asked for is an abort: no crash mark, no failure.
    void abortWhileWaiting()
    {
        auto task = makeTask({Behaviour::Wait, Behaviour::Succeed});
        QSignalSpy aborted(task.get(), &Task::aborted);
        QSignalSpy failed(task.get(), &Task::failed);
        task->start();
        QVERIFY(task->abort());
        QCOMPARE(task->state(), LaunchTask::Aborted);
        QCOMPARE(aborted.size(), 1);
        QCOMPARE(failed.size(), 0);
        // Step 1 is finalized without having proceeded, and step 2 leaves no trace.
        QCOMPARE(m_journal, QStringList({"1:start", "1:finalize"}));
        QVERIFY(!m_setup->instance->hasCrashed());
        QVERIFY(!m_setup->instance->isRunning());
        // Aborting a launch that is already aborted reports success again.
        QVERIFY(task->abort());
    }

    void logPath()
    {
        auto task = makeTask({});
        // The raw pointer is kept because say() belongs to JournalStep; ownership passes to the
        // shared pointer in the next line, and the launch keeps the step alive.
        auto *step = new JournalStep(task.get(), QStringLiteral("s"), Behaviour::Succeed, &m_journal);
        task->appendStep(shared_qobject_ptr<LaunchStep>(step));
        task->setCensorFilter({{QStringLiteral("tok"), QStringLiteral("<ACCESS TOKEN>")}});

        step->say(QStringLiteral("[12:00:00] [main/INFO]: x tok"), MessageLevel::StdOut);
        // One event spread over three lines becomes one row. The %1 and %5 would be replaced or
        // lost if the row were put together by chained arg() calls, so they must come out as they
        // went in.
        step->say(QStringLiteral("<log4j:Event logger=\"L\" timestamp=\"0\" level=\"ERROR\" thread=\"%1\">"), MessageLevel::StdOut);
        step->say(QStringLiteral("<log4j:Message>tokmsg %5</log4j:Message>"), MessageLevel::StdOut);
        step->say(QStringLiteral("</log4j:Event>"), MessageLevel::StdOut);
        // The prefix is cut off and sets the level. The line after it names no level of its own
        // and is expected to keep Warning.
        step->say(QStringLiteral("!![WARN]!prefixed"), MessageLevel::StdErr);
        step->say(QStringLiteral("\tcontinued"), MessageLevel::StdErr);
        // An event without a logger gives two rows: the parse error, and the raw line so that
        // nothing is lost.
        step->say(QStringLiteral("<log4j:Event/>"), MessageLevel::StdOut);
        // Lines at Launcher level keep their prefix and their level, but the censor filter still
        // applies to them.
        step->say(QStringLiteral("!![WARN]!launcher lines are not parsed, tok is"), MessageLevel::Launcher);
        // Each occurrence is replaced, also two in a row, but only in the same letter case: TOK
        // stays.
        step->say(QStringLiteral("toktok TOK"), MessageLevel::Launcher);

        // The event's timestamp 0 is shown in local time, so the expected text depends on the
        // machine's time zone and has to be computed.
        const QString time = QDateTime::fromMSecsSinceEpoch(0).toLocalTime().toString(QStringLiteral("HH:mm:ss"));
        auto model = task->getLogModel();
        // Nine lines give eight rows: three of them merge into one, and the broken event yields
        // two.
        QCOMPARE(logRows(*model), QStringList({
                                   "[12:00:00] [main/INFO]: x <ACCESS TOKEN>",
                                   "[" + time + "] [%1/ERROR] [L]: <ACCESS TOKEN>msg %5",
                                   "prefixed",
                                   "\tcontinued",
                                   "[Log4j Parse Error] Failed to parse log4j log event: log4j:Event Missing required attribute: logger",
                                   "<log4j:Event/>",
                                   "!![WARN]!launcher lines are not parsed, <ACCESS TOKEN> is",
                                   "<ACCESS TOKEN><ACCESS TOKEN> TOK",
                               }));
        QCOMPARE(logLevels(*model), QList<int>({MessageLevel::Info, MessageLevel::Error, MessageLevel::Warning, MessageLevel::Warning,
                                             MessageLevel::Error, MessageLevel::StdOut, MessageLevel::Launcher, MessageLevel::Launcher}));
    }

    void logModelFromSettings()
    {
        // Set before the launch is made, since its log model takes the limit from this setting.
        m_setup->instance->settings()->set(QStringLiteral("ConsoleMaxLines"), 2);
        auto task = makeTask({});
        auto model = task->getLogModel();
        QCOMPARE(model->getMaxLines(), 2);
        model->append(MessageLevel::Info, QStringLiteral("a"));
        model->append(MessageLevel::Info, QStringLiteral("b"));
        // Two lines already fill a limit of 2: the last place holds the overflow notice instead of
        // "b".
        QVERIFY(model->isOverFlow());
        QVERIFY(model->data(model->index(1), Qt::DisplayRole).toString().contains(QStringLiteral("surpassed 2 lines")));
    }

    void expandVariables_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::newRow("bare") << "$HOME/x" << "/h/x";
        QTest::newRow("braced") << "${HOME}x" << "/hx";
        // Unknown names stay as typed, and so do names with an empty value, as the row for $EMPTY
        // shows.
        QTest::newRow("unset") << "$NOPE" << "$NOPE";
        QTest::newRow("unfinished brace") << "${NOPE" << "${NOPE";
        QTest::newRow("trailing dollar") << "a$" << "a$";
        QTest::newRow("empty value") << "$EMPTY" << "$EMPTY";
        QTest::newRow("twice") << "$HOME$HOME" << "/h/h";
        // The first dollar has no name after it and stays; the second begins $HOME, which gives
        // $/h.
        QTest::newRow("double dollar") << "$$HOME" << "$/h";
        // The value of LOOP is itself $HOME, and it is not expanded a second time.
        QTest::newRow("value not rescanned") << "$LOOP" << "$HOME";
        // NAME is set, but é counts as a letter of the name, so the name looked up is NAMEé, which
        // is not.
        QTest::newRow("unicode name") << "$NAMEé" << "$NAMEé";
    }
    void expandVariables()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), QStringLiteral("/h"));
        env.insert(QStringLiteral("EMPTY"), QString());
        env.insert(QStringLiteral("LOOP"), QStringLiteral("$HOME"));
        env.insert(QStringLiteral("NAME"), QStringLiteral("n"));
        // The leading colons are needed: inside the class the plain name means this test method,
        // not the function under test.
        QCOMPARE(::expandVariables(input, env), output);
    }

    void textPrintAndWrapper()
    {
        auto task = makeTask({});
        task->appendStep(makeShared<TextPrint>(task.get(), QStringList{"one", "two"}, MessageLevel::Launcher));
        task->appendStep(makeShared<TaskStepWrapper>(task.get(), makeShared<ImmediateTask>(false)));
        QSignalSpy progress(task.get(), &LaunchTask::requestProgress);
        task->start();
        // TextPrint ends by itself, so start() already reaches the wrapper, which asks for
        // progress once and then waits for proceed() before it passes on the result of its task.
        QCOMPARE(progress.size(), 1);
        task->proceed();
        QVERIFY(task->isFinished());
        QCOMPARE(task->failReason(), QStringLiteral("Instance update failed because: no network\n\n"));
        auto model = task->getLogModel();
        // The reason of the inner task is wrapped in the step's own sentence, and that text is
        // both the fail reason and the last row.
        QCOMPARE(logRows(*model), QStringList({"one", "two", "Instance update failed because: no network\n\n"}));
        QCOMPARE(logLevels(*model).last(), int(MessageLevel::Fatal));
    }
};

QTEST_GUILESS_MAIN(LaunchTaskTest)
#include "tst_LaunchTask.moc"
