#pragma once

#include <QDir>
#include <QStringList>

#include <functional>
#include <memory>

#include "instances/BaseInstance.h"
#include "instances/InstanceTask.h"

class QObject;

// The base of every task that builds an instance in the staging folder from a description (a
// game version or a pack). The order of the work is fixed here: an in-place update attempt,
// the creation, then the game files as a skippable download. Files of a replaced version are
// collected with scheduleToDelete and removed by the commit, once the new version is complete.
class InstanceCreationTask : public InstanceTask {
    Q_OBJECT
public:
    // Makes the task that loads and checks a freshly created instance before its game files
    // are fetched; the game subsystem installs it. Without one that step is left out.
    using LoadAndCheckFactory = std::function<shared_qobject_ptr<Task>(BaseInstance *instance)>;
    static void setLoadAndCheckFactory(LoadAndCheckFactory factory);

    InstanceCreationTask();
    ~InstanceCreationTask() override;

    bool abort() override;

    // Why the creation failed; empty while it has not, or when the player cancelled.
    QString errorMessage() const { return m_error_message; }

    // The archive the staging folder was extracted from, for checks of its entries as they are
    // stored; empty when the staging folder came from elsewhere.
    void setSourceArchive(const QString &path) { m_sourceArchive = path; }
    QString sourceArchive() const { return m_sourceArchive; }

protected:
    void executeTask() final;

    // True: the update is complete and nothing is created. False with abort requested: the
    // user cancelled. False after setReplaceExisting: the new instance replaces the old one.
    virtual bool updateInstance() { return false; }
    // Null on failure; then setError() tells why, or the subclass has ended the task itself.
    virtual std::unique_ptr<BaseInstance> createInstance() { return nullptr; }

    void setError(const QString &message) { m_error_message = message; }
    // `path` is relative to `dir`, the folder of the installed instance; paths that leave it
    // are refused. With `checkDisabled` the ".disabled" twin is scheduled too.
    void scheduleToDelete(QObject *parent, const QDir &dir, const QString &path, bool checkDisabled = false);
    QStringList filesToRemove() const { return m_files_to_remove; }

    bool m_abort = false;

private:
    void downloadFinished();
    // Writes what the created instance still holds and lets it go, before the success commits it.
    void releaseCreatedInstance();

    QStringList m_files_to_remove;
    DeleteSavesAnswer m_shouldDeleteSaves = DeleteSavesAnswer::NotAsked;
    QString m_error_message;
    QString m_sourceArchive;
    std::unique_ptr<BaseInstance> m_created_instance;
    shared_qobject_ptr<Task> m_gameFilesTask;
};
