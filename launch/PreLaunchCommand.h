#pragma once

#include "CustomCommandStep.h"

// The instance's pre-launch command; a failure stops the launch before the game starts.
class PreLaunchCommand final : public CustomCommandStep {
    Q_OBJECT

public:
    explicit PreLaunchCommand(LaunchTask *parent);
};
