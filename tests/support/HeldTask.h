#pragma once

#include "core/Task.h"

// A task that the test ends itself: started, it shows its status text and runs until the test
// calls succeed() or fail(); it can be aborted. For windows that watch a task.
class HeldTask : public Task {
public:
    explicit HeldTask(const QString &status = QString()) : m_status(status)
    {
        setObjectName(status);
        setAbortable(true);
    }
    // Ends a running task; one that has ended already stays as it is.
    void succeed()
    {
        if (isRunning())
            emitSucceeded();
    }
    void fail(const QString &reason)
    {
        if (isRunning())
            emitFailed(reason);
    }
    void reportStep(const TaskStepProgress &step) { propagateStepProgress(step); }

protected:
    void executeTask() override
    {
        if (!m_status.isEmpty())
            setStatus(m_status);
    }

private:
    QString m_status;
};
