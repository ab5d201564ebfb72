#pragma once

#include <QDir>
#include <QHash>
#include <QList>
#include <QString>

#include "core/Task.h"
#include "modindex/ModIndex.h"

class Resource;

// Gives local resource files their platform metadata: each file's hash is looked up on one
// provider, the project behind each version found is asked for, and the resource's metadata
// file is written. Every resource pending when the task starts is reported once, ready or
// failed; the task succeeds once it has run its steps, even when every resource failed.
class EnsureMetadataTask : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnsureMetadataTask)
public:
    // The resources are not owned; their owner keeps them alive for the run. The hashing task
    // of the first two constructors is built, not started: the caller runs it to its end
    // before it starts this task.
    EnsureMetadataTask(Resource *resource, QDir dir, ModPlatform::ResourceProvider prov);
    EnsureMetadataTask(QList<Resource *> &resources, QDir dir, ModPlatform::ResourceProvider prov);
    // `resources` keyed by hashes the caller already has, in the provider's format.
    EnsureMetadataTask(QHash<QString, Resource *> &resources, QDir dir, ModPlatform::ResourceProvider prov);

    ~EnsureMetadataTask() override = default;

    // Null for the constructor that takes ready hashes, and for a resource that cannot be hashed.
    Task::Ptr getHashingTask() const { return m_hashingTask; }

public slots:
    // Ends a running task aborted; nothing per resource is reported afterwards.
    bool abort() override;

protected slots:
    void executeTask() override;

signals:
    void metadataReady(Resource *resource);
    void metadataFailed(Resource *resource);

private slots:
    void updateMetadata(ModPlatform::IndexedPack &pack, ModPlatform::IndexedVersion &ver, Resource *resource);
    void updateMetadataCallback(const ModPlatform::IndexedPack &pack, Resource *resource);

private:
    enum class RemoveFromList { Yes, No };

    Task::Ptr modrinthVersionsTask();
    Task::Ptr flameVersionsTask();
    // Null when no version names a project.
    Task::Ptr modrinthProjectsTask();
    Task::Ptr flameProjectsTask();

    // Null for a resource that cannot be hashed (null, invalid, a folder).
    Task::Ptr createNewHash(Resource *resource);
    QString getExistingHash(Resource *resource) const;
    void emitReady(Resource *resource, QString key = {}, RemoveFromList remove = RemoveFromList::Yes);
    void emitFail(Resource *resource, QString key = {}, RemoveFromList remove = RemoveFromList::Yes);
    void settle(Resource *resource, QString key, RemoveFromList remove, bool ready);

    void versionsFinished();
    void settleLeftovers();
    void startStep(const Task::Ptr &step);

    QHash<QString, Resource *> m_resources;
    QDir m_indexDir;
    ModPlatform::ResourceProvider m_provider;
    QHash<QString, ModPlatform::IndexedVersion> m_tempVersions;
    Task::Ptr m_hashingTask;
    Task::Ptr m_currentTask;
    QHash<QString, Task::Ptr> m_updateMetadataTasks;
    bool m_aborted = false;
};
