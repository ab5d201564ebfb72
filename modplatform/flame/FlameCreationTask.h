#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

#include "core/QObjectPtr.h"
#include "core/SettingsObject.h"
#include "instances/InstanceCreationTask.h"
#include "modplatform/flame/FlamePackIndex.h"
#include "modplatform/modpack/PackFilePrompts.h"

class InstanceList;
class NetJob;
class QEventLoop;
class QObject;

namespace Flame {
class FileResolvingTask;
}

// Makes an instance from a CurseForge pack that the import has extracted into the staging
// folder: the components from the manifest, the override folder as the game folder, then the
// pack's files fetched from CurseForge (or Modrinth, for files CurseForge withholds), checked
// against their hashes and put where their kind belongs. When an instance of an earlier
// version of the pack exists, the new state replaces it at the commit, and only what the older
// version brought is removed.
//
// createInstance waits for the resolution, the downloads and the metadata in a local event
// loop, so events, the abort button among them, are handled while it is on the stack.
class FlameCreationTask final : public InstanceCreationTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameCreationTask)

public:
    // `parent` is the window the questions are put over and may be null. `instances` is where
    // an earlier version of the pack is looked for; without it a new instance is made.
    FlameCreationTask(const QString &stagingPath, bool trustedSource, SettingsObjectPtr globalSettings, QObject *parent,
                      QString managedPackId, QString managedPackVersionId, QString originalInstanceId = {},
                      InstanceList *instances = nullptr);
    ~FlameCreationTask() override;

    bool abort() override;

    // The memory the recommendation is held against; 0 (the default) reads the machine's.
    void setSystemRamMiB(quint64 mib) { m_systemRamMiB = mib; }

    // Part of the pack's name that marks a pack of the launcher's own stock; it gets the
    // "steve" icon.
    static const QString steveHandle;

protected:
    bool updateInstance() override;
    std::unique_ptr<BaseInstance> createInstance() override;

private slots:
    void idResolverSucceeded(QEventLoop &loop);
    void setupDownloadJob(QEventLoop &loop);
    void copyBlockedMods(const QList<BlockedMod> &blockedMods);
    void validateOtherResources(QEventLoop &loop);
    // Empty after the error is set or the task has failed.
    QString getVersionForLoader(const QString &uid, const QString &loaderType, const QString &loaderVersion,
                                const QString &mcVersion);
    bool promptForUntrustedMods();

private:
    QString gameFolder() const;
    // The file's place relative to the game folder, with ".disabled" for an optional file the
    // player did not choose.
    QString relativeTarget(const Flame::ManifestFile &file) const;
    bool optionalChosen(const Flame::ManifestFile &file) const;
    // The old version's file lookup of an update; entries it names are scheduled for removal.
    void scheduleOldFiles(QMap<int, Flame::ManifestFile> oldFiles, const QString &oldGameRoot);
    // Ends the wait of createInstance, also one that has not begun: a step that completes at
    // once would quit the loop before it runs, and the wait would never end.
    void endWait(QEventLoop &loop);
    // The task ends aborted only here, once nothing of it writes into the staging folder any
    // more, which the registry deletes as soon as it hears of the abort.
    std::unique_ptr<BaseInstance> endAborted();

    QPointer<QObject> m_parent;
    bool m_trustedSource = false;
    shared_qobject_ptr<Flame::FileResolvingTask> m_modIdResolver;
    Flame::Manifest m_pack;
    shared_qobject_ptr<Task> m_processUpdateFileInfoJob;
    shared_qobject_ptr<NetJob> m_filesJob;
    QString m_managedId;
    QString m_managedVersionId;
    QList<std::pair<QString, QString>> m_otherResources;
    QPointer<BaseInstance> m_instance;
    QStringList m_selectedOptionalMods;

    QPointer<InstanceList> m_instances;
    quint64 m_systemRamMiB = 0;
    // From the start of the update until createInstance returns, an abort only stops the
    // sub-tasks; the task ends aborted once the code waiting for them has seen it.
    bool m_building = false;
    bool m_waitOver = false;
};
