#pragma once

#include "accounts/AuthSession.h"
#include "instances/TestInstanceFixtures.h"
#include "launch/LaunchTask.h"
#include "launch/MinecraftTarget.h"
#include "launch/PrintServers.h"
#include "launch/TextPrint.h"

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

}  // namespace
