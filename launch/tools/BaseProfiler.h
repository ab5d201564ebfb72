#pragma once

#include <QProcess>

#include "BaseExternalTool.h"

class LaunchTask;

// Attaches to the game while the launch is held before the game is released.
class BaseProfiler : public BaseExternalTool {
    Q_OBJECT

public:
    using BaseExternalTool::BaseExternalTool;

public slots:
    void beginProfiling(LaunchTask *process) { beginProfilingImpl(process); }
    void abortProfiling() { abortProfilingImpl(); }

signals:
    void readyToLaunch(const QString &message);
    void abortLaunch(const QString &message);

protected slots:
    // The held process runs: the subclass tells the launch it may go on.
    virtual void profilerStarted() {}

protected:
    virtual void beginProfilingImpl(LaunchTask *process) = 0;
    virtual void abortProfilingImpl();
    // The held process reports its end; crashes abort the launch.
    void profilerFinished(int exit, QProcess::ExitStatus status);
    // Starts `program` as the held process; profilerStarted follows once it runs.
    void startProcess(const QString &program, const QStringList &arguments);

    QProcess *m_profilerProcess = nullptr;
};
