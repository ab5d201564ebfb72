/*
 * Fixes the resource type of the pack search model to shader packs and passes the other arguments
 * on.
 */
#include "ShaderPackResourceModel.h"

namespace ResourceDownload {

ShaderPackResourceModel::ShaderPackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase)
    : PackResourceModel(instance, api, std::move(debugName), std::move(metaEntryBase), ModPlatform::ResourceType::SHADER_PACK)
{}

}  // namespace ResourceDownload
