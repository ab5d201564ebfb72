#pragma once

#include <QHash>
#include <QQueue>
#include <QUuid>

#include "Task.h"

// Runs its sub-tasks with at most `limit` of them at once and succeeds when all of them
// ended without failure. Scheduling always goes through queued calls, so one sub-task's end
// never runs inside another's signal handler.
class ConcurrentTask : public Task {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<ConcurrentTask>;

    explicit ConcurrentTask(QString name = QString(), int limit = 6);
    ~ConcurrentTask() override;

    bool isMultiStep() const override;
    bool canAbort() const override { return true; }
    QList<TaskStepProgress::Ptr> getStepProgress() const override;

    // Sub-tasks are added before start(); one added while running is picked up by the next
    // scheduling step.
    void addTask(Task::Ptr task);

public slots:
    bool abort() override;
    // Forgets the last run so the composite can be filled and started again.
    void clear();

protected slots:
    void executeTask() override;

    virtual void executeNextSubTask();

    void subTaskSucceeded(Task::Ptr task);
    virtual void subTaskFailed(Task::Ptr task, const QString &msg);
    void subTaskFinished(Task::Ptr task, TaskStepState state);
    void subTaskStatus(Task::Ptr task, const QString &msg);
    void subTaskDetails(Task::Ptr task, const QString &msg);
    void subTaskProgress(Task::Ptr task, qint64 current, qint64 total);

protected:
    void startSubTask(Task::Ptr task);
    virtual void updateState();
    qsizetype totalSize() const { return waitingQueue.size() + runningTasks.size() + doneTasks.size(); }

    QQueue<Task::Ptr> waitingQueue;
    QHash<Task *, Task::Ptr> runningTasks;
    QHash<Task *, Task::Ptr> doneTasks;
    QHash<Task *, Task::Ptr> failedTasks;
    QHash<Task *, Task::Ptr> succeededTasks;
    QHash<QUuid, TaskStepProgress::Ptr> stepProgressMap;
    int maxConcurrent = 6;

private:
    TaskStepProgress::Ptr recordFor(const Task::Ptr &task);
};
