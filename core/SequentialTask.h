#pragma once

#include "ConcurrentTask.h"

// Runs its sub-tasks one after another in the order they were added; the first failure ends
// the whole task and the rest are never started.
class SequentialTask : public ConcurrentTask {
    Q_OBJECT
public:
    explicit SequentialTask(QString name = QString());

protected slots:
    void subTaskFailed(Task::Ptr task, const QString &msg) override;

protected:
    void updateState() override;
};
