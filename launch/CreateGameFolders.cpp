#include "CreateGameFolders.h"

#include <QDir>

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
    // A game that cannot save into its folder fails later and far from the cause (its saves and
    // options are lost, the launch error names none of it): it does not start.
    const QString unwritable = FS::whyNotWritable(gameRoot);
    if (!unwritable.isEmpty()) {
        const QString reason = tr("The game folder %1 cannot be written: %2. Check the folder's permissions and the free space on its disk.")
                                   .arg(QDir::toNativeSeparators(gameRoot), unwritable);
        emit logLine(reason, MessageLevel::Error);
        emitFailed(reason);
        return;
    }
    if (!FS::ensureFolderPathExists(FS::PathCombine(gameRoot, QStringLiteral("server-resource-packs"))))
        emit logLine(QStringLiteral("Couldn't create the 'server-resource-packs' folder"), MessageLevel::Error);
    emitSucceeded();
}
