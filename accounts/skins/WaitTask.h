#pragma once

#include <QEventLoop>

#include "core/Task.h"

// Holds a job's queue until it is told to go on: it stands between two requests while the
// handler of the first one prepares the second. It never fails.
class WaitTask : public Task {
public:
    WaitTask() : Task(true) {}
    ~WaitTask() override = default;

    // Safe before the task started: it then succeeds as soon as it starts.
    void quit();

protected:
    void executeTask() override;

private:
    QEventLoop m_loop;
    bool m_quitRequested = false;
};
