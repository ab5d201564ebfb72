/*
 * Replaces a project's index record in one run: the old record is looked up and announced, then a
 * new one is built, checked and written. A step that fails ends the task with its own message.
 */
#include "LocalResourceUpdateTask.h"

#include "core/FileSystem.h"
#include "modindex/Packwiz.h"

LocalResourceUpdateTask::LocalResourceUpdateTask(QDir indexDir, ModPlatform::IndexedPack project,
                                                 ModPlatform::IndexedVersion version)
    : Task(true), m_indexDir(std::move(indexDir)), m_project(std::move(project)), m_version(std::move(version))
{
    // A failure is only remembered here, because nobody can be connected to the task's signals
    // while it is being constructed.
    m_folderFailed = !FS::ensureFolderPathExists(m_indexDir.absolutePath());
}

bool LocalResourceUpdateTask::abort()
{
    emitAborted();
    return true;
}

void LocalResourceUpdateTask::executeTask()
{
    if (m_folderFailed) {
        emitFailed(QString("Unable to create index directory at %1!").arg(m_indexDir.absolutePath()));
        return;
    }
    setStatus(tr("Updating index for resource:\n%1").arg(m_project.name));

    const Packwiz::V1::Mod old = Packwiz::V1::getIndexForMod(m_indexDir, m_project.addonId);
    if (old.isValid()) {
        emit hasOldResource(old.name, old.filename);
        // The old slug must be taken over before createModFormat() builds the new record from the
        // project.
        if (m_project.slug.isEmpty())
            m_project.slug = old.slug;
    }

    const Packwiz::V1::Mod record = Packwiz::V1::createModFormat(m_indexDir, m_project, m_version);
    if (!record.isValid()) {
        qCritical() << "Tried to update an invalid resource!";
        emitFailed(tr("Invalid metadata"));
        return;
    }
    if (!Packwiz::V1::updateModIndex(m_indexDir, record)) {
        emitFailed(tr("Could not write the metadata of %1.").arg(m_project.name));
        return;
    }
    emitSucceeded();
}
