#pragma once

#include "LaunchStep.h"

// The last step when the instance asks to quit the launcher once the game has stopped.
class QuitAfterGameStop final : public LaunchStep {
    Q_OBJECT

public:
    explicit QuitAfterGameStop(LaunchTask *parent) : LaunchStep(parent) {}

    bool canAbort() const override { return false; }

protected:
    void executeTask() override;
};
