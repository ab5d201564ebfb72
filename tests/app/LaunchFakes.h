#pragma once

#include <QFile>

#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"
#include "core/INISettingsObject.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "instances/MinecraftTarget.h"
#include "launch/PrintServers.h"
#include "launch/TextPrint.h"
#include "game/MinecraftSettingKeys.h"

// A stand-in instance for the launch tests of the shell: its launch records what the launch
// controller put in front of it, and ends as the test says.
namespace {

enum class LaunchOutcome { Succeed, Fail, KeepRunning };

class FakeLaunchTask final : public LaunchTask {
public:
    FakeLaunchTask(BaseInstance *instance, LaunchOutcome outcome) : LaunchTask(instance), m_outcome(outcome) {}

    QStringList recorded;
    bool proceeded = false;

    void proceed() override
    {
        proceeded = true;
        recorded << QStringLiteral("<game started>");
        if (m_outcome == LaunchOutcome::Succeed)
            emitSucceeded();
        else if (m_outcome == LaunchOutcome::Fail)
            emitFailed(QStringLiteral("The game crashed."));
    }

protected:
    void executeTask() override
    {
        // The steps the controller added, in launch order; the instance's own steps would follow.
        for (const auto &step : steps()) {
            if (auto *print = dynamic_cast<TextPrint *>(step.get()))
                recorded << print->lines();
            else if (auto *servers = dynamic_cast<PrintServers *>(step.get()))
                recorded << QStringLiteral("<resolve %1>").arg(servers->servers().join(QLatin1Char(',')));
        }
        emit readyForLaunch();
    }

private:
    LaunchOutcome m_outcome;
};

class FakeInstance final : public TestInstances::GameLikeInstance {
public:
    using GameLikeInstance::GameLikeInstance;

    LaunchOutcome outcome = LaunchOutcome::Succeed;
    AuthSession::Ptr lastSession;

    LaunchTask *createLaunchTask(AuthSession::Ptr session, MinecraftTarget::Ptr) override
    {
        lastSession = session;
        auto task = makeShared<FakeLaunchTask>(this, outcome);
        setLaunchTask(task);
        return task.get();
    }
    FakeLaunchTask *fakeTask() const { return static_cast<FakeLaunchTask *>(getLaunchTask()); }
};

// The stand-in instance in `folder`, over an empty instance.cfg and global settings of its own
// (handed back in `globalSettings`); null when the folder cannot be written.
std::unique_ptr<FakeInstance> makeFakeInstance(const QString &folder, std::shared_ptr<SettingsObject> &globalSettings)
{
    QFile cfg(folder + QStringLiteral("/instance.cfg"));
    if (!cfg.open(QIODevice::WriteOnly))
        return nullptr;
    cfg.close();
    globalSettings = TestInstances::makeGlobalSettings(folder + QStringLiteral("/global.cfg"));
    auto settings = std::make_unique<INISettingsObject>(folder + QStringLiteral("/instance.cfg"));
    settings->registerSetting(MinecraftSettingKeys::InstanceAccountId);
    return std::make_unique<FakeInstance>(globalSettings, std::move(settings), folder + QStringLiteral("/Test Instance"));
}

// A Microsoft account in `state` with nothing stored to refresh: the controller decides from
// the state alone.
MinecraftAccount::Ptr microsoftAccount(const QString &name, AccountState state)
{
    auto account = MinecraftAccount::createBlankMSA();
    AccountData *data = account->accountDataForSignIn();
    data->profile.id = name + QStringLiteral("-id");
    data->profile.name = name;
    data->state = state;
    data->certainty = Certainty::Absent;
    return account;
}

}  // namespace
