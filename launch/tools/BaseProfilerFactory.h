#pragma once

#include "BaseExternalToolFactory.h"
#include "BaseProfiler.h"

// The factory of a profiler a launch can attach.
class BaseProfilerFactory : public BaseExternalToolFactory {
public:
    virtual BaseProfiler *createProfiler(BaseInstance *instance, QObject *parent = nullptr)
    {
        return qobject_cast<BaseProfiler *>(createTool(instance, parent));
    }
};
