/*
 * Fixes the resource type to resource packs and passes everything else on to the shared pack
 * model.
 */
#include "ResourcePackResourceModel.h"

namespace ResourceDownload {

ResourcePackResourceModel::ResourcePackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase)
    : PackResourceModel(instance, api, std::move(debugName), std::move(metaEntryBase), ModPlatform::ResourceType::RESOURCE_PACK)
{}

}  // namespace ResourceDownload
