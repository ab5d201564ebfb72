/*
 * Runs the full pack read on the shared pack object and turns its yes or no into success or
 * failure.
 */
#include "LocalDataPackParseTask.h"

#include "DataPackUtils.h"

LocalDataPackParseTask::LocalDataPackParseTask(int ticket, DataPack::Ptr pack)
    : Task(false), m_ticket(ticket), m_pack(std::move(pack))
{}

void LocalDataPackParseTask::executeTask()
{
    if (!DataPackUtils::process(m_pack.get(), DataPackUtils::ProcessingLevel::FULL))
        return emitFailed(tr("process failed"));
    emitSucceeded();
}
