#pragma once

#include "LaunchStep.h"

// Waits until the mods, core mods and nil mods folders have been scanned again.
class ScanModFolders final : public LaunchStep {
    Q_OBJECT

public:
    explicit ScanModFolders(LaunchTask *parent) : LaunchStep(parent) {}

protected:
    void executeTask() override;

private slots:
    void coreModsDone();
    void modsDone();
    void nilModsDone();

private:
    void checkDone();

    bool m_modsDone = false;
    bool m_nilModsDone = false;
    bool m_coreModsDone = false;
};
