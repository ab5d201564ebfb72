#pragma once

#include "LaunchStep.h"

// Makes sure the game folder and its "server-resource-packs" folder exist.
class CreateGameFolders final : public LaunchStep {
    Q_OBJECT

public:
    explicit CreateGameFolders(LaunchTask *parent) : LaunchStep(parent) {}

protected:
    void executeTask() override;
};
