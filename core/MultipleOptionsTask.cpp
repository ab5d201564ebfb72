/*
 * Decides after each attempt whether the job is done, another attempt is due, or all have failed.
 * Success is checked first, so attempts still waiting are not started once one has worked.
 */
#include "MultipleOptionsTask.h"

#include <QDebug>

MultipleOptionsTask::MultipleOptionsTask(const QString &name) : ConcurrentTask(name, 1) {}

void MultipleOptionsTask::executeNextSubTask()
{
    // A step posted before the task ended (an abort) has nothing left to report.
    if (!isRunning())
        return;
    // Failed tasks are taken to be among the done ones: two done and one failed means that an
    // attempt succeeded, two and two that none did.
    if (doneTasks.size() > failedTasks.size()) {
        emitSucceeded();
        return;
    }
    if (!waitingQueue.isEmpty()) {
        ConcurrentTask::executeNextSubTask();
        return;
    }
    // A task that was given no attempts ends here as well, as a failure.
    emitFailed(tr("All attempts have failed!"));
    qWarning() << "All attempts have failed!";
}

void MultipleOptionsTask::updateState()
{
    const Counts now = counts();
    setProgress(now.done, now.total());
    setStatus(tr("Attempting task %1 out of %2").arg(now.running + now.done).arg(now.total()));
}
