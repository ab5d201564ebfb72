/*
 * Turns the selected instance's canLaunch() and isRunning() answers into command states.
 */
#include "InstanceActionStates.h"

#include "instances/BaseInstance.h"

InstanceActionStates InstanceActionStates::of(const BaseInstance *selected)
{
    if (!selected)
        return {};
    return {true, selected->canLaunch(), selected->isRunning()};
}
