/*
 * The typed constructor justifies this downcast to WorldSave before the read.
 */
#include "LocalWorldSaveParseTask.h"

#include "WorldSaveUtils.h"

bool LocalWorldSaveParseTask::read()
{
    return WorldSaveUtils::process(static_cast<WorldSave &>(*m_resource), WorldSaveUtils::ProcessingLevel::FULL);
}
