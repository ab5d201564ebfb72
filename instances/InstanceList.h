#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceGroups.h"
#include "instances/TrashRecord.h"

class QFileSystemWatcher;
class QMimeData;
class Setting;
class Task;
class InstanceTask;
class InstanceName;

// The registry of every instance in the instances folder and the list model the views show.
// It finds instance folders, keeps their objects across rescans, watches the folder, keeps
// the groups file (through InstanceGroups), stages and commits new instances, and trashes and deletes instances.
// GUI thread only.
class InstanceList final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceList)
public:
    enum AdditionalRoles {
        GroupRole = Qt::UserRole,
        InstancePointerRole = 0x34B1CB48,
        InstanceIDRole = 0x34B1CB49,
    };

    using InstancePtr = std::unique_ptr<BaseInstance>;
    using InstanceFactory =
        std::function<InstancePtr(SettingsObjectPtr global, std::unique_ptr<SettingsObject> settings, const QString &root)>;

    // How the game instance kind is made; the game subsystem installs it at start-up. Until
    // then folders of that kind load as placeholders.
    static void setGameInstanceFactory(InstanceFactory factory);

    InstanceList(SettingsObjectPtr settings, const QString &instDir, QObject *parent = nullptr);
    ~InstanceList() override;

    // --- model ---
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

    // --- loading ---
    // Where a damaged settings file of the instance at `instanceRoot` is kept once it is set
    // aside; the instance then goes on with fresh settings under its own folder.
    static QString setAsideSettingsFile(const QString &instanceRoot);
    int loadList();
    QList<QString> discoverInstances();
    InstancePtr loadInstance(const QString &id);
    void add(std::vector<InstancePtr> &instances);
    QString instanceDir() const { return m_instDir; }

    // --- lookups; a null pointer or an invalid index when nothing matches ---
    BaseInstance *getInstanceById(QString id) const;
    int getInstIndex(BaseInstance *inst) const;
    QModelIndex getInstanceIndexById(const QString &id) const;
    BaseInstance *getInstanceByManagedName(const QString &managedName) const;
    QList<QString> getLinkedInstancesById(const QString &id) const;

    void saveNow();
    int getTotalPlayTime();
    void updateTotalPlayTime();
    void suspendWatch();
    void resumeWatch();

    // --- groups ---
    QString getInstanceGroup(const QString &id) const;
    void setInstanceGroup(const QString &id, QString name);
    QList<QString> getGroups();
    void deleteGroup(const QString &name);
    void renameGroup(const QString &src, const QString &dst);
    bool isGroupCollapsed(const QString &groupName);
    void increaseGroupCount(const QString &group);
    void decreaseGroupCount(const QString &group);
    void loadGroupList();
    void saveGroupList();

    // --- staging and commit of new instances ---
    // Takes the task over; the caller owns and starts the returned wrapper.
    Task *wrapInstanceTask(InstanceTask *task);
    // A fresh staging folder, or a null string when none could be made.
    QString getStagedInstancePath();
    bool commitStagedInstance(QString &keyPath, const InstanceName &instanceName, QString groupName,
                              const InstanceTask &commiting);
    bool destroyStagingPath(const QString &keyPath);
    // Removes what earlier runs left in the staging area; called once at start-up.
    bool clearStagingArea();

    // --- trash and delete ---
    bool trashInstance(const QString &id);
    bool trashedSomething() const;
    bool undoTrashInstance();
    void deleteInstance(const QString &id);

signals:
    void dataIsInvalid();
    void instancesChanged();
    void instanceSelectRequest(QString instanceId);
    void groupsChanged(QSet<QString> groups);

public slots:
    void on_InstFolderChanged(const Setting &setting, QVariant value);
    void on_GroupStateChanged(const QString &group, bool collapsed);

private slots:
    void propertiesChanged(BaseInstance *inst);
    void providerUpdated();
    void instanceDirContentsChanged(const QString &path);

private:
    // Completes or undoes the updates that a crash cut off and clears what interrupted first
    // saves of the instances' settings left; before every scan, so that no instance is seen
    // half updated.
    void recoverInterruptedWork();
    int getInstIndexById(const QString &id) const;
    // The ids of the rows, in their order.
    QStringList listedIds() const;
    // The group of each of these rows changed.
    void groupsChangedAt(const QList<int> &rows);
    void leaveGroup(const QString &id);
    // Whether the file at `path` is a shortcut file that we may remove with `inst`.
    static bool isOwnShortcutFile(const BaseInstance &inst, const QString &path);
    void removeShortcutFile(const BaseInstance &inst, const ShortcutData &shortcut, TrashRecord *record);

    int m_watchLevel = 0;
    int m_totalPlayTime = 0;
    bool m_dirty = false;
    std::vector<InstancePtr> m_instances;
    SettingsObjectPtr m_globalSettings;
    QString m_instDir;
    QFileSystemWatcher *m_watcher = nullptr;
    InstanceGroups m_groups;
    QList<TrashRecord> m_trashHistory;
};
