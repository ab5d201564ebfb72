/*
 * Looks up the icon and instance lists for the dialogs: an installed list wins, then the
 * registered service object's list, then null. The two lists fall back separately, so installing
 * only one leaves the other with the application.
 */
#include "ApplicationLists.h"

#include <QPointer>

#include "core/GameServices.h"
#include "instances/InstanceList.h"
#include "ui/InterfaceServices.h"
#include "ui/icons/IconList.h"

namespace {

// QPointer turns null when the list is destroyed, so a deleted test list gives way to the
// application's again.
QPointer<IconList> &installedIcons()
{
    static QPointer<IconList> icons;
    return icons;
}

QPointer<InstanceList> &installedInstances()
{
    static QPointer<InstanceList> instances;
    return instances;
}

}  // namespace

namespace ApplicationLists {

IconList *icons()
{
    if (installedIcons())
        return installedIcons();
    return InterfaceServices::instance() ? InterfaceServices::instance()->icons() : nullptr;
}

InstanceList *instances()
{
    if (installedInstances())
        return installedInstances();
    return GameServices::instance() ? GameServices::instance()->instanceList() : nullptr;
}

void install(IconList *icons, InstanceList *instances)
{
    installedIcons() = icons;
    installedInstances() = instances;
}

}  // namespace ApplicationLists
