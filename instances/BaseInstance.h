#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QProcessEnvironment>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/QObjectPtr.h"
#include "core/SettingsObject.h"
#include "instances/ShortcutData.h"

class QMenu;
class Task;
class LaunchTask;
struct AuthSession;
struct MinecraftTarget;

// The abstract base of every instance: one folder in the instances folder with its own
// instance.cfg. It registers the keys common to all kinds and keeps the identity, status,
// play time, managed-pack record, linked instances and shortcuts. The instance list owns
// instances; everyone else holds plain pointers that are valid while the instance is listed.
class BaseInstance : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseInstance)
public:
    enum class Status { Present = 0, Gone = 1 };
    Q_ENUM(Status)

    // `globalSettings` must outlive the instance; the instance takes `settings` over.
    BaseInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings, const QString &rootDir);
    ~BaseInstance() override;

    // --- identity ---
    QString id() const;
    QString instanceRoot() const { return m_rootDir; }
    QString name() const;
    void setName(const QString &name);
    QString iconKey() const;
    void setIconKey(const QString &key);
    QString notes() const;
    void setNotes(const QString &notes);
    QString instanceType() const;
    QString windowTitle() const;
    bool isLegacy() const;
    QString uuid() const { return m_uuid; }
    void regenerateUuid();
    // Renames the folder with a plain rename; the object keeps its old root (the list reloads).
    bool syncInstanceDirName(const QString &newRoot) const;
    // False when instance.cfg could not be read again.
    bool reloadSettings();

    // --- status ---
    Status currentStatus() const { return m_status; }
    void changeStatus(Status newStatus);
    void invalidate();

    bool hasCrashed() const { return m_crashed; }
    void setCrashed(bool crashed);
    bool isUpdateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool available);
    bool isBroken() const { return m_broken; }
    void setBroken(bool broken);

    // --- running and play time ---
    bool isRunning() const { return m_running; }
    void setRunning(bool running);
    void setMinecraftRunning(bool running);
    void setLastLaunch(qint64 msSinceEpoch = QDateTime::currentMSecsSinceEpoch());
    qint64 lastLaunch() const;
    qint64 totalTimePlayed() const;
    qint64 lastTimePlayed() const;
    void resetTimePlayed();
    // Null until a kind made a launch task.
    LaunchTask *getLaunchTask() const { return m_launchProcess.get(); }

    // --- commands ---
    QString getPreLaunchCommand();
    QString getWrapperCommand();
    QString getPostExitCommand();

    // --- managed pack ---
    bool isManagedPack() const;
    QString getManagedPackType() const;
    QString getManagedPackID() const;
    QString getManagedPackName() const;
    QString getManagedPackVersionID() const;
    QString getManagedPackVersionName() const;
    void setManagedPack(const QString &type, const QString &id, const QString &name, const QString &versionId,
                        const QString &version);
    void copyManagedPack(BaseInstance &other);

    // --- linked instances ---
    QStringList getLinkedInstances() const;
    void setLinkedInstances(const QStringList &list);
    void addLinkedInstanceId(const QString &id);
    bool removeLinkedInstanceId(const QString &id);
    bool isLinkedToInstanceId(const QString &id) const;

    // --- shortcuts ---
    QList<ShortcutData> shortcuts() const;
    void setShortcuts(const QList<ShortcutData> &shortcuts);
    void registerShortcut(const ShortcutData &shortcut);

    // --- the interface of the kinds ---
    virtual void saveNow() = 0;
    virtual QString gameRoot() const { return instanceRoot(); }
    virtual QString modsRoot() const = 0;
    virtual QStringList extraArguments();
    virtual QSet<QString> traits() const = 0;
    // The settings with the kind's own keys registered.
    virtual SettingsObjectPtr settings();
    virtual void loadSpecificSettings() = 0;
    virtual QList<shared_qobject_ptr<Task>> createUpdateTask() = 0;
    // Null when no launch task could be made.
    virtual LaunchTask *createLaunchTask(std::shared_ptr<AuthSession> account,
                                         std::shared_ptr<MinecraftTarget> targetToJoin) = 0;
    virtual QProcessEnvironment createEnvironment() = 0;
    virtual QProcessEnvironment createLaunchEnvironment() = 0;
    virtual QStringList getLogFileSearchPaths() = 0;
    virtual QString getStatusbarDescription() = 0;
    virtual QString instanceConfigFolder() const = 0;
    virtual QMap<QString, QString> getVariables() = 0;
    virtual QString typeName() const = 0;
    virtual void updateRuntimeContext() {}
    virtual bool canLaunch() const;
    virtual bool canEdit() const = 0;
    virtual bool canExport() const = 0;
    virtual void populateLaunchMenu(QMenu *menu) = 0;
    virtual QStringList verboseDescription(std::shared_ptr<AuthSession> session,
                                           std::shared_ptr<MinecraftTarget> targetToJoin) = 0;

signals:
    void propertiesChanged(BaseInstance *inst);
    void launchTaskChanged(LaunchTask *task);
    void runningStatusChanged(bool running);
    void profilerChanged();
    void statusChanged(BaseInstance::Status from, BaseInstance::Status to);

public slots:
    void iconUpdated(QString key);

protected:
    SettingsObjectPtr globalSettings() const { return m_global_settings; }
    // The kind stores the launch task it made; the previous one is released.
    void setLaunchTask(shared_qobject_ptr<LaunchTask> task);

    QString m_rootDir;
    SettingsObjectPtr m_settings;
    bool m_specific_settings_loaded = false;

private:
    void registerOverrideOf(const QString &id, const std::shared_ptr<Setting> &gate);
    void registerPassthroughOf(const QString &id);

    bool m_running = false;
    shared_qobject_ptr<LaunchTask> m_launchProcess;
    QDateTime m_timeStarted;
    QString m_uuid;
    Status m_status = Status::Present;
    bool m_crashed = false;
    bool m_updateAvailable = false;
    bool m_broken = false;
    SettingsObjectPtr m_global_settings;
};

// The console line limit of a settings object (instance or global); the default when the
// stored value is not a number.
int getConsoleMaxLines(SettingsObject *settings);
bool shouldStopOnConsoleOverflow(SettingsObject *settings);
