#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <memory>

// Note: failure and success are numbered the other way round than in Task::State.
enum class TaskStepState { Waiting = 0, Running = 1, Failed = 2, Succeeded = 3 };

// Progress of one sub-task as composite tasks report it; views key their rows by uid.
struct TaskStepProgress {
    using Ptr = std::shared_ptr<TaskStepProgress>;

    // A record of its own, for tasks that report steps that are not tasks.
    TaskStepProgress() : uid(QUuid::createUuid()) {}
    // The record of an existing task.
    explicit TaskStepProgress(const QUuid &taskUid) : uid(taskUid) {}

    QUuid uid;
    qint64 current = 0;
    qint64 total = -1;  // below 1: indeterminate
    qint64 oldCurrent = 0;
    qint64 oldTotal = -1;
    QString status;
    QString details;
    TaskStepState state = TaskStepState::Waiting;

    bool isDone() const { return state == TaskStepState::Failed || state == TaskStepState::Succeeded; }

    void update(qint64 newCurrent, qint64 newTotal)
    {
        oldCurrent = current;
        oldTotal = total;
        current = newCurrent;
        total = newTotal;
        state = TaskStepState::Running;
    }
};

Q_DECLARE_METATYPE(TaskStepProgress)
Q_DECLARE_METATYPE(TaskStepState)
