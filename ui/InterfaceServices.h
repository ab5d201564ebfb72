#pragma once

#include <QIcon>

class IconList;
class LogModel;

// What the windows need of the application beyond the logic's services: the registries that
// only the interface shows. The application registers itself at start-up, so ui/ never needs
// to know the application object; a window without a registered application shows nothing
// of these (interface tests register their own or none).
class InterfaceServices {
public:
    virtual ~InterfaceServices() = default;

    // Null without an application.
    virtual IconList *icons() const = 0;
    // The launcher's own log; null without an application.
    virtual LogModel *logModel() const = 0;
    // The launcher's logo; a null icon where it has none.
    virtual QIcon logo() const = 0;

    // Null until something has registered.
    static InterfaceServices *instance();
    static void setInstance(InterfaceServices *services);
};
