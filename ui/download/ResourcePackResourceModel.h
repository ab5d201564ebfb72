#pragma once

#include "ui/download/PackResourceModel.h"

namespace ResourceDownload {

// The search model of the resource-pack pages; the texture-pack models build on it.
class ResourcePackResourceModel : public PackResourceModel {
    Q_OBJECT

public:
    ResourcePackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase);
};

}  // namespace ResourceDownload
