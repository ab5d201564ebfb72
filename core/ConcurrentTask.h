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
    // A composite may first choose where the sub-task runs; it is started by a queued call on
    // the sub-task's thread.
    virtual void startSubTask(Task::Ptr task);
    virtual void updateState();
    // The one count of the sub-tasks that every status text, the progress and the step rows
    // are made from, so that they never tell different numbers.
    struct Counts {
        qsizetype waiting = 0;
        qsizetype running = 0;
        qsizetype done = 0;
        qsizetype total() const { return waiting + running + done; }
    };
    Counts counts() const { return {waitingQueue.size(), runningTasks.size(), doneTasks.size()}; }
    qsizetype totalSize() const { return counts().total(); }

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
