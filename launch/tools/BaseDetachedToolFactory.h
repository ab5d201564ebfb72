#pragma once

#include "BaseDetachedTool.h"
#include "BaseExternalToolFactory.h"

// The factory of a tool that runs on its own.
class BaseDetachedToolFactory : public BaseExternalToolFactory {
public:
    // Null when the factory makes another kind of tool.
    virtual BaseDetachedTool *createDetachedTool(BaseInstance *instance, QObject *parent = nullptr)
    {
        return qobject_cast<BaseDetachedTool *>(createTool(instance, parent));
    }
};
