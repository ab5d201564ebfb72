/*
 * Runs queued tasks side by side, at most maxConcurrent at once, and reports them as one task.
 * executeTask posts a step that fills the slots; startSubTask connects a task, lists it as running
 * and queues its start. When a task ends, subTaskFinished files it and posts executeNextSubTask,
 * which starts the next one or, with nothing waiting or running, reports the outcome. The
 * containers have no lock, so they must be used only from this object's thread.
 */
#include "ConcurrentTask.h"

#include <QMetaObject>

// A limit of 0 or less becomes 1; otherwise no slot would ever be free and the queue would never
// move.
ConcurrentTask::ConcurrentTask(QString name, int limit) : Task(true), maxConcurrent(qMax(1, limit))
{
    setObjectName(name);
}

ConcurrentTask::~ConcurrentTask()
{
    // Running tasks are not aborted here, only cut off, so that none can call into members already
    // being destroyed.
    for (const auto &task : std::as_const(runningTasks)) {
        if (task)
            disconnect(task.get(), nullptr, this, nullptr);
    }
}

bool ConcurrentTask::isMultiStep() const
{
    return totalSize() > 1;
}

QList<TaskStepProgress::Ptr> ConcurrentTask::getStepProgress() const
{
    return stepProgressMap.values();
}

void ConcurrentTask::addTask(Task::Ptr task)
{
    // Starts nothing by itself: during a run the task waits until a scheduling step finds a free
    // slot.
    waitingQueue.enqueue(task);
}

void ConcurrentTask::executeTask()
{
    // One queued call that fills every slot in this object's own thread. A task started on a
    // pool thread may run to its end and be deleted in its own thread as soon as the call is
    // posted, so nothing here may touch the object after posting it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // With two tasks queued and a limit of six, two passes start them and the other four
            // return because tasks are running.
            for (int i = 0; i < maxConcurrent; ++i)
                executeNextSubTask();
        },
        Qt::QueuedConnection);
}

bool ConcurrentTask::abort()
{
    // Emptied first, so that a slot freed by the aborts below starts nothing new.
    waitingQueue.clear();

    if (runningTasks.isEmpty()) {
        // Through the ordinary path, so the state changes and a scheduling step that is
        // already posted cannot also report success.
        if (isRunning())
            emitAborted();
        return true;
    }

    bool allAborted = true;
    // A copy, because a task that ends during the loop is removed from runningTasks.
    const auto running = runningTasks.values();
    for (const auto &task : running) {
        // The abort is reported once for the whole below; left connected, this signal would count
        // the task as failed.
        disconnect(task.get(), &Task::aborted, this, nullptr);
        // abort() stands left of the &&, so the remaining tasks are still asked after one has
        // refused.
        allAborted = task->abort() && allAborted;
    }

    if (allAborted) {
        emitAborted();
        return true;
    }
    emitFailed(tr("Failed to abort all running tasks."));
    return false;
}

void ConcurrentTask::clear()
{
    doneTasks.clear();
    failedTasks.clear();
    waitingQueue.clear();
    stepProgressMap.clear();
    // Silently: a reused composite starts counting again without a stray progress report.
    const qint64 total = getTotalProgress();
    const QSignalBlocker blocker(this);
    setProgress(0, total);
}

void ConcurrentTask::executeNextSubTask()
{
    // Scheduling steps already posted can arrive after the outcome was reported; they end here.
    if (!isRunning())
        return;
    if (runningTasks.size() >= maxConcurrent)
        return;
    if (!waitingQueue.isEmpty()) {
        startSubTask(waitingQueue.dequeue());
        return;
    }
    // Nothing is left to start, but others still run: the last of them to finish posts the step
    // that reports the outcome.
    if (!runningTasks.isEmpty())
        return;

    // A failure does not cut the run short; it is judged only here, after the whole queue has been
    // worked off.
    if (failedTasks.isEmpty()) {
        emitSucceeded();
        return;
    }
    if (failedTasks.size() == 1) {
        const QString reason = failedTasks.begin().value()->failReason();
        emitFailed(reason.isEmpty() ? tr("Task failed") : reason);
        return;
    }
    QStringList reasons;
    // Tasks that give no reason are left out of the list, and if none gives one, the general text
    // stands alone.
    for (const auto &task : std::as_const(failedTasks)) {
        const QString reason = task->failReason();
        if (!reason.isEmpty())
            reasons << reason;
    }
    if (reasons.isEmpty())
        emitFailed(tr("Multiple subtasks failed"));
    else
        emitFailed(tr("Multiple subtasks failed\n%1").arg(reasons.join(QLatin1Char('\n'))));
}

