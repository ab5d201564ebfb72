#pragma once

#include <functional>

#include "LaunchStep.h"
#include "LoggedProcess.h"
#include "instances/MinecraftTarget.h"
#include "accounts/AuthSession.h"

class MinecraftInstance;

// Starts the game: Java with the launcher's launch jar, the launch script on its standard input,
// and the game held until the launch proceeds ("launch") or is aborted ("abort").
class LauncherPartLaunch final : public LaunchStep {
    Q_OBJECT

public:
    explicit LauncherPartLaunch(LaunchTask *parent);

    void setWorkingDirectory(const QString &wd) { m_process.setWorkingDirectory(wd); }
    void setAuthSession(AuthSession::Ptr session) { m_session = std::move(session); }
    void setTargetToJoin(MinecraftTarget::Ptr target) { m_targetToJoin = std::move(target); }

    bool canAbort() const override { return true; }
    void proceed() override;

    // Where the launch jars are looked for when the application's services do not find them.
    static void setStandaloneJarsFolder(const QString &folder);
    // What brings the launcher's main window back after a game that closed it has ended; the
    // interface installs it at start-up. Empty for nothing.
    static void setWindowRestorer(std::function<void()> restore);
    // What closes the launcher's windows once the game has signed in ("CloseAfterLaunch"); the
    // interface installs it. Empty for the default, which closes every top-level window.
    static void setWindowCloser(std::function<void()> close);

public slots:
    bool abort() override;

protected:
    void executeTask() override;

private slots:
    void on_state(LoggedProcess::State state);

private:
    MinecraftInstance *minecraftInstance() const;

    LoggedProcess m_process;
    AuthSession::Ptr m_session;
    QString m_launchScript;
    MinecraftTarget::Ptr m_targetToJoin;
    bool mayProceed = false;
    bool m_abortedWhileHeld = false;
};
