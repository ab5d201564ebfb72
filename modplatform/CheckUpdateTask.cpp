/*
 * Builds what the platform-specific update checks have in common: the message for a resource
 * without a fitting version, the text for the installed version, and the download of a newer file.
 * The constructor stores its inputs and starts nothing.
 */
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

QString CheckUpdateTask::oldVersionText(const Resource *resource)
{
    // The resource must carry metadata here, since the pointer is followed without a test.
    const QString number = resource->metadata()->version_number;
    if (!number.isEmpty())
        return number;
    return resource->status() == ResourceStatus::NOT_INSTALLED ? tr("Not installed") : tr("Unknown");
}

shared_qobject_ptr<ResourceDownloadTask> CheckUpdateTask::makeDownload(const ModPlatform::IndexedPack::Ptr &pack,
                                                                       const ModPlatform::IndexedVersion &version) const
{
    // The folder model is held by a QPointer, so data() gives null once the model has been
    // destroyed.
    return makeShared<ResourceDownloadTask>(pack, version, m_resourceModel.data(), true, QStringLiteral("update"));
}
