#pragma once

#include "BaseExternalTool.h"

// A tool that runs on its own, apart from a launch.
class BaseDetachedTool : public BaseExternalTool {
    Q_OBJECT

public:
    using BaseExternalTool::BaseExternalTool;

public slots:
    void run() { runImpl(); }

protected:
    virtual void runImpl() = 0;
};
