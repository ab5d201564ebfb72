/*
 * Keeps the one registered service object in a function-local static and supplies the do-nothing
 * defaults for the global settings.
 */
#include "InterfaceServices.h"

#include "GlobalSettingsEvents.h"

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
    // Only the pointer is kept: the caller still owns the object and must register null before
    // destroying it.
    registered() = services;
}

void InterfaceServices::showGlobalSettings(QWidget *parent, const QString &pageId)
{
    Q_UNUSED(parent)
    Q_UNUSED(pageId)
}

GlobalSettingsEvents *InterfaceServices::globalSettingsEvents() const
{
    return nullptr;
}
