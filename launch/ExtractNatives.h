#pragma once

#include "LaunchStep.h"

// Unpacks the native-library jars into the instance's natives folder, and removes the folder
// once the launch is over.
class ExtractNatives final : public LaunchStep {
    Q_OBJECT

public:
    explicit ExtractNatives(LaunchTask *parent) : LaunchStep(parent) {}

    void finalize() override;

protected:
    void executeTask() override;
};

// Extracts every entry of the jar inside the target folder; false at the first entry that
// cannot be written or would land outside it. `applyJnilibHack` renames ".jnilib" to ".dylib".
bool unzipNatives(const QString &source, const QString &targetFolder, bool applyJnilibHack);
