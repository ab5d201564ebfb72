/*
 * Defines the two logging categories behind the profile code's output.
 */
#include "ProfileLogging.h"

Q_LOGGING_CATEGORY(instanceProfileC, "launcher.instance.profile")
Q_LOGGING_CATEGORY(instanceProfileResolveC, "launcher.instance.profile.resolve")
