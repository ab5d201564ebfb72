/*
 * Reloads a component list and, if that leaves a resolution task running, ends with that task's
 * outcome; otherwise the list's last error decides.
 */
#include "MinecraftLoadAndCheck.h"

#include "ComponentUpdateTask.h"
#include "PackProfile.h"

MinecraftLoadAndCheck::MinecraftLoadAndCheck(PackProfile *list, Net::Mode netmode)
    : Task(true), m_list(list), m_netmode(netmode)
{}

void MinecraftLoadAndCheck::executeTask()
{
    const auto result = m_list->reload(m_netmode);
    if (!result.success) {
        emitFailed(result.error);
        return;
    }
    // Kept as a member because canAbort() and abort() forward to it once it is set.
    m_task = m_list->getCurrentTask();
    if (!m_task) {
        // The resolution ended inside the reload; its outcome is the list's, not a success.
        const auto error = m_list->lastResolveError();
        if (error.isEmpty())
            emitSucceeded();
        else
            emitFailed(error);
        return;
    }
    connect(m_task.get(), &Task::succeeded, this, &MinecraftLoadAndCheck::emitSucceeded);
    connect(m_task.get(), &Task::failed, this, &MinecraftLoadAndCheck::emitFailed);
    connect(m_task.get(), &Task::aborted, this, &MinecraftLoadAndCheck::emitAborted);
    propagateFromOther(m_task.get());
}

bool MinecraftLoadAndCheck::canAbort() const
{
    return m_task ? m_task->canAbort() : true;
}

// An inner task that refuses to abort makes this return false and changes nothing. With no inner
// task the result is true, even when this task isn't running and no signal is sent.
bool MinecraftLoadAndCheck::abort()
{
    if (m_task && m_task->canAbort())
        return m_task->abort();
    if (!m_task && isRunning())
        emitAborted();
    return canAbort();
}
