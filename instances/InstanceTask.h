#pragma once

#include <QString>
#include <QStringList>

#include "core/SettingsObject.h"
#include "core/Task.h"
#include "instances/InstanceName.h"

class QObject;

// The base of every task that makes an instance. It runs only inside the staging wrapper of
// the instance list, which hands it the staging folder and the global settings and commits
// what it built there.
class InstanceTask : public Task, public InstanceName {
    Q_OBJECT
public:
    InstanceTask();
    ~InstanceTask() override;

    void setGlobalSettings(SettingsObjectPtr settings) { m_globalSettings = std::move(settings); }
    SettingsObjectPtr globalSettings() const { return m_globalSettings; }

    void setIconKey(const QString &iconKey) { m_instIcon = iconKey; }
    QString iconKey() const { return m_instIcon; }
    void setGroupName(const QString &groupName) { m_instGroup = groupName; }
    QString groupName() const { return m_instGroup; }
    void setStagingFolder(const QString &folder) { m_stagingPath = folder; }
    QString stagingFolder() const { return m_stagingPath; }

    bool replacesExisting() const { return m_replaceExisting; }
    // An empty id keeps the one stored before.
    void setReplaceExisting(bool replace, const QString &instanceId = QString());
    QString existingInstanceId() const { return m_existingInstanceId; }

    bool asksBeforeUpdate() const { return m_askBeforeUpdate; }
    void setAskBeforeUpdate(bool ask) { m_askBeforeUpdate = ask; }

    // Absolute paths of files of the replaced instance that the commit removes before it
    // writes the new files over it; only used with replacesExisting().
    QStringList filesToRemoveOnCommit() const { return m_filesToRemoveOnCommit; }

protected:
    void setFilesToRemoveOnCommit(const QStringList &files) { m_filesToRemoveOnCommit = files; }

private:
    SettingsObjectPtr m_globalSettings;
    QString m_instIcon;
    QString m_instGroup;
    QString m_stagingPath;
    bool m_replaceExisting = false;
    bool m_askBeforeUpdate = true;
    QString m_existingInstanceId;
    QStringList m_filesToRemoveOnCommit;
};

enum class UpdateAnswer { UpdateExisting = 0, CreateNew = 1, Cancel = 2 };
enum class NameAnswer { ChangeName = 0, KeepName = 1 };
enum class DeleteSavesAnswer { NotAsked = 0, DeleteSaves = 1, KeepSaves = 2 };

// Questions of pack installs and updates, put to the player over the window `parent` (see
// UserQuestion; without an asker the answers are Cancel, KeepName and KeepSaves).
// `globalSettings` may be null; then the question is always asked.
UpdateAnswer askIfShouldUpdate(QObject *parent, const QString &originalVersionName,
                               SettingsObject *globalSettings = nullptr);
NameAnswer askForChangingInstanceName(QObject *parent, const QString &oldName, const QString &newName);
DeleteSavesAnswer askIfShouldDeleteSaves(QObject *parent);
