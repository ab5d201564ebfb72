/*
 * Fixes the resource type and the loader to data pack for PackResourceModel, leaving provider API
 * and names to the caller.
 */
#include "DataPackResourceModel.h"

namespace ResourceDownload {

DataPackResourceModel::DataPackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase)
    : PackResourceModel(instance, api, std::move(debugName), std::move(metaEntryBase), ModPlatform::ResourceType::DATA_PACK, ModPlatform::ModLoaderTypes(ModPlatform::DataPack))
{}

}  // namespace ResourceDownload
