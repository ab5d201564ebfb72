#pragma once

#include "CustomCommandStep.h"

// The instance's post-exit command, run once the game has exited.
class PostLaunchCommand final : public CustomCommandStep {
    Q_OBJECT

public:
    explicit PostLaunchCommand(LaunchTask *parent);
};
