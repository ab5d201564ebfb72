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

class BaseDetachedToolFactory : public BaseExternalToolFactory {
public:
    // Null when the factory makes another kind of tool.
    virtual BaseDetachedTool *createDetachedTool(BaseInstance *instance, QObject *parent = nullptr)
    {
        return qobject_cast<BaseDetachedTool *>(createTool(instance, parent));
    }
};
