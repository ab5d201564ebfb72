/*
 * Reads the instance's post-exit command once, while the step is being built, and hands it with
 * its four log messages to CustomCommandStep.
 */
#include "PostLaunchCommand.h"

#include "LaunchTask.h"
#include "instances/BaseInstance.h"

PostLaunchCommand::PostLaunchCommand(LaunchTask *parent)
    : CustomCommandStep(parent, parent->instance()->getPostExitCommand(),
                        {tr("Running Post-Launch command: %1"), tr("Post-Launch command failed with code %1.\n\n"),
                         tr("Post-Launch command ran successfully.\n\n"), tr("The Post-Launch command is empty.\n\n")})
{}
