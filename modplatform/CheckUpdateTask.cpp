#include "CheckUpdateTask.h"

#include "content/Mod.h"

CheckUpdateTask::CheckUpdateTask(QList<Resource *> &resources, QList<Version> &gameVersions,
                                 QList<ModPlatform::ModLoaderType> loadersList, ResourceFolderModel *resourceModel)
    : Task(true)
    , m_resources(resources)
    , m_gameVersions(gameVersions)
    , m_loadersList(std::move(loadersList))
    , m_resourceModel(resourceModel)
{}

QString CheckUpdateTask::noVersionReason(const Resource *resource)
{
    if (qobject_cast<const Mod *>(resource))
        return tr("No valid version found for this resource. It's probably unavailable for the current game version / "
                  "mod loader.");
    return tr("No valid version found for this resource. It's probably unavailable for the current game version.");
}

shared_qobject_ptr<ResourceDownloadTask> CheckUpdateTask::makeDownload(const ModPlatform::IndexedPack::Ptr &pack,
                                                                       const ModPlatform::IndexedVersion &version) const
{
    return makeShared<ResourceDownloadTask>(pack, version, m_resourceModel.data(), true, QStringLiteral("update"));
}
