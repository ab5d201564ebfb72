#pragma once

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

#include "core/SequentialTask.h"
#include "core/Version.h"
#include "modindex/ModIndex.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "modindex/Packwiz.h"

class BaseInstance;
class ModFolderModel;

// Finds, through the platforms, the mods that the mods chosen for download need, transitively
// and each as one version that fits the instance; what is chosen, found or installed already is
// left out. The queue grows while it runs: every dependency is one composite step, and the
// answers of those steps queue the next level.
class GetModDependenciesTask final : public SequentialTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GetModDependenciesTask)
public:
    // One mod with its chosen version. `dependency` is the entry the record was made for, empty
    // for the user's own choices.
    struct PackDependency {
        ModPlatform::Dependency dependency;
        ModPlatform::IndexedPack::Ptr pack;
        ModPlatform::IndexedVersion version;
        PackDependency() = default;
        PackDependency(ModPlatform::IndexedPack::Ptr p, ModPlatform::IndexedVersion v)
            : pack(std::move(p)), version(std::move(v))
        {}
    };

    struct DependencyExtraInfo {
        // A folder file has the name of the version file when digits are ignored.
        bool maybeInstalled = false;
        QStringList requiredBy;
    };

    // `instance` must be a game instance whose components hold "net.minecraft"; `folder` is its
    // mods folder, whose current rows count as installed.
    GetModDependenciesTask(BaseInstance *instance, ModFolderModel *folder,
                           QList<std::shared_ptr<PackDependency>> selected);

    // The records found and kept; complete once the task has succeeded.
    QList<std::shared_ptr<PackDependency>> resolvedDependencies() const { return m_packDependencies; }
    // Keyed by the project id as text.
    QHash<QString, DependencyExtraInfo> getExtraInfo();

protected slots:
    void prepare();
    QList<ModPlatform::Dependency> getDependenciesForVersion(const ModPlatform::IndexedVersion &version,
                                                             ModPlatform::ResourceProvider providerName);
    Task::Ptr prepareDependencyTask(const ModPlatform::Dependency &dependency,
                                    ModPlatform::ResourceProvider providerName, int level);
    Task::Ptr getProjectInfoTask(std::shared_ptr<PackDependency> pDep);
    ModPlatform::Dependency getOverride(const ModPlatform::Dependency &dep, ModPlatform::ResourceProvider providerName);
    void removePack(const QVariant &addonId);
    bool isLocalyInstalled(std::shared_ptr<PackDependency> pDep);
    bool maybeInstalled(std::shared_ptr<PackDependency> pDep);

private:
    void versionFound(const ModPlatform::Dependency &dependency, ModPlatform::ResourceProvider providerName,
                      const std::shared_ptr<PackDependency> &pDep, int level, const ModPlatform::IndexedVersion &found);
    // Drops `pDep` and every record of the same project; a record without a project id (a
    // version-only one) is dropped alone.
    void dropRecord(const std::shared_ptr<PackDependency> &pDep, const QVariant &addonId);
    ResourceAPI *api(ModPlatform::ResourceProvider providerName);
    void queue(const Task::Ptr &task);

    QList<std::shared_ptr<PackDependency>> m_selected;
    QList<std::shared_ptr<PackDependency>> m_packDependencies;
    QList<std::shared_ptr<Packwiz::V1::Mod>> m_mods;
    QStringList m_mods_file_names;
    Version m_version;
    ModPlatform::ModLoaderTypes m_loaderType;
    ModrinthAPI m_modrinthAPI;
    FlameAPI m_flameAPI;
};
