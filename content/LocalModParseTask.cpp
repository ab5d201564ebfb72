#include "LocalModParseTask.h"

#include "Mod.h"
#include "ModUtils.h"

LocalModParseTask::LocalModParseTask(int ticket, ResourceType type, const QFileInfo &modFile)
    : Task(false), m_ticket(ticket), m_type(type), m_modFile(modFile), m_result(ResultPtr::create())
{}

bool LocalModParseTask::abort()
{
    m_aborted = true;
    return true;
}

void LocalModParseTask::executeTask()
{
    // The mod takes its type from the file itself; the type given at creation may be stale.
    Mod mod(m_modFile);
    ModUtils::process(mod, ModUtils::ProcessingLevel::FULL);
    m_result->details = mod.details();
    if (m_aborted)
        return emitAborted();
    emitSucceeded();
}
