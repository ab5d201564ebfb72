/*
 * Starts the configured VisualVM program on the launched process's id, and signals that the launch
 * may go on from its started slot.
 */
#include "JVisualVM.h"


#include "launch/LaunchTask.h"
#include "ToolSettingKeys.h"

void JVisualVM::profilerStarted()
{
    emit readyToLaunch(tr("VisualVM started"));
}

void JVisualVM::beginProfilingImpl(LaunchTask *process)
{
    startProcess(globalSettings->get(ToolSettingKeys::JVisualVMPath),
                 {QStringLiteral("--openpid"), QString::number(process->pid())});
}
