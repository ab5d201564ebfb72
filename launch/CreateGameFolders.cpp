#include "CreateGameFolders.h"

#include "LaunchTask.h"
#include "core/FileSystem.h"
#include "instances/BaseInstance.h"

void CreateGameFolders::executeTask()
{
    const QString gameRoot = m_parent->instance()->gameRoot();
    if (!FS::ensureFolderPathExists(gameRoot)) {
        emit logLine(QStringLiteral("Couldn't create the main game folder"), MessageLevel::Error);
        emitFailed(tr("Couldn't create the main game folder"));
        return;
    }
    if (!FS::ensureFolderPathExists(FS::PathCombine(gameRoot, QStringLiteral("server-resource-packs"))))
        emit logLine(QStringLiteral("Couldn't create the 'server-resource-packs' folder"), MessageLevel::Error);
    emitSucceeded();
}
