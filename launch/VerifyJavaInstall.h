#pragma once

#include "LaunchStep.h"

// Compares the Java major with the majors the game's components allow, and warns about a
// 32-bit Java given more memory than it can use.
class VerifyJavaInstall final : public LaunchStep {
    Q_OBJECT

public:
    explicit VerifyJavaInstall(LaunchTask *parent) : LaunchStep(parent) {}

    bool canAbort() const override { return false; }

protected:
    void executeTask() override;
};