void ConcurrentTask::startSubTask(Task::Ptr next)
{
    Task *raw = next.get();
    // The lambdas hold the shared pointer, which keeps the task alive until subTaskFinished
    // disconnects them. With this object as context they run in its thread, even for a task that
    // lives in another.
    connect(raw, &Task::succeeded, this, [this, next] { subTaskSucceeded(next); });
    connect(raw, &Task::failed, this, [this, next](const QString &msg) { subTaskFailed(next, msg); });
    connect(raw, &Task::aborted, this, [this, next] { subTaskFailed(next, QStringLiteral("Aborted")); });
    connect(raw, &Task::status, this, [this, next](const QString &msg) { subTaskStatus(next, msg); });
    connect(raw, &Task::details, this, [this, next](const QString &msg) { subTaskDetails(next, msg); });
    // Passed on unchanged, so the steps of a nested composite reach the outside too.
    connect(raw, &Task::stepProgress, this, &Task::stepProgress);
    connect(raw, &Task::progress, this, [this, next](qint64 current, qint64 total) { subTaskProgress(next, current, total); });

    // Listed before it has started, so the next pass of the filling loop already counts this slot
    // as taken; otherwise the limit would not hold.
    runningTasks.insert(raw, next);
    auto record = std::make_shared<TaskStepProgress>(next->getUid());
    record->status = next->getStatus();
    stepProgressMap.insert(next->getUid(), record);

    updateState();
    // Its row comes with the count that names it running, not only once it reports.
    emit stepProgress(*record);

    // Queued, so a task that ends at once cannot come back into the scheduler while the slots are
    // being filled. The call runs in the task's own thread.
    QMetaObject::invokeMethod(raw, &Task::start, Qt::QueuedConnection);
}

void ConcurrentTask::subTaskSucceeded(Task::Ptr task)
{
    subTaskFinished(task, TaskStepState::Succeeded);
}

// Aborted sub-tasks arrive here too and count as failed. The message is not kept, because the
// final report asks each task for its failReason().
void ConcurrentTask::subTaskFailed(Task::Ptr task, const QString &msg)
{
    Q_UNUSED(msg);
    subTaskFinished(task, TaskStepState::Failed);
}

void ConcurrentTask::subTaskFinished(Task::Ptr task, TaskStepState state)
{
    Task *raw = task.get();
    // Filed as done before it leaves runningTasks, so the task stays owned while its connections
    // are cut below.
    doneTasks.insert(raw, task);
    if (state == TaskStepState::Succeeded)
        succeededTasks.insert(raw, task);
    else
        failedTasks.insert(raw, task);
    runningTasks.remove(raw);

    // The record leaves the map, so getStepProgress() lists only unfinished tasks. The copy
    // carries the last status and numbers into the final report; if clear() dropped the record, a
    // new one with just the uid serves.
    TaskStepProgress copy(task->getUid());
    if (const auto record = stepProgressMap.take(task->getUid()))
        copy = *record;
    copy.state = state;

    disconnect(raw, nullptr, this, nullptr);

    emit stepProgress(copy);
    updateState();
    // Posted rather than called, so a long chain of short tasks does not nest one call inside
    // another.
    QMetaObject::invokeMethod(this, &ConcurrentTask::executeNextSubTask, Qt::QueuedConnection);
}

TaskStepProgress::Ptr ConcurrentTask::recordFor(const Task::Ptr &task)
{
    // A reference into the map: for an unknown uid it is an empty entry, and the record made below
    // is stored through it.
    auto &record = stepProgressMap[task->getUid()];
    // A clear() while the sub-task ran dropped its record; start a fresh one.
    if (!record)
        record = std::make_shared<TaskStepProgress>(task->getUid());
    return record;
}

void ConcurrentTask::subTaskStatus(Task::Ptr task, const QString &msg)
{
    auto record = recordFor(task);
    record->status = msg;
    record->state = TaskStepState::Running;
    emit stepProgress(*record);
    // A lone task's status stands for the whole; with several, the summary from updateState stays.
    if (totalSize() == 1)
        setStatus(msg);
}

void ConcurrentTask::subTaskDetails(Task::Ptr task, const QString &msg)
{
    auto record = recordFor(task);
    record->details = msg;
    record->state = TaskStepState::Running;
    emit stepProgress(*record);
    if (totalSize() == 1)
        setDetails(msg);
}

void ConcurrentTask::subTaskProgress(Task::Ptr task, qint64 current, qint64 total)
{
    auto record = recordFor(task);
    record->update(current, total);
    emit stepProgress(*record);
    // What updateState shows counts tasks, which a sub-task's progress does not change.
    if (totalSize() == 1)
        setProgress(current, total);
}

void ConcurrentTask::updateState()
{
    const Counts now = counts();
    const qsizetype queued = now.waiting;
    const qsizetype running = now.running;
    const qsizetype done = now.done;
    const qsizetype all = now.total();
    // With one task at most there is nothing to count, and the progress is left to
    // subTaskProgress.
    if (all <= 1) {
        if (queued > 0)
            setStatus(tr("Waiting for a task to start..."));
        else if (running > 0)
            setStatus(tr("Executing 1 task:"));
        else if (done > 0)
            setStatus(tr("Task finished."));
        else
            setStatus(tr("Please wait..."));
        return;
    }
    // Progress counts finished tasks, failed ones included. With 2 running and 3 of 10 done, the
    // untranslated text is "Executing 2 task(s) (3 out of 10 are done)".
    setProgress(done, all);
    setStatus(tr("Executing %n task(s) (%1 out of %2 are done)", nullptr, int(running)).arg(done).arg(all));
}
