/*
 * The command text is read while the base is being constructed, so the parent must already have
 * its instance when this step is made.
 */
#include "PreLaunchCommand.h"

#include "LaunchTask.h"
#include "instances/BaseInstance.h"

PreLaunchCommand::PreLaunchCommand(LaunchTask *parent)
    : CustomCommandStep(parent, parent->instance()->getPreLaunchCommand(),
                        {tr("Running Pre-Launch command: %1"), tr("Pre-Launch command failed with code %1.\n\n"),
                         tr("Pre-Launch command ran successfully.\n\n"), tr("The Pre-Launch command is empty.\n\n")})
{}
