// The launch half of MinecraftInstance: the steps its launch task runs, in order, and the launch
// menu with the profilers. These members are defined here, beside the steps they assemble, so
// that game/ never needs launch/: the steps need the instance, not the other way round.
#include "game/MinecraftInstance.h"

#include <QKeySequence>
#include <QPointer>

#include "accounts/AuthSession.h"
#include "core/GameServices.h"
#include "core/MenuEntry.h"
#include "core/Setting.h"
#include "game/MinecraftLoadAndCheck.h"
#include "game/PackProfile.h"
#include "instances/LaunchMode.h"
#include "instances/MinecraftTarget.h"
#include "launch/AutoInstallJava.h"
#include "launch/CheckJava.h"
#include "launch/ClaimAccount.h"
#include "launch/CreateGameFolders.h"
#include "launch/EnsureAvailableMemory.h"
#include "launch/EnsureOfflineLibraries.h"
#include "launch/ExtractNatives.h"
#include "launch/LaunchTask.h"
#include "launch/LauncherPartLaunch.h"
#include "launch/LookupServerAddress.h"
#include "launch/ModMinecraftJar.h"
#include "launch/PostLaunchCommand.h"
#include "launch/PreLaunchCommand.h"
#include "launch/PrintInstanceInfo.h"
#include "launch/QuitAfterGameStop.h"
#include "launch/ReconstructAssets.h"
#include "launch/ScanModFolders.h"
#include "launch/TaskStepWrapper.h"
#include "launch/TextPrint.h"
#include "launch/VerifyJavaInstall.h"
#include "launch/tools/BaseProfilerFactory.h"
#include "core/GlobalSettingKeys.h"
#include "instances/InstanceSettingKeys.h"
#include "game/MinecraftSettingKeys.h"

// Builds the list of steps without running them; the order of the appendStep() calls is the order
// of the launch. Every step gets the task as its parent. The conditions here are evaluated now, so
// a setting changed after this call does not add or remove a step.
LaunchTask *MinecraftInstance::createLaunchTask(std::shared_ptr<AuthSession> session,
                                                std::shared_ptr<MinecraftTarget> targetToJoin)
{
    updateRuntimeContext();
    auto task = LaunchTask::create(this);
    auto *launch = task.get();
    writeLaunchIcon();

    launch->appendStep(makeShared<TextPrint>(launch, QStringLiteral("Minecraft folder is:\n  %1\n").arg(gameRoot()),
                                             MessageLevel::Launcher));
    launch->appendStep(makeShared<CreateGameFolders>(launch));

    // A target passed by the caller beats the instance's own settings, and a server address beats
    // a world. If both settings are empty the target stays null and the game starts without
    // joining anything.
    if (!targetToJoin && setting(MinecraftSettingKeys::JoinServerOnLaunch)) {
        const QString address = setting(MinecraftSettingKeys::JoinServerOnLaunchAddress);
        const QString world = setting(MinecraftSettingKeys::JoinWorldOnLaunch);
        if (!address.isEmpty())
            targetToJoin = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(address, false));
        else if (!world.isEmpty())
            targetToJoin = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(world, true));
    }
    // Only the default port may stand for a service record; any other port was meant as given.
    if (targetToJoin && targetToJoin->port == 25565) {
        auto lookup = makeShared<LookupServerAddress>(launch);
        lookup->setLookupAddress(targetToJoin->address);
        // The lookup changes this object when it runs, long after the list is built.
        // PrintInstanceInfo and LauncherPartLaunch are given the same pointer further down, so the
        // lookup has to stand before them and the target must not be copied in between.
        lookup->setOutputAddressPtr(targetToJoin);
        launch->appendStep(lookup);
    }

    // Two separate questions: the launch mode decides whether the account is claimed, and netMode
    // whether files are fetched. An offline launch with networkAllowed set skips ClaimAccount but
    // still runs the update tasks.
    const bool offlineLaunch = session->launchMode == int(LaunchMode::Offline);
    // An offline-type account launched normally still fetches the game files.
    const Net::Mode netMode = offlineLaunch && !session->networkAllowed ? Net::Mode::Offline : Net::Mode::Online;
    launch->appendStep(makeShared<TaskStepWrapper>(launch, makeShared<MinecraftLoadAndCheck>(m_components.get(), netMode)));
    launch->appendStep(makeShared<AutoInstallJava>(launch));
    launch->appendStep(makeShared<CheckJava>(launch));
    launch->appendStep(makeShared<VerifyJavaInstall>(launch));
    // No command means no step at all, rather than a step that does nothing.
    if (!getPreLaunchCommand().isEmpty()) {
        auto step = makeShared<PreLaunchCommand>(launch);
        step->setWorkingDirectory(gameRoot());
        launch->appendStep(step);
    }
    if (!offlineLaunch)
        launch->appendStep(makeShared<ClaimAccount>(launch, session));
    // Each update task becomes a step of its own, wrapped to fit the list. Without network nothing
    // can be fetched, so EnsureOfflineLibraries takes the place of these steps.
    if (netMode == Net::Mode::Online) {
        for (const auto &update : createUpdateTask())
            launch->appendStep(makeShared<TaskStepWrapper>(launch, update));
    } else {
        launch->appendStep(makeShared<EnsureOfflineLibraries>(launch, this));
    }
    launch->appendStep(makeShared<ModMinecraftJar>(launch));
    launch->appendStep(makeShared<ScanModFolders>(launch));
    launch->appendStep(makeShared<EnsureAvailableMemory>(launch, this));
    launch->appendStep(makeShared<PrintInstanceInfo>(launch, session, targetToJoin));
    launch->appendStep(makeShared<ExtractNatives>(launch));
    launch->appendStep(makeShared<ReconstructAssets>(launch));
    {
        // Everything the game needs is prepared by the steps above; this one comes after them and
        // is given the session and the target, which by then holds any address that was looked up.
        auto step = makeShared<LauncherPartLaunch>(launch);
        step->setWorkingDirectory(gameRoot());
        step->setAuthSession(session);
        step->setTargetToJoin(targetToJoin);
        launch->appendStep(step);
    }
    // Stands behind the launch step because it belongs to the time after the game has ended.
    if (!getPostExitCommand().isEmpty()) {
        auto step = makeShared<PostLaunchCommand>(launch);
        step->setWorkingDirectory(gameRoot());
        launch->appendStep(step);
    }
    // Set before the task is announced below, so that a receiver of launchTaskChanged() gets a
    // task that already has its filter.
    launch->setCensorFilter(createCensorFilterFromSession(session));
    // Has to stay the last step, or quitting would come before the post-exit command.
    if (setting(GlobalSettingKeys::QuitAfterGameStop))
        launch->appendStep(makeShared<QuitAfterGameStop>(launch));

    // The local shared pointer ends with this method, so the task is handed over before its raw
    // pointer is emitted and returned. Storing it first also means that the instance has its task
    // when receivers of the signal look at it.
    setLaunchTask(task);
    emit launchTaskChanged(launch);
    return launch;
}

