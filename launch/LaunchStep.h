#pragma once

#include <QStringList>

#include "MessageLevel.h"
#include "core/Task.h"

class LaunchTask;

// One step of a launch. It writes to the launch log only through its log signals, asks for the
// game's release through readyForLaunch, and ends like any task.
class LaunchStep : public Task {
    Q_OBJECT

public:
    // `parent` owns the step and must outlive it.
    explicit LaunchStep(LaunchTask *parent);

    // Called when the launch lets a waiting step go on.
    virtual void proceed() {}
    // Called once the launch is over, whatever its outcome, on every step that started.
    virtual void finalize() {}

signals:
    void logLines(QStringList lines, MessageLevel level);
    void logLine(QString line, MessageLevel level);
    void readyForLaunch();
    void progressReportingRequest();

protected:
    LaunchTask *m_parent;
};
