#include "JVisualVM.h"


#include "launch/LaunchTask.h"

void JVisualVM::profilerStarted()
{
    emit readyToLaunch(tr("VisualVM started"));
}

void JVisualVM::beginProfilingImpl(LaunchTask *process)
{
    startProcess(globalSettings->get(QStringLiteral("JVisualVMPath")).toString(),
                 {QStringLiteral("--openpid"), QString::number(process->pid())});
}
