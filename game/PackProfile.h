#pragma once

#include "Component.h"
#include "ComponentListOwner.h"
#include "versions/LaunchProfile.h"
#include "versions/NetMode.h"

#include "core/QObjectPtr.h"

#include "modindex/ModPlatform.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ComponentUpdateTask;
class QTimer;

// The ordered component list of one game instance, stored in "kvl-pack.json" beside the
// instance's "patches" folder. A two-column list model (name, version) for the version page.
// Saving is lazy: a change starts a 5 s timer; saveNow, reload and destruction write at once.
class PackProfile : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackProfile)
    friend class ComponentUpdateTask;

public:
    enum class MoveDirection { MoveUp = 0, MoveDown = 1 };

    struct LoadResult {
        bool success = true;
        QString error;
    };

    // `owner` outlives the list.
    explicit PackProfile(ComponentListOwner *owner);
    ~PackProfile() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // --- persistence ---
    QString componentsFilePath() const;
    QString patchesPattern() const;
    // Empty for a uid that is not a valid component uid, so no path is ever built from one.
    QString patchFilePathForUid(const QString &uid) const;
    LoadResult load();
    void saveNow();
    void scheduleSave();
    bool saveIsScheduled() const { return m_dirty; }
    void buildingFromScratch();
    bool isLoaded() const { return m_loaded; }

    // --- resolution ---
    LoadResult reload(Net::Mode netmode);
    void resolve(Net::Mode netmode);
    // Empty while no resolution runs.
    shared_qobject_ptr<ComponentUpdateTask> getCurrentTask() const { return m_updateTask; }
    // The reason the last resolution failed, empty when it succeeded or none ended yet.
    QString lastResolveError() const { return m_lastResolveError; }

    // --- the launch profile ---
    // Null when applying a component threw.
    LaunchProfile::Ptr getProfile() const;
    void invalidateLaunchProfile();
    RuntimeContext runtimeContext() const { return m_owner->runtimeContext(); }
    ComponentListOwner *owner() const { return m_owner; }

    // --- access and edits ---
    // Null when out of range or absent.
    ComponentPtr getComponent(int index) const;
    ComponentPtr getComponent(const QString &uid) const;
    int size() const { return int(m_components.size()); }
    void appendComponent(const ComponentPtr &component);
    void insertComponent(size_t index, const ComponentPtr &component);
    bool remove(int index);
    bool remove(const QString &uid);
    void move(int index, MoveDirection direction);
    bool customize(int index);
    bool revertToBase(int index);
    bool setComponentVersion(const QString &uid, const QString &version, bool important = false);
    // The cached version; empty when the uid is absent or not loaded yet.
    QString getComponentVersion(const QString &uid) const;

    // --- mod loaders ---
    std::optional<ModPlatform::ModLoaderTypes> getModLoaders() const;
    std::optional<ModPlatform::ModLoaderTypes> getSupportedModLoaders() const;
    QList<ModPlatform::ModLoaderType> getModLoadersList() const;

    // --- installs of local components ---
    bool installJarMods(const QStringList &selectedFiles);
    bool installCustomJar(const QString &selectedFile);
    bool installComponents(const QStringList &selectedFiles);
    bool installAgents(const QStringList &selectedFiles);
    bool installEmpty(const QString &uid, const QString &name);

signals:
    void minecraftChanged();

public slots:
    bool save_internal();
    void updateSucceeded();
    void updateFailed(const QString &error);
    void componentDataChanged();
    void disableInteraction(bool disable);

private:
    void installLoadedList(const QList<ComponentPtr> &components);
    bool removeComponent_internal(const ComponentPtr &component);
    // The component at `index` changed by `change` when `allowed` says it may be; the words
    // logged name the refusal and the failure.
    bool changeComponent(int index, bool (Component::*allowed)() const, bool (Component::*change)(),
                         const char *refused, const char *failed);
    bool writePatch(const QString &uid, const VersionFilePtr &file);
    // A copy of `source` under a new random name in `folder`, as a local library of `group`.
    LibraryPtr copyIntoLocalLibrary(const QString &source, const QString &folder, const QString &group);
    bool installLocalJars(const QStringList &selectedFiles, const QString &folder, bool asAgents);
    QString logPrefix() const;

    ComponentListOwner *m_owner;
    mutable LaunchProfile::Ptr m_profile;
    QList<ComponentPtr> m_components;
    QMap<QString, ComponentPtr> m_componentIndex;
    bool m_dirty = false;
    QTimer *m_saveTimer;
    shared_qobject_ptr<ComponentUpdateTask> m_updateTask;
    bool m_loaded = false;
    bool m_interactionDisabled = false;
    QString m_lastResolveError;
};
