#pragma once

#include <QIcon>
#include <QMargins>
#include <QString>

#include <map>
#include <memory>

#include "SettingKey.h"

class AccountList;
class BaseInstance;
class BaseProfilerFactory;
class HttpMetaCache;
class InstanceList;
class JavaInstallList;
struct MinecraftTarget;
class QNetworkAccessManager;
enum class LaunchMode : int;
namespace Meta {
class Index;
}

// What the logic needs of the application beyond the foundation's ApplicationServices: the
// program's registries and the few things only the application can do. The application
// registers itself at start-up; tests register their own. Every method but metadataIndex has
// an answer for a process without an application (null, empty, false), so a test implements
// only what it uses. The static helpers reach the network manager, the meta cache and the
// global settings through ApplicationServices.
class GameServices {
public:
    // The profilers a launch can attach, by the id an instance's "Profiler" setting holds.
    using ProfilerMap = std::map<QString, std::shared_ptr<BaseProfilerFactory>>;

    virtual ~GameServices() = default;

    // Created on the first call and owned by the registered services until exit.
    virtual Meta::Index *metadataIndex() = 0;
    // The application's list of detected Java installations, made on first use; null without.
    virtual JavaInstallList *javaInstallList() { return nullptr; }
    // Null without an application.
    virtual AccountList *accountList() const { return nullptr; }
    // Null without an application.
    virtual InstanceList *instanceList() const { return nullptr; }
    virtual const ProfilerMap &profilers() const;
    // The full path of one of the launcher's jars; empty when it is in none of the jars folders.
    virtual QString jarPath(const QString &jarFile) const;
    // The folder the managed Java runtimes go to; empty without an application.
    virtual QString managedJavaFolder() const { return {}; }
    // Starts a launch of the instance from the event loop; false when nothing happened.
    virtual bool launchInstance(BaseInstance *instance, LaunchMode mode);
    // Starts a normal launch of the instance that joins the target (a server, or a world to
    // open) once the game is up; the launch chooses the account as always. False when nothing
    // happened.
    virtual bool launchAndJoin(BaseInstance *instance, std::shared_ptr<MinecraftTarget> target);
    // The frame the desktop draws around the launcher's main window, which a maximised game
    // window leaves free; none when there is no such window.
    virtual QMargins mainWindowFrameMargins() const { return {}; }
    // The picture the instance icon library shows for the key, the "grass" icon for a key it
    // does not know; a null icon without an application.
    virtual QIcon instanceIcon(const QString &key) const;

    // Null until something has registered.
    static GameServices *instance();
    static void setInstance(GameServices *services);

    // Null without a registered application.
    static QNetworkAccessManager *network();
    static HttpMetaCache *metacache();
    // A global setting as text; empty without an application or for a key it lacks.
    template <TypedSettingKey Key>
    static QString settingText(const Key &key)
    {
        return settingText(key.id());
    }

private:
    static QString settingText(const QString &id);
};
