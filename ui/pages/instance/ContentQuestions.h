#pragma once

#include "content/ModFolderModel.h"

// The content folders' questions put to the player as message boxes: the questions the
// interface installs for every folder model. Each blocks until it is answered.
namespace ContentQuestions {

// True when the player goes on with a toggle while the game runs.
bool confirmToggleWhileRunning();
// Whether the mods that the toggled ones need, or that need them, change as well.
ModFolderModel::RelatedChangesAnswer askRelatedChanges(int toEnable, int toDisable);

}  // namespace ContentQuestions
