/*
 * Starts jpenable against the game's process id and reports ready once it runs. The port is kept
 * in listeningPort, so the message names the one given to the program.
 */
#include "JProfiler.h"

#include <QDir>

#include "launch/LaunchTask.h"
#include "ToolSettingKeys.h"

void JProfiler::profilerStarted()
{
    emit readyToLaunch(tr("Listening on port: %1").arg(listeningPort));
}

void JProfiler::beginProfilingImpl(LaunchTask *process)
{
    listeningPort = globalSettings->get(ToolSettingKeys::JProfilerPort);
    // An install path of /opt/jp gives /opt/jp/bin/jpenable.
    const QString program = QDir(globalSettings->get(ToolSettingKeys::JProfilerPath)).absoluteFilePath(QStringLiteral("bin/jpenable"));
    startProcess(program, {QStringLiteral("-d"), QString::number(process->pid()), QStringLiteral("--gui"), QStringLiteral("-p"),
                           QString::number(listeningPort)});
}
