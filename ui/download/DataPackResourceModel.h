#pragma once

#include "ui/download/PackResourceModel.h"

namespace ResourceDownload {

// The search model of the data-pack pages: every request names the data-pack loader.
class DataPackResourceModel final : public PackResourceModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataPackResourceModel)

public:
    DataPackResourceModel(const BaseInstance &instance, ResourceAPI *api, QString debugName, QString metaEntryBase);
};

}  // namespace ResourceDownload
