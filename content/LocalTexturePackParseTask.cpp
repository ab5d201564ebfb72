/*
 * A TexturePack by construction, the resource is downcast and read fully.
 */
#include "LocalTexturePackParseTask.h"

#include "TexturePackUtils.h"

bool LocalTexturePackParseTask::read()
{
    return TexturePackUtils::process(static_cast<TexturePack &>(*m_resource), TexturePackUtils::ProcessingLevel::FULL);
}
