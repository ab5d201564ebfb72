/*
 * Checks how a task starts, reports and ends, and then how the composite tasks drive their
 * children. Two small tasks serve as children: one runs until the test ends it, the other ends
 * inside its own start. A composite's children may start only once the event loop runs, so the
 * tests wait, with a limit of 20000 ms, until a state is reached. To show that nothing more
 * happens, they first drain the posted calls and then look again.
 */
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include "core/ConcurrentTask.h"
#include "core/MultipleOptionsTask.h"
#include "core/SequentialTask.h"
#include "core/Task.h"

namespace {

// A task the test finishes by hand; it counts how often its body ran.
class ManualTask : public Task {
    Q_OBJECT
public:
    // Not abortable unless a test asks for it, so abort() on a default one is refused while it
    // runs.
    explicit ManualTask(bool abortable = false) : Task(true) { setAbortable(abortable); }
    int executions = 0;
    void succeed() { emitSucceeded(); }
    void fail(const QString &reason) { emitFailed(reason); }
    void abortNow() { emitAborted(); }

protected:
    // Returns without reporting an end, which leaves the task running until one of the calls
    // above, or abort(), ends it.
    void executeTask() override { ++executions; }
};

// Ends as soon as it starts, with the outcome it was given.
class InstantTask : public Task {
    Q_OBJECT
public:
    explicit InstantTask(QString reason = QString(), bool fails = false) : m_reason(std::move(reason)), m_fails(fails) {}
    bool wasStarted = false;

protected:
    // The end is reported before start() returns, so whoever starts this task must be connected to
    // it and ready for its end beforehand.
    void executeTask() override
    {
        wasStarted = true;
        setStatus(QStringLiteral("working"));
        if (m_fails)
            emitFailed(m_reason);
        else
            emitSucceeded();
    }

private:
    QString m_reason;
    bool m_fails;
};

// Runs every queued call, and the calls those post in turn, so a test can see that nothing else
// happens afterwards without sleeping.
void drainPostedCalls()
{
    // Sends only what is posted and does not wait, so calls that depend on a timer or another
    // thread may not be covered.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents();
}

// Watches the signals the tests count. Build it before start(), since a spy sees only what is
// emitted after it was attached.
struct Spies {
    explicit Spies(Task *task)
        : started(task, &Task::started), succeeded(task, &Task::succeeded), failed(task, &Task::failed),
          aborted(task, &Task::aborted), finished(task, &Task::finished), progress(task, &Task::progress),
          status(task, &Task::status)
    {}
    QSignalSpy started, succeeded, failed, aborted, finished, progress, status;
};

}  // namespace

class TaskTest : public QObject {
    Q_OBJECT

private slots:
    void lifeCycleSignalsComeOnceInOrder()
    {
        ManualTask task;
        QStringList order;
        connect(&task, &Task::started, this, [&] { order << "started"; });
        connect(&task, &Task::succeeded, this, [&] { order << "succeeded"; });
        connect(&task, &Task::finished, this, [&] { order << "finished"; });
        task.start();
        QCOMPARE(task.getState(), Task::State::Running);
        task.succeed();
        // Only the first end counts: the second success and the late failure must leave the order,
        // the state and the empty reason alone.
        task.succeed();
        task.fail("late");
        QCOMPARE(order, (QStringList{"started", "succeeded", "finished"}));
        QCOMPARE(task.getState(), Task::State::Succeeded);
        QCOMPARE(task.failReason(), QString());
    }

    void endingWithoutRunningChangesNothing()
    {
        ManualTask task;
        Spies spies(&task);
        // Has to be registered before the call that logs. Qt Test also fails the test if the
        // message never comes, so this checks the complaint as well.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("succeeded while not running!!!!"));
        task.succeed();
        QCOMPARE(task.getState(), Task::State::Inactive);
        QCOMPARE(spies.succeeded.count() + spies.finished.count(), 0);
    }

