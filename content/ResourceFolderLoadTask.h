#pragma once

#include <QDir>
#include <QMap>

#include <atomic>
#include <functional>

#include "Resource.h"
#include "core/Task.h"

class QThread;

// One scan of a content folder and its metadata index into resources keyed by file name. Runs
// on a worker thread; the resources are handed to the thread that made the task before it
// reports success.
class ResourceFolderLoadTask final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourceFolderLoadTask)
public:
    struct Result {
        QMap<QString, Resource::Ptr> resources;
    };
    using ResultPtr = QSharedPointer<Result>;
    using CreateFunction = std::function<Resource *(const QFileInfo &)>;

    ResourceFolderLoadTask(const QDir &resourceDir, const QDir &indexDir, bool isIndexed, bool cleanOrphans,
                           CreateFunction createFunction);

    ResultPtr result() const { return m_result; }

    bool canAbort() const override { return true; }

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private:
    void getFromMetadata();

    QDir m_resourceDir;
    QDir m_indexDir;
    bool m_isIndexed;
    bool m_cleanOrphans;
    CreateFunction m_createFunction;
    ResultPtr m_result;
    std::atomic<bool> m_aborted = false;
    QThread *m_homeThread;
};
