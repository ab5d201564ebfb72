/*
 * Limits ConcurrentTask to one sub-task at a time and makes a sub-task's failure the failure of
 * the whole task.
 */
#include "SequentialTask.h"

#include <QDebug>

SequentialTask::SequentialTask(QString name) : ConcurrentTask(std::move(name), 1) {}

void SequentialTask::subTaskFailed(Task::Ptr task, const QString &msg)
{
    qWarning() << msg;
    ConcurrentTask::subTaskFailed(task, msg);
    emitFailed(msg);
}

void SequentialTask::updateState()
{
    // With 2 done and 1 running of 5, progress is 2 of 5 and the status names task 3.
    const Counts now = counts();
    setProgress(now.done, now.total());
    setStatus(tr("Executing task %1 out of %2").arg(now.running + now.done).arg(now.total()));
}
