/*
 * Keeps one entry per instance id, holding the window and launch controller shown for it, and
 * drives a launch from request to end. launch() fills the entry with a controller, counts the
 * instance as running and queues the start; the controller's finished signal leads to
 * controllerFinished(), which empties the entry and lowers the count. Windows come and go
 * independently, and each change hands a live controller a new parent for its dialogs. The entries
 * are guarded by one non-recursive mutex, so code that may come back into the registry has to run
 * after the lock is released or through the event loop.
 */
#include "LaunchRegistry.h"

#include <QDebug>
#include <QMutexLocker>

#include "LaunchController.h"
#include "accounts/MinecraftAccount.h"
#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "instances/MinecraftTarget.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"

LaunchRegistry::LaunchRegistry(const GameServices::ProfilerMap &profilers, QObject *parent) : QObject(parent), m_profilers(profilers) {}

LaunchRegistry::~LaunchRegistry() = default;

void LaunchRegistry::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
}

bool LaunchRegistry::launch(BaseInstance *instance, LaunchMode mode, std::shared_ptr<MinecraftTarget> targetToJoin,
                            shared_qobject_ptr<MinecraftAccount> accountToUse, const QString &offlineName, bool managed)
{
    if (m_updateRunning) {
        qDebug() << "Cannot launch instances while an update is running. Please try again when updates are completed.";
        return false;
    }
    if (!instance)
        return false;
    // This branch runs before the mutex is taken because showInstanceWindow() locks it itself. A
    // running instance gets its console page, an editable one its window.
    if (!instance->canLaunch()) {
        if (instance->isRunning())
            showInstanceWindow(instance, QStringLiteral("console"));
        else if (instance->canEdit())
            showInstanceWindow(instance);
        else
            return false;
        // Whoever started a managed launch waits for its end; the window shown in its place is
        // that end, or the branded window would wait for a game that never comes.
        if (managed)
            QMetaObject::invokeMethod(this, [this] { emit managedLaunchFinished(QString()); }, Qt::QueuedConnection);
        return true;
    }

    QMutexLocker locker(&m_extrasMutex);
    // Creates an empty entry on the first use of an id. References into a std::map survive later
    // insertions, so this one stays valid as other instances are added.
    auto &extras = m_extras[instance->id()];
    if (extras.window && !extras.window->saveAll())
        return false;
    // A controller sits here from launch until controllerFinished(), so a second request for the
    // same instance is refused and the running count rises once per launch.
    if (extras.controller)
        return false;

    auto controller = makeShared<LaunchController>();
    extras.controller = controller;
    controller->setInstance(instance);
    controller->setLaunchMode(mode);
    {
        // A setting that names no known profiler gives a null pointer, which means a launch
        // without one. The controller gets a bare pointer into the map and does not own it.
        const auto found = m_profilers.find(instance->settings()->get(InstanceSettingKeys::Profiler));
        controller->setProfiler(found == m_profilers.end() ? nullptr : found->second.get());
    }
    controller->setTargetToJoin(std::move(targetToJoin));
    controller->setAccountToUse(std::move(accountToUse));
    controller->setOfflineName(offlineName);
    if (managed)
        followManagedLaunch(controller.get());
    controller->setParentWidget(extras.window ? static_cast<QWidget *>(extras.window) : m_mainWindow.data());
    LaunchController *raw = controller.get();
    // The lambda captures the bare pointer: a shared one would let the controller's own connection
    // keep it alive. The direct connection runs the cleanup while the controller is still inside
    // its signal, so the pointer is valid there.
    connect(raw, &Task::finished, this, [this, raw] { controllerFinished(raw); }, Qt::DirectConnection);
    addRunningInstance();
    // The count is already raised when the start is queued, so updates are barred before the task
    // begins. A start made directly here could finish at once and enter controllerFinished() while
    // this function still holds the mutex.
    QMetaObject::invokeMethod(raw, &Task::start, Qt::QueuedConnection);
    return true;
}

