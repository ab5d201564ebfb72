#pragma once

#include <QIcon>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

class BaseInstance;
class GlobalSettingsEvents;
class IconList;
class LogModel;
class MCEditTool;
class QObject;
class QWidget;
class ThemeManager;
class TranslationsModel;

// What the windows need of the application beyond the logic's services: the registries that
// only the interface shows. The application registers itself at start-up, so ui/ never needs
// to know the application object; a window without a registered application shows nothing
// of these (interface tests register their own or none).
class InterfaceServices {
public:
    // The self-updater's automatic checks, as the general settings page edits them.
    struct UpdaterPolicy {
        bool automatic = false;
        double intervalSeconds = 0;
    };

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
    // Opens a component file in the player's JSON editor, or with the desktop without one;
    // false when nothing was opened, as without an application.
    virtual bool openJsonEditor(const QString &filename)
    {
        Q_UNUSED(filename)
        return false;
    }

    // Opens the global settings dialog at the page (the first one for an id it lacks), modal,
    // and returns once it has closed; nothing without an application. It tells
    // globalSettingsEvents() before it shows and after its pages were applied.
    virtual void showGlobalSettings(QWidget *parent, const QString &pageId);
    // Null without an application.
    virtual GlobalSettingsEvents *globalSettingsEvents() const;

    // Null without an application.
    virtual TranslationsModel *translations() const { return nullptr; }
    virtual MCEditTool *mcedit() const { return nullptr; }
    // Switches the proxy of the launcher's own traffic at once; `kind` is a "ProxyType" value.
    virtual void updateProxySettings(const QString &kind, const QString &addr, int port, const QString &user, const QString &password)
    {
        Q_UNUSED(kind) Q_UNUSED(addr) Q_UNUSED(port) Q_UNUSED(user) Q_UNUSED(password)
    }
    // Tells the windows that show the background cat that the pick changed.
    virtual void announceCatChanged(int index) { Q_UNUSED(index) }
    // None in a build or on a system without a self-updater.
    virtual std::optional<UpdaterPolicy> updaterPolicy() const { return std::nullopt; }
    // Does nothing without a self-updater.
    virtual void setUpdaterPolicy(const UpdaterPolicy &policy) { Q_UNUSED(policy) }

    // Null until something has registered.
    static InterfaceServices *instance();
    static void setInstance(InterfaceServices *services);
};
