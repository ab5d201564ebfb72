#pragma once

#include "LaunchStep.h"
#include "core/QObjectPtr.h"

// Runs any task as a launch step; the task starts once the launch has shown its progress.
class TaskStepWrapper final : public LaunchStep {
    Q_OBJECT

public:
    TaskStepWrapper(LaunchTask *parent, Task::Ptr task);

    bool canAbort() const override;
    void proceed() override;

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void updateFinished();

private:
    Task::Ptr m_task;
};
