#pragma once

#include "BaseProfiler.h"

// Starts no program: it only tells the game's process id, for a profiler the user attaches.
class GenericProfiler final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected:
    void beginProfilingImpl(LaunchTask *process) override;
};
