#pragma once

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>

#include "core/TaskStepProgress.h"
#include "core/archive/KVLZip.h"

class MinecraftInstance;
class Task;

// What the CurseForge and Modrinth pack exports do alike.
namespace PackExport {

// The files below the game folder that go into a pack: all that `filter` lets through, except
// symbolic links (or files behind linked folders) that lead out of the game folder, which would
// carry files from elsewhere on the disk into a shared archive. False when the folder, or one on
// the way, cannot be listed.
bool collectFiles(const QDir &gameRoot, const KVLZip::FilterFileFunction &filter, QList<QFileInfo> *files);

// Why a pack of `instance` could not name its game version, as a sentence for the player; empty
// when it can. Reads the instance's component list first when nothing has read it yet: a pack
// written without the version installs nothing.
QString missingGameVersion(MinecraftInstance &instance);

// How a sub-task that is reported as one step of its owner ended.
struct StepEnds {
    std::function<void()> succeeded;
    std::function<void(const QString &reason)> failed;
    std::function<void()> aborted;
};

// Reports `sub` as one step of `owner`: a record of its own follows the sub-task's status and
// progress, turns failed or succeeded when it ends, and each change is emitted as the owner's
// step progress; the sub-task's own step records pass through unchanged. The handlers of `ends`
// run on the owner's thread, and only while the owner still runs.
void reportAsStep(Task *owner, Task *sub, StepEnds ends);

}  // namespace PackExport
