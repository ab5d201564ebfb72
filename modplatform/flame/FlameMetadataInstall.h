#pragma once

#include <QString>

#include "modindex/ModIndex.h"

class ResourceFolderModel;

namespace FlameMetadataInstall {

// Asks CurseForge for the version's project first and installs the file into the folder with
// the project's metadata; without a project id, or when the request or its reply fails, the
// file is installed without metadata. A model deleted before the reply ends the install.
void installResourceWithFlameMetadata(ResourceFolderModel *model, QString path, ModPlatform::IndexedVersion &version);

}  // namespace FlameMetadataInstall
