#pragma once

#include <QFileInfo>

#include "modindex/ModIndex.h"

// Tells which kind of game content a single file is, so that it can go into the right folder.
namespace ResourceUtils {

// Folders and missing paths are unknown; so is any file that no reader accepts.
ModPlatform::ResourceType identify(QFileInfo file);

}  // namespace ResourceUtils
