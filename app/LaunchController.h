#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "instances/LaunchMode.h"
#include "accounts/AuthSession.h"
#include "accounts/MinecraftAccount.h"
#include "core/Task.h"
#include "instances/MinecraftTarget.h"

class AccountList;
class BaseInstance;
class BaseProfilerFactory;
class LaunchTask;

// Turns a request to play an instance into a running launch: checks the Java arguments,
// chooses the account, brings its sign-in up to date, decides between online and offline,
// builds the session and runs the instance's launch task. A managed launch (the branded start
// window) shows no console or progress dialogs and reports through managedGameStarted and the
// task's progress instead.
class LaunchController final : public Task {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LaunchController)

public:
    // What the controller asks the player. The defaults show dialogs; a caller may answer in
    // their place.
    struct Prompts {
        std::function<bool(const QString &jvmArgs, QWidget *parent)> checkJvmArgs;
        // The chosen name, or nothing when cancelled.
        std::function<std::optional<QString>(const QString &title, const QString &message, const QString &suggestion, QWidget *parent)>
            chooseOfflineName;
        // The chosen account (null when cancelled) and whether it becomes the default.
        std::function<std::pair<MinecraftAccount::Ptr, bool>(AccountList *accounts, const QString &message, QWidget *parent)> selectAccount;
        std::function<bool(const MinecraftAccount::Ptr &account, QWidget *parent)> setupProfile;
        std::function<bool(const QString &reason, QWidget *parent)> askReauthenticate;
        // A newly signed-in Microsoft account, or null.
        std::function<MinecraftAccount::Ptr(QWidget *parent)> newMicrosoftAccount;
        // Shows the task until it ends; false when the user aborted it.
        std::function<bool(Task *task, QWidget *parent)> waitForTask;
        std::function<bool(QWidget *parent)> confirmKill;
        std::function<void(const QString &title, const QString &text, QWidget *parent)> showError;
        // The profiler is attached; returns when the player lets the game start.
        std::function<void(const QString &message, QWidget *parent)> profilerReady;
        // The profiler could not start; returns once the player has read why.
        std::function<void(const QString &message)> profilerFailed;
        // Opens the instance's console window, at the page when one is named.
        std::function<void(BaseInstance *instance, const QString &page)> showConsole;
    };
    static Prompts defaultPrompts();

    enum class Decision { TryAgain = 0, GoOn = 1, Abort = 2 };

    LaunchController();
    ~LaunchController() override;

    void setInstance(BaseInstance *instance) { m_instance = instance; }
    BaseInstance *instance() const { return m_instance; }
    void setLaunchMode(LaunchMode mode) { m_wantedLaunchMode = mode; }
    LaunchMode actualLaunchMode() const { return m_actualLaunchMode; }
    void setOfflineName(const QString &name) { m_offlineName = name; }
    void setParentWidget(QWidget *widget) { m_parentWidget = widget; }
    void setTargetToJoin(MinecraftTarget::Ptr target) { m_targetToJoin = std::move(target); }
    void setAccountToUse(MinecraftAccount::Ptr account) { m_accountToUse = std::move(account); }
    void setManaged(bool managed) { m_managed = managed; }
    // Attached to the game before it is released, unless the launch is managed. Not owned.
    void setProfiler(BaseProfilerFactory *profiler) { m_profiler = profiler; }
    BaseProfilerFactory *profiler() const { return m_profiler; }
    // The account list the controller chooses from; the application's when not set.
    void setAccounts(AccountList *accounts) { m_accounts = accounts; }
    void setPrompts(Prompts prompts) { m_prompts = std::move(prompts); }
    AuthSession::Ptr session() const { return m_session; }
    MinecraftAccount::Ptr accountToUse() const { return m_accountToUse; }

    bool abort() override;

signals:
    void managedGameStarted();

protected:
    void executeTask() override;

private slots:
    void readyForLaunch();
    void onSucceeded();
    void onFailed(QString reason);
    void onProgressRequested(Task *task);

private:
    void login();
    void decideAccount();
    Decision decideLaunchMode();
    bool reauthenticateAccount(const MinecraftAccount::Ptr &account, const QString &reason);
    QString askOfflineName(const QString &playerName, bool *ok);
    void launchInstance();
    void attachProfiler();
    // Ends the launch task without its end reaching the controller, which fails on its own.
    void failLaunch(const QString &reason);
    AccountList *accounts() const;

    LaunchMode m_wantedLaunchMode = LaunchMode::Normal;
    LaunchMode m_actualLaunchMode = LaunchMode::Normal;
    QString m_offlineName;
    BaseInstance *m_instance = nullptr;
    QPointer<QWidget> m_parentWidget;
    bool m_managed = false;
    BaseProfilerFactory *m_profiler = nullptr;
    MinecraftAccount::Ptr m_accountToUse;
    AuthSession::Ptr m_session;
    QPointer<LaunchTask> m_launcher;
    MinecraftTarget::Ptr m_targetToJoin;
    AccountList *m_accounts = nullptr;
    Prompts m_prompts;
};
