/*
 * Supplies the two tasks in which shader packs differ from other folders: one that runs before a
 * scan and moves old metadata files, and one that reads a single pack. The migration moves the
 * files first and removes the old folder only when every move worked.
 */
#include "ShaderPackFolderModel.h"

#include <QCoreApplication>

#include "LocalShaderPackParseTask.h"
#include "core/FileSystem.h"

namespace {

// Moves the metadata files of the older ".index" layout next to the packs.
class ShaderPackIndexMigrateTask : public Task {
    Q_DECLARE_TR_FUNCTIONS(ShaderPackIndexMigrateTask)

public:
    ShaderPackIndexMigrateTask(QDir newIndex, QDir oldIndex)
        : Task(true), m_newIndex(std::move(newIndex)), m_oldIndex(std::move(oldIndex))
    {}

protected:
    void executeTask() override
    {
        if (!m_oldIndex.exists()) {
            qDebug() << m_oldIndex.absolutePath() << "does not exist; nothing to migrate";
            emitSucceeded();
            return;
        }
        // A failed move does not end the loop; the remaining files are still tried and the failure
        // is reported afterwards.
        bool allMoved = true;
        const QStringList files = m_oldIndex.entryList({QStringLiteral("*.pw.toml")}, QDir::Files);
        for (const QString &file : files) {
            const QString from = m_oldIndex.filePath(file);
            const QString to = m_newIndex.filePath(file);
            if (FS::move(from, to))
                qDebug() << "Moved" << from << "to" << to;
            else
                allMoved = false;
        }
        // The old folder must survive while it still holds unmoved metadata, so that the next run
        // can try those files again.
        if (!allMoved) {
            emitFailed(tr("Failed to migrate shaderpack metadata from .index"));
            return;
        }
        if (!FS::deletePath(m_oldIndex.absolutePath())) {
            emitFailed(tr("Failed to remove old .index dir"));
            return;
        }
        emitSucceeded();
    }

private:
    QDir m_newIndex;
    QDir m_oldIndex;
};

}  // namespace

Task *ShaderPackFolderModel::createPreUpdateTask()
{
    // The qualified call matters: this class's own indexDir() returns m_dir, and with it the task
    // would take the pack folder for the old index and delete it.
    return new ShaderPackIndexMigrateTask(m_dir, ResourceFolderModel::indexDir());
}

Task *ShaderPackFolderModel::createParseTask(const Resource::Ptr &resource)
{
    return new LocalShaderPackParseTask(m_nextResolutionTicket.load(), resource.staticCast<ShaderPack>());
}
