/*
 * Runs at most one tracked profiler process, held in m_profilerProcess from startProcess until it
 * ends, fails to start or is aborted. Each of those paths clears the pointer and leaves deletion
 * to the event loop, since the process may still be emitting a signal.
 */
#include "BaseProfiler.h"

void BaseProfiler::abortProfilingImpl()
{
    if (!m_profilerProcess)
        return;
    m_profilerProcess->terminate();
    m_profilerProcess->deleteLater();
    m_profilerProcess = nullptr;
    emit abortLaunch(tr("Profiler aborted"));
}

void BaseProfiler::profilerFinished(int, QProcess::ExitStatus status)
{
    // A normal exit leaves the launch alone, whatever the exit code.
    if (status == QProcess::CrashExit)
        emit abortLaunch(tr("Profiler aborted"));
    if (m_profilerProcess) {
        m_profilerProcess->deleteLater();
        m_profilerProcess = nullptr;
    }
}

void BaseProfiler::startProcess(const QString &program, const QStringList &arguments)
{
    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    connect(process, &QProcess::started, this, &BaseProfiler::profilerStarted);
    connect(process, &QProcess::finished, this, &BaseProfiler::profilerFinished);
    // A program that cannot start reports neither start nor end: the launch must not wait on it.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // Other errors, such as a crash, are left to profilerFinished.
        if (error != QProcess::FailedToStart || m_profilerProcess != process)
            return;
        m_profilerProcess = nullptr;
        process->deleteLater();
        emit abortLaunch(tr("Profiler aborted"));
    });
    // Set before start(), because the error handler ignores a process that is not the held one.
    m_profilerProcess = process;
    process->start(QIODevice::ReadWrite);
}
