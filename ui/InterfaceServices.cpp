#include "InterfaceServices.h"

namespace {

InterfaceServices *&registered()
{
    static InterfaceServices *services = nullptr;
    return services;
}

}  // namespace

InterfaceServices *InterfaceServices::instance()
{
    return registered();
}

void InterfaceServices::setInstance(InterfaceServices *services)
{
    registered() = services;
}
