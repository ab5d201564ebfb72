#include "JProfiler.h"

#include <QDir>

#include "launch/LaunchTask.h"

void JProfiler::profilerStarted()
{
    emit readyToLaunch(tr("Listening on port: %1").arg(listeningPort));
}

void JProfiler::beginProfilingImpl(LaunchTask *process)
{
    listeningPort = globalSettings->get(QStringLiteral("JProfilerPort")).toInt();
    const QString program = QDir(globalSettings->get(QStringLiteral("JProfilerPath")).toString()).absoluteFilePath(QStringLiteral("bin/jpenable"));
    startProcess(program, {QStringLiteral("-d"), QString::number(process->pid()), QStringLiteral("--gui"), QStringLiteral("-p"),
                           QString::number(listeningPort)});
}
