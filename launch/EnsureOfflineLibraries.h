#pragma once

#include "LaunchStep.h"

class MinecraftInstance;

// Refuses an offline launch when a file of the game is missing.
class EnsureOfflineLibraries final : public LaunchStep {
    Q_OBJECT

public:
    EnsureOfflineLibraries(LaunchTask *parent, MinecraftInstance *instance) : LaunchStep(parent), m_instance(instance) {}

protected:
    void executeTask() override;

private:
    MinecraftInstance *m_instance;
};
