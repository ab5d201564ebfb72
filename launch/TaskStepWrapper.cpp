/*
 * Connects to the wrapped task and asks for progress reporting in executeTask, but starts the task
 * only in proceed(). The task's end comes back through updateFinished, which turns it into this
 * step's own result and drops the task.
 */
#include "TaskStepWrapper.h"

TaskStepWrapper::TaskStepWrapper(LaunchTask *parent, Task::Ptr task) : LaunchStep(parent), m_task(std::move(task)) {}

void TaskStepWrapper::executeTask()
{
    connect(m_task.get(), &Task::finished, this, &TaskStepWrapper::updateFinished);
    propagateFromOther(m_task.get());
    emit progressReportingRequest();
}

void TaskStepWrapper::proceed()
{
    // A repeated call must not start a task that is running or has already finished.
    if (m_task && !m_task->isRunning() && !m_task->isFinished())
        m_task->start();
}

void TaskStepWrapper::updateFinished()
{
    if (!m_task)
        return;
    if (m_task->wasSuccessful()) {
        m_task.reset();
        emitSucceeded();
        return;
    }
    if (m_task->getState() == Task::State::AbortedByUser) {
        m_task.reset();
        emitAborted();
        return;
    }
    // The reason is copied out before the task is released.
    const QString reason = tr("Instance update failed because: %1\n\n").arg(m_task->failReason());
    m_task.reset();
    emit logLine(reason, MessageLevel::Fatal);
    emitFailed(reason);
}

bool TaskStepWrapper::canAbort() const
{
    return m_task ? m_task->canAbort() : true;
}

bool TaskStepWrapper::abort()
{
    // A live task is asked to stop, and its end arrives through updateFinished.
    if (m_task && m_task->canAbort())
        return m_task->abort();
    if (canAbort() && isRunning())
        emitAborted();
    return canAbort();
}
