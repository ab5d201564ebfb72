/*
 * Task that succeeds once the game folder exists, making it and missing parents if needed, and
 * fails otherwise.
 */
#include "FoldersTask.h"

#include "UpdateTarget.h"

#include <QDir>

FoldersTask::FoldersTask(UpdateTarget *instance) : Task(true), m_inst(instance) {}

void FoldersTask::executeTask()
{
    QDir folder(m_inst->gameRoot());
    if (folder.exists() || folder.mkpath(QStringLiteral("."))) {
        emitSucceeded();
        return;
    }
    emitFailed(tr("Failed to create folder for Minecraft binaries."));
}
