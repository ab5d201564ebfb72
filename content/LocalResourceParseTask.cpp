/*
 * Maps a subclass's read() onto the task's ending: a failed read fails even after an abort, a good
 * one may end aborted.
 */
#include "LocalResourceParseTask.h"

LocalResourceParseTask::LocalResourceParseTask(int ticket, Resource::Ptr resource)
    : Task(false), m_resource(std::move(resource)), m_ticket(ticket)
{}

bool LocalResourceParseTask::abort()
{
    m_aborted = true;
    return true;
}

void LocalResourceParseTask::executeTask()
{
    if (!read())
        return emitFailed(notOfKind());
    if (m_aborted)
        return emitAborted();
    emitSucceeded();
}
