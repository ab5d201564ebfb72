#include "AccessibleInstanceView.h"

#include <QString>

QAccessibleInterface *groupViewAccessibleFactory(const QString &classname, QObject *object)
{
    // The instance grid comes with the main window; until its view exists no widget is one,
    // and Qt's own interfaces serve every widget there is.
    Q_UNUSED(classname)
    Q_UNUSED(object)
    return nullptr;
}
