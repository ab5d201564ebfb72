/*
 * A ShaderPack by construction, the resource is downcast and read fully.
 */
#include "LocalShaderPackParseTask.h"

#include "ShaderPackUtils.h"

bool LocalShaderPackParseTask::read()
{
    return ShaderPackUtils::process(static_cast<ShaderPack &>(*m_resource), ShaderPackUtils::ProcessingLevel::FULL);
}
