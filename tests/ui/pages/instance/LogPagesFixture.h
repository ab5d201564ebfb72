#pragma once

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "core/ApplicationServices.h"
#include "core/FileSystem.h"
#include "core/GameServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/INISettingsObject.h"
#include "instances/LaunchMode.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "launch/LogModel.h"
#include "support/ui/BuiltInIconTheme.h"
#include "ui/InterfaceServices.h"
#include "ui/themes/ThemeManager.h"

// What the instance window and its log pages reach of the application, standing in for it: the
// global settings, a launcher log, the bright theme's log colours, and a record of the launches
// and kills asked for. Installs itself for its lifetime; the data folder is the working folder.
class LogPagesServices final : public ApplicationServices, public GameServices, public InterfaceServices {
public:
    LogPagesServices()
    {
        // Redirects Qt's standard writable locations to test folders, away from the user's own
        // data. The switch holds for the process and is not turned back by the destructor.
        QStandardPaths::setTestModeEnabled(true);
        // Has to be read before the folder changes, as the destructor returns to it.
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        global = TestInstances::makeGlobalSettings(m_dir.filePath(QStringLiteral("global.cfg")));
        namespace Key = GlobalSettingKeys;
        global->registerSettings(Key::ConsoleWindowState, Key::ConsoleWindowGeometry, Key::ConsoleFontSize, Key::PastebinType,
                                 Key::PastebinCustomAPIBase, Key::NumberOfConcurrentDownloads, Key::RequestTimeout);
        // These two settings are registered with explicit defaults, 0 and "Monospace".
        global->registerSetting(Key::NumberOfManualRetries, 0);
        global->registerSetting(Key::ConsoleFont, QStringLiteral("Monospace"));
        themes = std::make_unique<ThemeManager>();
        themes->setApplicationTheme(QStringLiteral("bright"), true);
        // Registration comes last, so whoever asks for the services finds the settings and the
        // themes already built.
        ApplicationServices::setInstance(this);
        GameServices::setInstance(this);
        InterfaceServices::setInstance(this);
    }
    // The body runs before the members are destroyed, so nobody can reach half-destroyed services
    // through the global pointers, and the process has left the temporary folder before that is
    // removed. The pointers are set to null, not to an earlier instance, so two of these objects
    // must not be nested.
    ~LogPagesServices() override
    {
        InterfaceServices::setInstance(nullptr);
        GameServices::setInstance(nullptr);
        ApplicationServices::setInstance(nullptr);
        QDir::setCurrent(m_previousDir);
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    std::shared_ptr<SettingsObject> settings() const override { return global; }
    // Null until a test sets networkManager, which this class does not own.
    QNetworkAccessManager *network() const override { return networkManager; }
    HttpMetaCache *metacache() const override { return nullptr; }
    QString getUserAgent() const override { return {}; }
    QString getFlameAPIKey() const override { return {}; }
    QString getModrinthAPIToken() const override { return {}; }
    QString getMSAClientID() const override { return {}; }
    int capabilities() const override { return 0; }
    void updateCapabilities() override {}

    Meta::Index *metadataIndex() override { return nullptr; }
    bool launchInstance(BaseInstance *instance, LaunchMode mode) override
    {
        // Nothing is started; the request is noted and reported as successful. The list holds
        // plain pointers, which do not keep the instances alive.
        launched << std::make_pair(instance, mode);
        return true;
    }

    IconList *icons() const override { return nullptr; }
    LogModel *logModel() const override { return launcherLog.get(); }
    QIcon logo() const override { return {}; }
    ThemeManager *themeManager() const override { return themes.get(); }
    bool killInstance(BaseInstance *instance) override
    {
        killed << instance;
        return true;
    }
    QMetaObject::Connection onGlobalSettingsApplied(QObject *context, std::function<void()> slot) override
    {
        // Borrows the name-change signal of a plain QObject, which saves this class from being a
        // QObject with a signal of its own. Qt emits it only when the name really changes, so
        // applyGlobalSettings() appends a letter each time: "", "x", "xx". The connection ends
        // when the context object is destroyed.
        return QObject::connect(&settingsApplied, &QObject::objectNameChanged, context, std::move(slot));
    }
    // What the settings dialog does once it has applied its pages.
    void applyGlobalSettings() { settingsApplied.setObjectName(settingsApplied.objectName() + QLatin1Char('x')); }

    // Set by a test that uploads.
    QNetworkAccessManager *networkManager = nullptr;
    std::shared_ptr<SettingsObject> global;
    // Filled from the start, so logModel() returns a usable model unless a test resets this
    // pointer.
    std::unique_ptr<LogModel> launcherLog = std::make_unique<LogModel>();
    std::unique_ptr<ThemeManager> themes;
    QList<std::pair<BaseInstance *, LaunchMode>> launched;
    QList<BaseInstance *> killed;
    QObject settingsApplied;
    BuiltInIconTheme icons_;

private:
    // Created before the constructor body runs, which already needs its path. Everything below it
    // is deleted with this object.
    QTemporaryDir m_dir;
    QString m_previousDir;
};

// A game-like instance whose launch tasks a test makes by hand, as a game instance does: stored
// as the current one, then announced. Its game folder is "minecraft", its logs those of a game.
class ConsoleInstance final : public TestInstances::GameLikeInstance {
public:
    using GameLikeInstance::GameLikeInstance;

    // The task is stored before the signal goes out, so a listener that asks the instance for its
    // current task gets the new one. The caller receives a plain pointer and does not own the
    // task.
    LaunchTask *newLaunch()
    {
        auto task = LaunchTask::create(this);
        setLaunchTask(task);
        emit launchTaskChanged(task.get());
        return task.get();
    }
    QStringList getLogFileSearchPaths() override
    {
        return {FS::PathCombine(gameRoot(), QStringLiteral("crash-reports")), FS::PathCombine(gameRoot(), QStringLiteral("logs")), gameRoot()};
    }
    // Leaves the menu untouched and counts the call, so a test can tell how often a menu was
    // filled.
    void populateLaunchMenu(QMenu *) override { ++menuFills; }
    // Refuses a launch while the instance is running, a state that tests switch through
    // setRunningForTest().
    bool canLaunch() const override { return !isRunning(); }
    void setRunningForTest(bool running) { setRunning(running); }
    void goAway() { changeStatus(Status::Gone); }

    int menuFills = 0;
};

// For "Alpha" this creates instances/Alpha/minecraft and keeps the settings in
// instances/Alpha/instance.cfg, all in the temporary folder. The caller owns the result. Instances
// made with the same name share one folder and one settings file, so a test with several needs
// different names.
inline std::unique_ptr<ConsoleInstance> makeConsoleInstance(const LogPagesServices &services, const QString &name = QStringLiteral("Alpha"))
{
    const QString root = services.path(QStringLiteral("instances/") + name);
    // Creates the missing parent folders too, so the instance's root exists before its settings
    // object is constructed.
    QDir().mkpath(FS::PathCombine(root, QStringLiteral("minecraft")));
    auto instance = std::make_unique<ConsoleInstance>(
        services.global, std::make_unique<INISettingsObject>(FS::PathCombine(root, QStringLiteral("instance.cfg"))), root);
    instance->setName(name);
    return instance;
}