// Relays a managed launch to the registry's own signals. Progress and game start pass straight
// through, while the three ends are queued and reach listeners from the event loop. A failure
// carries its reason; success and abort both arrive as an empty text.
void LaunchRegistry::followManagedLaunch(LaunchController *controller)
{
    controller->setManaged(true);
    connect(controller, &Task::progress, this, &LaunchRegistry::managedLaunchProgress, Qt::DirectConnection);
    connect(controller, &LaunchController::managedGameStarted, this, &LaunchRegistry::managedGameStarted, Qt::DirectConnection);
    connect(controller, &Task::failed, this, &LaunchRegistry::managedLaunchFinished, Qt::QueuedConnection);
    connect(controller, &Task::succeeded, this, [this] { emit managedLaunchFinished(QString()); }, Qt::QueuedConnection);
    connect(controller, &Task::aborted, this, [this] { emit managedLaunchFinished(QString()); }, Qt::QueuedConnection);
}

bool LaunchRegistry::kill(BaseInstance *instance)
{
    if (!instance->isRunning()) {
        qWarning() << "Attempted to kill instance" << instance->id() << ", which isn't running.";
        return false;
    }
    // The shared pointer is copied under the lock and used after it. Aborting may end the task at
    // once and call controllerFinished(), which locks the same mutex; the copy also keeps the
    // controller alive once its entry is reset.
    shared_qobject_ptr<LaunchController> controller;
    {
        QMutexLocker locker(&m_extrasMutex);
        controller = m_extras[instance->id()].controller;
    }
    return controller ? controller->abort() : true;
}

void LaunchRegistry::controllerFinished(LaunchController *controller)
{
    const bool succeeded = controller->wasSuccessful();
    {
        QMutexLocker locker(&m_extrasMutex);
        auto &extras = m_extras[controller->instance()->id()];
        // The close is queued because a closing window leads to instanceWindowClosing(), which
        // needs the mutex held here.
        if (succeeded && extras.window && controller->instance()->settings()->get(GlobalSettingKeys::AutoCloseConsole))
            QMetaObject::invokeMethod(extras.window, &QWidget::close, Qt::QueuedConnection);
        // Released here, deleted later by the event loop: the controller is still inside its
        // own finished signal.
        extras.controller.reset();
    }
    subRunningInstance();
    // Sent after the entry is cleared and the count lowered, so a listener can already launch the
    // instance again.
    emit launchEnded(succeeded);
}

InstanceWindow *LaunchRegistry::showInstanceWindow(BaseInstance *instance, const QString &page)
{
    if (!instance)
        return nullptr;
    QMutexLocker locker(&m_extrasMutex);
    auto &extras = m_extras[instance->id()];
    if (extras.window) {
        // Clears the minimised bit alone, so a maximised window comes back maximised.
        extras.window->setWindowState(extras.window->windowState() & ~Qt::WindowMinimized);
        extras.window->raise();
        extras.window->activateWindow();
    } else {
        auto *window = new InstanceWindow(instance);
        extras.window = window;
        connect(window, &InstanceWindow::isClosing, this, [this, window] { instanceWindowClosing(window); });
        emit instanceWindowOpened();
    }
    if (!page.isEmpty())
        extras.window->selectPage(page);
    // A launch already under way asks its further questions over this window.
    if (extras.controller)
        extras.controller->setParentWidget(extras.window);
    return extras.window;
}

void LaunchRegistry::instanceWindowClosing(InstanceWindow *window)
{
    {
        QMutexLocker locker(&m_extrasMutex);
        auto &extras = m_extras[window->instanceId()];
        extras.window = nullptr;
        if (extras.controller)
            extras.controller->setParentWidget(m_mainWindow);
    }
    // Emitted outside the locked block, so a slot may call back into the registry.
    emit instanceWindowClosed();
}

void LaunchRegistry::addRunningInstance()
{
    // Only the step from 0 to 1 is announced. With two launches the count goes 1, 2, 1, 0: updates
    // are barred at the first 1 and allowed again at 0.
    m_runningInstances++;
    if (m_runningInstances == 1)
        emit updateAllowedChanged(false);
}

void LaunchRegistry::subRunningInstance()
{
    // The count stays at 0 instead of going negative, as updatesAreAllowed() compares it with
    // exactly 0.
    if (m_runningInstances == 0) {
        qCritical() << "Something went really wrong and we now have less than 0 running instances... WTF";
        return;
    }
    m_runningInstances--;
    if (m_runningInstances == 0)
        emit updateAllowedChanged(true);
}