    void secondFailureKeepsFirstReason()
    {
        ManualTask task;
        Spies spies(&task);
        task.start();
        task.fail("first");
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("failed while not running!!!!:.*second"));
        task.fail("second");
        QCOMPARE(spies.failed.count(), 1);
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(task.failReason(), QString("first"));
    }

    void startWhileRunningDoesNotRunTwice()
    {
        ManualTask task;
        Spies spies(&task);
        task.start();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("tried to start task.*while it was already running!"));
        task.start();
        QCOMPARE(spies.started.count(), 1);
        QCOMPARE(task.executions, 1);
    }

    void restartKeepsOldReasonUntilNewEnd()
    {
        ManualTask task;
        task.start();
        task.fail("old");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("restarting for after failing at first"));
        task.start();
        // Starting again does not clear the reason. While the new run lasts, failReason() still
        // speaks of the last one, so it says nothing about whether the task has failed now.
        QCOMPARE(task.failReason(), QString("old"));
        QCOMPARE(task.executions, 2);
        task.succeed();
        QVERIFY(task.wasSuccessful());
    }

    void progressIsSixtyFourBit()
    {
        ManualTask task;
        Spies spies(&task);
        task.setProgress(5, 100);
        task.setProgress(5, 100);
        QCOMPARE(spies.progress.count(), 1);
        // 4294967301, whose low 32 bits are 5, the value already set. Cut down to 32 bits anywhere
        // on the way, it would come back as 5.
        const qint64 big = (qint64(1) << 32) + 5;
        task.setProgress(big, qint64(6) << 30);
        QCOMPARE(spies.progress.count(), 2);
        QCOMPARE(spies.progress.last().at(0).toLongLong(), big);
        QCOMPARE(task.getProgress(), big);
        QCOMPARE(task.getTotalProgress(), qint64(6) << 30);
    }

    void statusOnlyOnChange()
    {
        ManualTask task;
        Spies spies(&task);
        task.setStatus("a");
        task.setStatus("a");
        task.setDetails("d");
        QCOMPARE(spies.status.count(), 1);
        QCOMPARE(task.getDetails(), QString("d"));
    }

    // The flag decides whether abort() can end a running task: without it the call returns false
    // and the task keeps running, with it the task ends as AbortedByUser and finished comes once.
    void abortHonoursAbortableFlag()
    {
        ManualTask locked(false);
        Spies lockedSpies(&locked);
        locked.start();
        QVERIFY(!locked.abort());
        QCOMPARE(lockedSpies.aborted.count(), 0);
        QVERIFY(locked.isRunning());

        ManualTask open(true);
        Spies openSpies(&open);
        QVERIFY(open.abort());  // not running: nothing happens
        QCOMPARE(openSpies.aborted.count(), 0);
        open.start();
        QVERIFY(open.abort());
        QCOMPARE(open.getState(), Task::State::AbortedByUser);
        QCOMPARE(open.failReason(), QString("Aborted"));
        QCOMPARE(openSpies.finished.count(), 1);
    }

    void describeShowsAddressWhenUnnamed()
    {
        ManualTask task;
        // 36 characters are the 32 hex digits of the id and its 4 hyphens. An object name takes
        // the place of the address.
        QVERIFY(task.describe().contains(QRegularExpression("^ManualTask\\(0x[0-9a-f]+ ID: [0-9a-f-]{36}\\)$")));
        task.setObjectName("named");
        QCOMPARE(task.describe(), "ManualTask(named ID: " + task.getUid().toString(QUuid::WithoutBraces) + ")");
        QVERIFY(!task.isMultiStep());
        QVERIFY(task.getStepProgress().isEmpty());
    }

    void warningsAreKept()
    {
        ManualTask task;
        QSignalSpy logged(&task, &Task::warningLogged);
        // The inner quotes belong to the logged text; a plain string pattern must match the
        // message exactly.
        QTest::ignoreMessage(QtWarningMsg, "\"careful\"");
        task.logWarning("careful");
        QCOMPARE(task.warnings(), QStringList{"careful"});
        QCOMPARE(logged.count(), 1);
    }

    void propagateFromOtherMirrorsAndSkipsEqualStatus()
    {
        ManualTask source;
        ManualTask mirror;
        source.setStatus("same");
        mirror.setStatus("same");
        source.setProgress(3, 9);
        // Attached after both statuses were set, so it would count only a signal that the
        // propagation causes.
        QSignalSpy status(&mirror, &Task::status);
        mirror.propagateFromOther(&source);
        QCOMPARE(status.count(), 0);
        QCOMPARE(mirror.getProgress(), 3);
        // Set after the call, so the mirror must stay connected and not just copy once.
        source.setDetails("d");
        QCOMPARE(mirror.getDetails(), QString("d"));
    }

    // ---------------------------------------------------------------- composites

    void emptyCompositeSucceeds()
    {
        ConcurrentTask composite;
        Spies spies(&composite);
        composite.start();
        // wait() returns true only for a signal that arrives while it waits, so success has to
        // come from the event loop after start() has returned, even with nothing to do.
        QVERIFY(spies.succeeded.wait(20000));
        QCOMPARE(spies.status.count(), 0);
    }

    void concurrencyIsBoundedAndProgressAggregated()
    {
        ConcurrentTask composite("batch", 2);
        // The test holds its own references, so a child can be asked about its state after it has
        // ended, whatever the composite does with it.
        QList<shared_qobject_ptr<ManualTask>> children;
        for (int i = 0; i < 5; ++i) {
            children << makeShared<ManualTask>();
            composite.addTask(children.last());
        }
        Spies spies(&composite);
        composite.start();
        auto running = [&] {
            int n = 0;
            for (auto &c : children)
                n += c->isRunning() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(running(), 2, 20000);
        QCOMPARE(composite.getStatus(), QString("Executing 2 task(s) (0 out of 5 are done)"));
        QVERIFY(composite.isMultiStep());
        // The break lets one child end per round. After round r, 4 - r children are left and at
        // most 2 run: 2 after rounds 0 to 2, 1 after round 3, 0 after round 4.
        for (int round = 0; round < 5; ++round) {
            for (auto &c : children) {
                if (c->isRunning()) {
                    c->succeed();
                    break;
                }
            }
            QTRY_VERIFY_WITH_TIMEOUT(running() <= 2, 20000);
            QVERIFY(running() <= 2);
            QTRY_VERIFY_WITH_TIMEOUT(running() == qMin(2, 4 - round) || composite.isFinished(), 20000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(spies.succeeded.count(), 1, 20000);
        QCOMPARE(composite.getProgress(), 5);
        QCOMPARE(composite.getTotalProgress(), 5);
        QCOMPARE(spies.finished.count(), 1);
    }

    void statusCountsMatchTheSteps_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("ended");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("runningSteps");
        // The running count is the smaller of the limit and the tasks not yet ended: with a limit
        // of 2, 3 tasks and 1 ended that is min(2, 2) = 2, with 2 ended min(2, 1) = 1, and a limit
        // of 6 over 4 tasks gives 4.
        QTest::newRow("two of three at once, none reported") << 2 << 3 << 0 << "Executing 2 task(s) (0 out of 3 are done)" << 2;
        QTest::newRow("one ended, the waiting one started") << 2 << 3 << 1 << "Executing 2 task(s) (1 out of 3 are done)" << 2;
        QTest::newRow("the last one running") << 2 << 3 << 2 << "Executing 1 task(s) (2 out of 3 are done)" << 1;
        QTest::newRow("all at once") << 6 << 4 << 0 << "Executing 4 task(s) (0 out of 4 are done)" << 4;
    }

    // The status, the progress and the step records tell the same numbers: a view shows a row
    // for every task the status calls running, also before that task reports anything.
    void statusCountsMatchTheSteps()
    {
        QFETCH(int, limit);
        QFETCH(int, tasks);
        QFETCH(int, ended);
        QFETCH(QString, status);
        QFETCH(int, runningSteps);
        ConcurrentTask composite("batch", limit);
        QList<shared_qobject_ptr<ManualTask>> children;
        for (int i = 0; i < tasks; ++i) {
            children << makeShared<ManualTask>();
            composite.addTask(children.last());
        }
        // Each insert overwrites the earlier state of the same step, so the latest one is left.
        // Connected before start(), or early records would be lost.
        QHash<QUuid, TaskStepState> steps;
        connect(&composite, &Task::stepProgress, this, [&](const TaskStepProgress &p) { steps.insert(p.uid, p.state); });
        auto running = [&] {
            int n = 0;
            for (auto &c : children)
                n += c->isRunning() ? 1 : 0;
            return n;
        };
        composite.start();
        QTRY_COMPARE_WITH_TIMEOUT(running(), qMin(limit, tasks), 20000);
        for (int i = 0; i < ended; ++i) {
            children[i]->succeed();
            // Waits for the freed place to be filled before ending the next child, since
            // children[i + 1] must be running when succeed() is called on it.
            QTRY_COMPARE_WITH_TIMEOUT(running(), qMin(limit, tasks - i - 1), 20000);
        }
        drainPostedCalls();
        QCOMPARE(composite.getStatus(), status);
        QCOMPARE(composite.getProgress(), qint64(ended));
        QCOMPARE(composite.getTotalProgress(), qint64(tasks));
        int shown = 0;
        // Steps that have not ended count as shown, waiting ones included; a step that never sent
        // a record is missing here and makes the number too small.
        for (const TaskStepState state : std::as_const(steps))
            shown += (state == TaskStepState::Failed || state == TaskStepState::Succeeded) ? 0 : 1;
        QCOMPARE(shown, runningSteps);
        // Polled again and again, so children that start only after others ended are ended in a
        // later call.
        auto endRunning = [&] {
            for (auto &c : children)
                if (c->isRunning())
                    c->succeed();
            return composite.wasSuccessful();
        };
        QTRY_VERIFY_WITH_TIMEOUT(endRunning(), 20000);
    }

    // With one child the composite takes over the child's own details and progress, so 7 of 10 is
    // expected and not 0 of 1, and it does not count as multi-step.
    void singleSubTaskPassesThrough()
    {
        ConcurrentTask composite;
        auto child = makeShared<ManualTask>();
        composite.addTask(child);
        QVERIFY(!composite.isMultiStep());
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(child->isRunning(), 20000);
        QCOMPARE(composite.getStatus(), QString("Executing 1 task:"));
        child->setDetails("inner");
        child->setProgress(7, 10);
        QCOMPARE(composite.getDetails(), QString("inner"));
        QCOMPARE(composite.getProgress(), 7);
        QCOMPARE(composite.getTotalProgress(), 10);
        QCOMPARE(composite.getStepProgress().size(), 1);
        QCOMPARE(composite.getStepProgress().first()->state, TaskStepState::Running);
        child->succeed();
        QTRY_VERIFY_WITH_TIMEOUT(composite.wasSuccessful(), 20000);
    }

    void failureReasons_data()
    {
        QTest::addColumn<QStringList>("reasons");
        QTest::addColumn<QStringList>("expected");  // any of these
        QTest::newRow("one with reason") << QStringList{"A"} << QStringList{"A"};
        QTest::newRow("one without reason") << QStringList{""} << QStringList{"Task failed"};
        // Both orders are accepted, so nothing may rely on which reason comes first.
        QTest::newRow("two") << QStringList{"A", "B"}
                             << QStringList{"Multiple subtasks failed\nA\nB", "Multiple subtasks failed\nB\nA"};
        QTest::newRow("two without reasons") << QStringList{"", ""} << QStringList{"Multiple subtasks failed"};
    }

    void failureReasons()
    {
        QFETCH(QStringList, reasons);
        QFETCH(QStringList, expected);
        ConcurrentTask composite;
        // A success beside the failures must not change the wording: one failure still gives its
        // plain reason.
        auto ok = makeShared<InstantTask>();
        composite.addTask(ok);
        for (const QString &reason : reasons)
            composite.addTask(makeShared<InstantTask>(reason, true));
        Spies spies(&composite);
        composite.start();
        QVERIFY(spies.failed.wait(20000));
        QVERIFY2(expected.contains(composite.failReason()), qPrintable(composite.failReason()));
        QVERIFY(ok->wasStarted);
    }

    void stepRecordsReachObservers()
    {
        ConcurrentTask composite;
        auto a = makeShared<InstantTask>();
        auto b = makeShared<InstantTask>("x", true);
        composite.addTask(a);
        composite.addTask(b);
        QList<TaskStepProgress> records;
        connect(&composite, &Task::stepProgress, this, [&](const TaskStepProgress &p) { records << p; });
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(composite.isFinished(), 20000);
        // Records lie in the order they were sent, so the last one for a step wins. Waiting comes
        // back for a step that sent none, which fails both checks.
        auto finalState = [&](const QUuid &uid) {
            TaskStepState state = TaskStepState::Waiting;
            for (const auto &r : records)
                if (r.uid == uid)
                    state = r.state;
            return state;
        };
        QCOMPARE(finalState(a->getUid()), TaskStepState::Succeeded);
        QCOMPARE(finalState(b->getUid()), TaskStepState::Failed);
        // The step list is empty after the end, so an observer that needs the outcomes must
        // collect them from the signal.
        QVERIFY(composite.getStepProgress().isEmpty());
    }

    void abortStopsEveryRunningChild()
    {
        ConcurrentTask composite("all", 3);
        QList<shared_qobject_ptr<ManualTask>> children;
        for (int i = 0; i < 4; ++i) {
            children << makeShared<ManualTask>(true);
            composite.addTask(children.last());
        }
        Spies spies(&composite);
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(children[2]->isRunning(), 20000);
        QVERIFY(composite.abort());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(children[i]->getState(), Task::State::AbortedByUser);
        QCOMPARE(children[3]->getState(), Task::State::Inactive);
        QCOMPARE(composite.getState(), Task::State::AbortedByUser);
        QCOMPARE(spies.finished.count(), 1);
        // The abort has freed three places, and a scheduling call still posted must not fill one
        // with the fourth child.
        drainPostedCalls();
        QCOMPARE(children[3]->getState(), Task::State::Inactive);
    }

    void abortFailsWhenChildCannotAbort()
    {
        ConcurrentTask composite;
        auto child = makeShared<ManualTask>(false);
        composite.addTask(child);
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(child->isRunning(), 20000);
        // A running child that refuses makes the abort of the whole composite return false, with a
        // reason of its own.
        QVERIFY(!composite.abort());
        QCOMPARE(composite.failReason(), QString("Failed to abort all running tasks."));
    }

    // A posted scheduling step must not report success after an abort with nothing running.
    void abortBeforeFirstStepEndsOnce()
    {
        ConcurrentTask composite;
        auto child = makeShared<ManualTask>();
        composite.addTask(child);
        Spies spies(&composite);
        composite.start();
        // start() has only posted the first step so far; the body of the child must not have run,
        // as the count of 0 below shows.
        QVERIFY(composite.abort());
        QCOMPARE(composite.getState(), Task::State::AbortedByUser);
        QTRY_COMPARE_WITH_TIMEOUT(spies.finished.count(), 1, 20000);
        drainPostedCalls();
        QCOMPARE(spies.succeeded.count(), 0);
        QCOMPARE(spies.aborted.count(), 1);
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(child->executions, 0);
    }

    void clearKeepsSucceededAndAllowsReuse()
    {
        ConcurrentTask composite;
        composite.addTask(makeShared<InstantTask>("bad", true));
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(composite.isFinished(), 20000);
        QCOMPARE(composite.getState(), Task::State::Failed);
        // The failed child must not weigh on the next run, which has to succeed with the new child
        // alone.
        composite.clear();
        composite.addTask(makeShared<InstantTask>());
        composite.start();
        QTRY_VERIFY_WITH_TIMEOUT(composite.wasSuccessful(), 20000);
    }

    void sequentialStopsAtFirstFailure()
    {
        SequentialTask sequence;
        auto first = makeShared<InstantTask>();
        auto second = makeShared<InstantTask>("X", true);
        auto third = makeShared<InstantTask>();
        sequence.addTask(first);
        sequence.addTask(second);
        sequence.addTask(third);
        QList<QString> statuses;
        connect(&sequence, &Task::status, this, [&](const QString &s) { statuses << s; });
        QTest::ignoreMessage(QtWarningMsg, "\"X\"");
        sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(sequence.isFinished(), 20000);
        QCOMPARE(sequence.failReason(), QString("X"));
        QVERIFY(first->wasStarted && second->wasStarted);
        // Gives a call that would start the third child the chance to run; without it the check
        // could pass too early.
        drainPostedCalls();
        QVERIFY(!third->wasStarted);
        QVERIFY(statuses.contains("Executing task 2 out of 3"));
    }

    void sequentialChildAbortedFromOutside()
    {
        SequentialTask sequence;
        auto child = makeShared<ManualTask>(true);
        sequence.addTask(child);
        sequence.start();
        QTRY_VERIFY_WITH_TIMEOUT(child->isRunning(), 20000);
        QTest::ignoreMessage(QtWarningMsg, "\"Aborted\"");
        // Aborted on the child itself and not through the sequence, which has to take over the
        // reason at once, as it is compared without waiting.
        child->abort();
        QCOMPARE(sequence.failReason(), QString("Aborted"));
    }

    void sequentialRunsInOrder()
    {
        SequentialTask sequence;
        QList<shared_qobject_ptr<ManualTask>> children;
        for (int i = 0; i < 3; ++i) {
            children << makeShared<ManualTask>();
            sequence.addTask(children.last());
        }
        sequence.start();
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(children[i]->isRunning(), 20000);
            for (int j = i + 1; j < 3; ++j)
                QVERIFY(!children[j]->isRunning());
            QCOMPARE(sequence.getProgress(), i);
            children[i]->succeed();
        }
        QTRY_VERIFY_WITH_TIMEOUT(sequence.wasSuccessful(), 20000);
        QCOMPARE(sequence.getProgress(), 3);
    }

    void multipleOptions_data()
    {
        QTest::addColumn<QList<bool>>("outcomes");  // true: option succeeds
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("startedOptions");
        // Having no options is a failure, unlike an empty ConcurrentTask, which succeeds.
        QTest::newRow("none") << QList<bool>{} << false << 0;
        // The third option would succeed too but must not start, so two starts are expected.
        QTest::newRow("second of three") << QList<bool>{false, true, true} << true << 2;
        QTest::newRow("all fail") << QList<bool>{false, false} << false << 2;
    }

    void multipleOptions()
    {
        QFETCH(QList<bool>, outcomes);
        QFETCH(bool, succeeds);
        QFETCH(int, startedOptions);
        MultipleOptionsTask options;
        QList<shared_qobject_ptr<InstantTask>> children;
        for (bool ok : outcomes) {
            // InstantTask asks whether to fail, the table whether to succeed, hence the negation.
            children << makeShared<InstantTask>("no", !ok);
            options.addTask(children.last());
        }
        // Registered only where it is due, because an expected message that never comes fails the
        // test.
        if (!succeeds)
            QTest::ignoreMessage(QtWarningMsg, "All attempts have failed!");
        options.start();
        QTRY_VERIFY_WITH_TIMEOUT(options.isFinished(), 20000);
        QCOMPARE(options.wasSuccessful(), succeeds);
        if (!succeeds)
            QCOMPARE(options.failReason(), QString("All attempts have failed!"));
        int started = 0;
        for (auto &c : children)
            started += c->wasStarted ? 1 : 0;
        QCOMPARE(started, startedOptions);
        // The options up to and including the one that worked count as done, the failed ones too:
        // 2 of 3 in the table.
        if (succeeds)
            QCOMPARE(options.getProgress(), startedOptions);
    }
};

QTEST_GUILESS_MAIN(TaskTest)
#include "tst_Task.moc"
