/*
 * Passes on null settings, because registerSettings stores nothing for this factory.
 */
#include "GenericProfilerFactory.h"

#include "GenericProfiler.h"

BaseExternalTool *GenericProfilerFactory::createTool(BaseInstance *instance, QObject *parent)
{
    return new GenericProfiler(globalSettings, instance, parent);
}
