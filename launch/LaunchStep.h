#pragma once

#include <QStringList>

#include "MessageLevel.h"
#include "core/Task.h"

class LaunchTask;

// One step of a launch. It writes to the launch log only through its log signals.
class LaunchStep : public Task {
    Q_OBJECT

public:
    explicit LaunchStep(LaunchTask *parent) : Task(true), m_parent(parent) {}

    // Called when the launch lets a waiting step go on.
    virtual void proceed() {}
    virtual void finalize() {}

signals:
    void logLines(QStringList lines, MessageLevel level);
    void logLine(QString line, MessageLevel level);
    void readyForLaunch();
    void progressReportingRequest();

protected:
    LaunchTask *m_parent;
};
