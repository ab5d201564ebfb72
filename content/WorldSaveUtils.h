#pragma once

#include <QFileInfo>

class WorldSave;

// Finds the world in a folder or zip archive by where its level.dat lies: in a world folder
// at the top, or in a world folder inside "saves".
namespace WorldSaveUtils {

enum class ProcessingLevel { FULL, BASIC };

bool process(WorldSave &save, ProcessingLevel level = ProcessingLevel::FULL);
bool processZIP(WorldSave &save, ProcessingLevel level = ProcessingLevel::FULL);
bool processFolder(WorldSave &save, ProcessingLevel level = ProcessingLevel::FULL);

bool validate(QFileInfo file);

}  // namespace WorldSaveUtils
