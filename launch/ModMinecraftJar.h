#pragma once

#include "LaunchStep.h"

// Builds the game jar patched with the instance's jar mods, and removes it once the launch is over.
class ModMinecraftJar final : public LaunchStep {
    Q_OBJECT

public:
    explicit ModMinecraftJar(LaunchTask *parent) : LaunchStep(parent) {}

    void finalize() override;

protected:
    void executeTask() override;

private:
    bool removeJar();
};
