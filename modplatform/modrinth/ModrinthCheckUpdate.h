#pragma once

#include <QHash>

#include <optional>

#include "modplatform/CheckUpdateTask.h"

class QByteArray;

// The Modrinth update check: the newest version of every file hash at once, one pass per mod
// loader: the instance's own loaders first, then each further loader that the resources'
// metadata name, which asks only for the resources that name it.
class ModrinthCheckUpdate final : public CheckUpdateTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthCheckUpdate)
public:
    // Every resource must carry metadata.
    ModrinthCheckUpdate(QList<Resource *> &resources, QList<Version> &gameVersions,
                        QList<ModPlatform::ModLoaderType> loadersList, ResourceFolderModel *resourceModel);

public slots:
    bool abort() override;

protected slots:
    void executeTask() override;
    void getUpdateModsForLoader(std::optional<ModPlatform::ModLoaderTypes> loader = {}, bool forceModLoaderCheck = false);
    void checkVersionsResponse(QByteArray *response, std::optional<ModPlatform::ModLoaderTypes> loader);
    void checkNextLoader();

private:
    Task::Ptr m_job;
    // One resource per hash; a resource leaves once a pass has given it a usable version.
    QHash<QString, Resource *> m_mappings;
    QString m_hashType;
    int m_loaderIdx = 0;
    // How many loaders the caller gave; the ones after them were added from the metadata.
    int m_initialSize = 0;
};
