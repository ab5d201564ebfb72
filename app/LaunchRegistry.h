#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

#include "core/GameServices.h"
#include "core/QObjectPtr.h"
#include "instances/LaunchMode.h"

class BaseInstance;
class InstanceWindow;
class LaunchController;
class MinecraftAccount;
class QWidget;
struct MinecraftTarget;

// The instances that are being launched or running, with what each has beside it: its launch
// controller and the window shown for it. Every launch, from the branded window, an instance
// window or a launch menu, goes through here: one controller per instance, configured and
// started from the event loop. It counts the running instances and says when updates may run.
class LaunchRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LaunchRegistry)

public:
    // `profilers` must outlive the registry.
    explicit LaunchRegistry(const GameServices::ProfilerMap &profilers, QObject *parent = nullptr);
    ~LaunchRegistry() override;

    // The window a launch's questions appear over when its instance has no window of its own.
    void setMainWindow(QWidget *window);
    // While an update runs, nothing launches.
    void setUpdateRunning(bool running) { m_updateRunning = running; }

    // False when nothing happened: an update runs, the instance cannot launch and cannot be
    // edited, its window refused to save, or it is being launched already.
    bool launch(BaseInstance *instance, LaunchMode mode = LaunchMode::Normal, std::shared_ptr<MinecraftTarget> targetToJoin = nullptr,
                shared_qobject_ptr<MinecraftAccount> accountToUse = nullptr, const QString &offlineName = QString(), bool managed = false);
    bool kill(BaseInstance *instance);

    // Shows or builds the instance's window, at the page when one is named; null for no instance.
    InstanceWindow *showInstanceWindow(BaseInstance *instance, const QString &page = QString());

    int runningInstances() const { return m_runningInstances; }
    bool updatesAreAllowed() const { return m_runningInstances == 0; }

signals:
    void updateAllowedChanged(bool allowed);
    void managedLaunchProgress(qint64 current, qint64 total);
    void managedGameStarted();
    void managedLaunchFinished(const QString &reason);
    // A controller has ended; the instance no longer counts as running.
    void launchEnded(bool succeeded);
    void instanceWindowOpened();
    void instanceWindowClosed();

private:
    struct Extras {
        QPointer<InstanceWindow> window;
        shared_qobject_ptr<LaunchController> controller;
    };

    void controllerFinished(LaunchController *controller);
    void instanceWindowClosing(InstanceWindow *window);
    void followManagedLaunch(LaunchController *controller);
    void addRunningInstance();
    void subRunningInstance();

    const GameServices::ProfilerMap &m_profilers;
    QPointer<QWidget> m_mainWindow;
    std::map<QString, Extras> m_extras;
    QMutex m_extrasMutex;
    int m_runningInstances = 0;
    bool m_updateRunning = false;
};
