#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>

#include "core/PathFilter.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceCopyPrefs.h"
#include "instances/InstanceTask.h"

// Fills the staging folder from an existing instance on a worker thread (a copy, copy-on-write
// clones, or links), then gives the new instance.cfg its own identity.
class InstanceCopyTask final : public InstanceTask {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceCopyTask)
public:
    // `origInstance` must stay alive while the task runs.
    InstanceCopyTask(BaseInstance *origInstance, const InstanceCopyPrefs &prefs);
    ~InstanceCopyTask() override;

    bool abort() override;
    QString copyFilters() const { return m_filterExpression; }

protected:
    void executeTask() override;

private slots:
    void copyFinished();
    void copyAborted();

private:
    bool copyFiles(QPromise<bool> &promise);
    void countFile();

    BaseInstance *m_origInstance;
    QString m_origRoot;
    QString m_origGameRoot;
    QString m_origName;
    QString m_origId;
    QFuture<bool> m_copyFuture;
    QFutureWatcher<bool> m_copyFutureWatcher;
    QString m_filterExpression;
    PathFilter m_matcher;
    bool m_keepPlaytime;
    bool m_useLinks;
    bool m_useHardLinks;
    bool m_copySavesSeparately;
    bool m_linkRecursively;
    bool m_useClone;
    QAtomicInteger<qint64> m_done = 0;
    QAtomicInteger<qint64> m_total = 0;
};
