#pragma once

#include "ui/download/PackResourceModel.h"

namespace ResourceDownload {

// The search model of the shader-pack pages.
class ShaderPackResourceModel final : public PackResourceModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShaderPackResourceModel)

public:
    ShaderPackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase);
};

}  // namespace ResourceDownload
