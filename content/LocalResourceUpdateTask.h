#pragma once

#include <QDir>

#include "core/Task.h"
#include "modindex/ModIndex.h"

// Writes or rewrites the metadata file of one platform project in an index folder, and tells
// which file of the project the index knew before.
class LocalResourceUpdateTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalResourceUpdateTask)
public:
    LocalResourceUpdateTask(QDir indexDir, ModPlatform::IndexedPack project, ModPlatform::IndexedVersion version);

    bool canAbort() const override { return true; }
    bool abort() override;

signals:
    void hasOldResource(QString name, QString fileName);

protected slots:
    void executeTask() override;

private:
    QDir m_indexDir;
    ModPlatform::IndexedPack m_project;
    ModPlatform::IndexedVersion m_version;
    bool m_folderFailed = false;
};
