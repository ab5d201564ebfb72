#pragma once

#include "BaseProfiler.h"

// Opens VisualVM on the game's process.
class JVisualVM final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected slots:
    void profilerStarted() override;

protected:
    void beginProfilingImpl(LaunchTask *process) override;
};
