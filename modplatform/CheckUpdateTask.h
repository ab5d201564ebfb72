#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

#include "content/ResourceDownloadTask.h"
#include "content/ResourceFolderModel.h"
#include "core/Task.h"
#include "core/Version.h"
#include "modplatform/GetModDependenciesTask.h"
#include "modindex/ModIndex.h"

class Resource;

// What both platforms' update checks share: the resources and game versions to check against,
// the instance's loaders, and the two lists the resource update dialog reads once the check has
// ended. The subclasses do the asking.
class CheckUpdateTask : public Task {
    Q_OBJECT
public:
    // One resource that has a newer file; `download` is built but not started.
    struct Update {
        QString name;
        QString old_hash;
        QString old_version;
        QString new_version;
        std::optional<ModPlatform::IndexedVersionType> new_version_type;
        QString changelog;
        ModPlatform::ResourceProvider provider = ModPlatform::ResourceProvider::MODRINTH;
        shared_qobject_ptr<ResourceDownloadTask> download;
        bool enabled = true;
    };

    // The caller keeps `resources` and `gameVersions` alive while the check exists; the check
    // keeps no copies of them.
    CheckUpdateTask(QList<Resource *> &resources, QList<Version> &gameVersions,
                    QList<ModPlatform::ModLoaderType> loadersList, ResourceFolderModel *resourceModel);

    QList<Update> getUpdates() const { return m_updates; }
    QList<std::shared_ptr<GetModDependenciesTask::PackDependency>> getDependencies() const { return m_deps; }

signals:
    // A resource that could not be checked, or whose newer file the launcher may not fetch;
    // `recoverUrl`, when not empty, is a page where the user can fetch it by hand.
    void checkFailed(Resource *failed, QString reason, QString recoverUrl = {});

protected:
    // Why no version could be offered: mods also name the loader.
    static QString noVersionReason(const Resource *resource);
    // The installed version as the update list shows it: the number its metadata records, else
    // "Not installed" for a missing file and "Unknown" for any other.
    static QString oldVersionText(const Resource *resource);
    // Installs `version` into the folder over the resource, with its metadata; not started.
    shared_qobject_ptr<ResourceDownloadTask> makeDownload(const ModPlatform::IndexedPack::Ptr &pack,
                                                          const ModPlatform::IndexedVersion &version) const;

    QList<Resource *> &m_resources;
    QList<Version> &m_gameVersions;
    QList<ModPlatform::ModLoaderType> m_loadersList;
    QPointer<ResourceFolderModel> m_resourceModel;

    QList<Update> m_updates;
    QList<std::shared_ptr<GetModDependenciesTask::PackDependency>> m_deps;
};