// Builds the entries afresh from the current settings on each call. The check marks show the state
// at that moment, while the actions look up the instance and the services only when an entry is
// chosen.
QList<MenuEntry> MinecraftInstance::launchMenuEntries()
{
    // A menu may outlive the instance. The guarded pointer turns null when the instance is
    // destroyed, and the actions below then do nothing.
    const QPointer<MinecraftInstance> self(this);
    const auto launchWith = [self](LaunchMode mode) {
        return [self, mode](bool) {
            if (self && GameServices::instance())
                GameServices::instance()->launchInstance(self, mode);
        };
    };
    QList<MenuEntry> entries;
    MenuEntry normalLaunch;
    normalLaunch.text = tr("&Launch");
    normalLaunch.shortcut = QKeySequence::Open;
    normalLaunch.chosen = launchWith(LaunchMode::Normal);
    MenuEntry offlineLaunch;
    offlineLaunch.text = tr("Launch &Offline");
    offlineLaunch.shortcut = QKeySequence(tr("Ctrl+Shift+O"), QKeySequence::NativeText);
    offlineLaunch.chosen = launchWith(LaunchMode::Offline);
    entries << normalLaunch << offlineLaunch << MenuEntry::separatorTitled(tr("Profilers"));

    const QString group = QStringLiteral("profilers");
    const auto chooseProfiler = [self](const QString &id) {
        return [self, id](bool chosen) {
            // A call with false leaves the setting alone, so only the entry that is switched on
            // writes its id; one that is switched off cannot overwrite the new choice.
            if (!self || !chosen)
                return;
            self->settings()->set(InstanceSettingKeys::Profiler, id);
            emit self->profilerChanged();
        };
    };
    MenuEntry noProfiler;
    noProfiler.text = tr("&No Profiler");
    noProfiler.checkable = true;
    // Checked from the start, so that a stored id matching none of the profilers below still
    // leaves one choice marked.
    noProfiler.checked = true;
    noProfiler.exclusiveGroup = group;
    noProfiler.chosen = chooseProfiler(QString());
    entries << noProfiler;
    const QString chosen = settings()->get(InstanceSettingKeys::Profiler);
    const auto *services = GameServices::instance();
    // Without services the map is empty and only the entry above is offered. The conditional makes
    // a temporary map, which lives until the loop ends, so the references to id and factory stay
    // valid in the body.
    for (const auto &[id, factory] : services ? services->profilers() : GameServices::ProfilerMap()) {
        MenuEntry entry;
        entry.text = factory->name();
        entry.checkable = true;
        entry.exclusiveGroup = group;
        // A failing check only disables the entry; why it fails is for the settings page.
        QString error;
        entry.enabled = factory->check(&error);
        entry.checked = chosen == id;
        // The id is copied into the action, since the loop's reference is gone by the time the
        // entry is chosen.
        entry.chosen = chooseProfiler(id);
        entries << entry;
    }
    return entries;
}
