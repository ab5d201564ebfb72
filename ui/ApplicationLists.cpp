#include "ApplicationLists.h"

#include <QPointer>

#include "app/Application.h"
#include "core/GameServices.h"
#include "instances/InstanceList.h"
#include "ui/icons/IconList.h"

namespace {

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

Application *launcherApplication()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

}  // namespace

namespace ApplicationLists {

IconList *icons()
{
    if (installedIcons())
        return installedIcons();
    Application *application = launcherApplication();
    return application ? application->icons() : nullptr;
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
