#pragma once

#include "BaseProfiler.h"

// Attaches JProfiler to the game through its bin/jpenable program.
class JProfiler final : public BaseProfiler {
    Q_OBJECT

public:
    using BaseProfiler::BaseProfiler;

protected slots:
    void profilerStarted() override;

protected:
    void beginProfilingImpl(LaunchTask *process) override;

private:
    int listeningPort = 0;
};
