#pragma once

#include <QIcon>
#include <QMetaObject>

#include <functional>

class BaseInstance;
class GlobalSettingsEvents;
class IconList;
class LogModel;
class QObject;
class QWidget;
class ThemeManager;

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
    // The widget and icon themes; null without an application.
    virtual ThemeManager *themeManager() const { return nullptr; }
    // Stops the instance's running game (after the player agreed); false when nothing was stopped.
    virtual bool killInstance(BaseInstance *instance)
    {
        Q_UNUSED(instance)
        return false;
    }
    // Runs `slot` whenever the global settings dialog has applied its pages, until `context`
    // goes; no connection without an application.
    virtual QMetaObject::Connection onGlobalSettingsApplied(QObject *context, std::function<void()> slot)
    {
        Q_UNUSED(context)
        Q_UNUSED(slot)
        return {};
    }

    // Opens the global settings dialog at the page (the first one for an id it lacks), modal,
    // and returns once it has closed; nothing without an application. It tells
    // globalSettingsEvents() before it shows and after its pages were applied.
    virtual void showGlobalSettings(QWidget *parent, const QString &pageId);
    // Null without an application.
    virtual GlobalSettingsEvents *globalSettingsEvents() const;

    // Null until something has registered.
    static InterfaceServices *instance();
    static void setInstance(InterfaceServices *services);
};
