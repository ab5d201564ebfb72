#pragma once

#include "LaunchStep.h"

// Rebuilds the virtual or legacy assets folder that old game versions read.
class ReconstructAssets final : public LaunchStep {
    Q_OBJECT

public:
    explicit ReconstructAssets(LaunchTask *parent) : LaunchStep(parent) {}

protected:
    void executeTask() override;
};
