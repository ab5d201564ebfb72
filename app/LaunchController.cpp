/*
 * Takes one instance from the launch request to the end of the game. executeTask() checks the JVM
 * arguments, login() settles the account, the launch mode and the session, and launchInstance()
 * builds the launch task and starts it. From then on the launch task's signals drive the
 * controller: it pauses at readyForLaunch and goes on when proceed() is called, and its end
 * becomes the controller's own end. Questions to the user go through the functions in m_prompts,
 * so the flow itself opens no dialogs. Managed launches skip the profiler, the console window and
 * the progress dialog.
 */
#include "LaunchController.h"

#include <QMessageBox>

#include <memory>

#include "Application.h"
#include "accounts/AccountList.h"
#include "core/Config.h"
#include "core/SettingsObject.h"
#include "instances/BaseInstance.h"
#include "launch/LaunchTask.h"
#include "launch/PrintServers.h"
#include "launch/TextPrint.h"
#include "launch/tools/BaseProfilerFactory.h"
#include "net/Logging.h"
#include "ui/dialogs/ChooseOfflineNameDialog.h"
#include "ui/java/JavaCommon.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/dialogs/MSALoginDialog.h"
#include "ui/dialogs/ProfileSelectDialog.h"
#include "ui/dialogs/ProfileSetupDialog.h"
#include "ui/dialogs/ProgressDialog.h"
#include "ui/instancewindow/InstanceWindow.h"
#include "core/GlobalSettingKeys.h"
#include "game/MinecraftSettingKeys.h"

namespace {

// The services a game start talks to, looked up in the launch log of an online launch.
const QStringList onlineServiceHosts = {QStringLiteral("login.microsoftonline.com"), QStringLiteral("session.minecraft.net"),
                                        QStringLiteral("textures.minecraft.net"), QStringLiteral("api.minecraftservices.com")};

// An empty optional means the dialog was cancelled, which callers must keep apart from an accepted
// name.
std::optional<QString> defaultChooseOfflineName(const QString &title, const QString &message, const QString &suggestion, QWidget *parent)
{
    ChooseOfflineNameDialog dialog(message, parent);
    dialog.setWindowTitle(title);
    dialog.setUsername(suggestion);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.getUsername();
}

// Returns the chosen account and whether it should become the global default. A null account makes
// login() abort the launch.
std::pair<MinecraftAccount::Ptr, bool> defaultSelectAccount(AccountList *accounts, const QString &message, QWidget *parent)
{
    ProfileSelectDialog dialog(message, ProfileSelectDialog::ShowGlobalDefault, parent, accounts);
    dialog.exec();
    return {dialog.selectedAccount(), dialog.useAsGlobalDefault()};
}

}  // namespace

// Builds the set of real dialogs that the constructor installs. Each entry can be replaced on its
// own, and the control flow relies only on the returned values.
LaunchController::Prompts LaunchController::defaultPrompts()
{
    Prompts prompts;
    prompts.checkJvmArgs = &JavaCommon::checkJVMArgs;
    prompts.chooseOfflineName = &defaultChooseOfflineName;
    prompts.selectAccount = &defaultSelectAccount;
    prompts.setupProfile = [](const MinecraftAccount::Ptr &account, QWidget *parent) {
        ProfileSetupDialog dialog(account, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    prompts.askReauthenticate = [](const QString &reason, QWidget *parent) {
        return QMessageBox::warning(parent, tr("Account refresh failed"), tr("%1. Do you want to reauthenticate this account?").arg(reason),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    };
    prompts.newMicrosoftAccount = &MSALoginDialog::newAccount;
    prompts.waitForTask = [](Task *task, QWidget *parent) {
        ProgressDialog progress(parent);
        progress.setSkipButton(true, tr("Abort"));
        progress.execWithTask(task);
        // Only an abort by the user counts as a no. A task that failed still gives true, so the
        // caller goes on and judges the outcome for itself, as decideLaunchMode() does from the
        // account's state.
        return task->getState() != Task::State::AbortedByUser;
    };
    prompts.confirmKill = [](QWidget *parent) {
        std::unique_ptr<QMessageBox> box(CustomMessageBox::selectable(
            parent, tr("Kill Minecraft?"), tr("This can cause the instance to get corrupted and should only be used if Minecraft is frozen for some reason"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes));
        return box->exec() == QMessageBox::Yes;
    };
    prompts.showError = [](const QString &title, const QString &text, QWidget *parent) {
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
    };
    prompts.profilerReady = [](const QString &message, QWidget *parent) {
        QMessageBox box(QMessageBox::Information, tr("Waiting."),
                        tr("The game launch is delayed until you press the button. This is the right time to setup the profiler, as the "
                           "profiler server is running now.\n\n%1")
                            .arg(message),
                        QMessageBox::NoButton, parent);
        box.addButton(tr("&Launch"), QMessageBox::AcceptRole);
        box.exec();
    };
    prompts.showConsole = [](BaseInstance *instance, const QString &page) {
        // Without an Application object, as when another QCoreApplication is running, no window is
        // opened and the launch goes on.
        if (auto *application = qobject_cast<Application *>(QCoreApplication::instance()))
            application->showInstanceWindow(instance, page);
    };
    prompts.profilerFailed = [](const QString &message) {
        QMessageBox box(QMessageBox::Critical, tr("Error"), tr("Couldn't start the profiler: %1").arg(message), QMessageBox::Ok);
        box.setModal(true);
        box.exec();
    };
    return prompts;
}

LaunchController::LaunchController() : Task(true), m_prompts(defaultPrompts()) {}

LaunchController::~LaunchController() = default;

// A list that was set on the controller wins over the application's own. Null is possible when
// neither exists, so callers have to check the result.
AccountList *LaunchController::accounts() const
{
    if (m_accounts)
        return m_accounts;
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    return application ? application->accounts() : nullptr;
}

void LaunchController::executeTask()
{
    if (!m_instance) {
        emitFailed(tr("No instance specified!"));
        return;
    }
    // Runs before any account work, so bad arguments end the launch before the user is asked to
    // log in.
    if (!m_prompts.checkJvmArgs(m_instance->settings()->get(GlobalSettingKeys::JvmArgs), m_parentWidget)) {
        emitFailed(tr("Invalid Java arguments specified. Please fix this first."));
        return;
    }
    login();
}

// Fills m_accountToUse and leaves it alone if it is already set. The order is the instance's own
// account, then the default account, then a question to the user. The member can still be null
// afterwards, if there is no list or the user cancels, and login() then aborts.
void LaunchController::decideAccount()
{
    if (m_accountToUse)
        return;
    AccountList *list = accounts();
    if (!list)
        return;

    const QString instanceAccountId = m_instance->settings()->get(MinecraftSettingKeys::InstanceAccountId);
    // -1 stands for "no account of its own". An id that is no longer in the list gives -1 as well,
    // so such an instance falls back to the default account instead of failing.
    const int row = instanceAccountId.isEmpty() ? -1 : list->findAccountByProfileId(instanceAccountId);
    m_accountToUse = row != -1 ? list->at(row) : list->defaultAccount();

    // With no valid account in the list, whatever was picked above is replaced by a new offline
    // account. It is added to the list and made the default, so the next launch can find it.
    // Cancelling clears the pick, so that an invalid account is not used after all.
    if (!list->anyAccountIsValid()) {
        const auto name = m_prompts.chooseOfflineName(tr("Player name"), tr("Please enter your desired username to add your offline account."),
                                                      m_offlineName, m_parentWidget);
        if (!name) {
            m_accountToUse = nullptr;
            return;
        }
        m_accountToUse = MinecraftAccount::createOffline(*name);
        m_accountToUse->login()->start();
        list->addAccount(m_accountToUse);
        list->setDefaultAccount(m_accountToUse);
    }

    // Reached with a null account when valid accounts exist but neither the instance nor the list
    // names one. The choice holds for this launch only, unless the user asks for it to be the
    // default.
    if (!m_accountToUse) {
        const auto [account, useAsDefault] = m_prompts.selectAccount(list, tr("Which account would you like to use?"), m_parentWidget);
        m_accountToUse = account;
        if (m_accountToUse && useAsDefault)
            list->setDefaultAccount(m_accountToUse);
    }
}

// Turns the account's state into a launch mode, refreshing the account first where needed. GoOn
// means m_actualLaunchMode is set; TryAgain means the account was replaced and has to be judged
// anew; Abort ends the launch. Needs a non-null m_accountToUse.
LaunchController::Decision LaunchController::decideLaunchMode()
{
    if (m_accountToUse->accountType() == AccountKind::Offline) {
        m_actualLaunchMode = LaunchMode::Offline;
        return Decision::GoOn;
    }

    AccountState state = m_accountToUse->accountState();
    bool refresh = false;
    bool wait = false;
    // Three cases lead to waiting. A normal launch refreshes an account that is offline or due for
    // a refresh; an unchecked or errored account is refreshed in either mode; an account already
    // being worked on is only waited for, without starting a second refresh. A ready account that
    // is not due skips all of this.
    if (m_wantedLaunchMode == LaunchMode::Normal && (state == AccountState::Offline || m_accountToUse->shouldRefresh())) {
        refresh = wait = true;
    } else if (state == AccountState::Unchecked || state == AccountState::Errored) {
        refresh = wait = true;
    } else if (state == AccountState::Working) {
        wait = true;
    }
    if (refresh)
        m_accountToUse->refresh();
    if (wait) {
        if (auto task = m_accountToUse->currentTask()) {
            if (!m_prompts.waitForTask(task.get(), m_parentWidget))
                return Decision::Abort;
        }
        // The state read above is out of date after the wait, and the switch below must see the
        // result of the refresh.
        state = m_accountToUse->accountState();
    }

    switch (state) {
    case AccountState::Ready:
        // A ready account gets the mode that was asked for, so an offline launch stays offline
        // even though the account could go online.
        m_actualLaunchMode = m_wantedLaunchMode;
        return Decision::GoOn;
    case AccountState::Disabled:
        return reauthenticateAccount(m_accountToUse, tr("The launcher's client identification has changed")) ? Decision::TryAgain : Decision::Abort;
    case AccountState::Errored:
        return reauthenticateAccount(m_accountToUse, tr("An error occurred while refreshing '%1'").arg(m_accountToUse->profileName()))
                   ? Decision::TryAgain
                   : Decision::Abort;
    case AccountState::Expired:
        return reauthenticateAccount(m_accountToUse, tr("'%1' has expired and needs to be reauthenticated").arg(m_accountToUse->profileName()))
                   ? Decision::TryAgain
                   : Decision::Abort;
    case AccountState::Gone:
        return reauthenticateAccount(m_accountToUse, tr("'%1' no longer exists on the servers").arg(m_accountToUse->profileName()))
                   ? Decision::TryAgain
                   : Decision::Abort;
    // The remaining states do not stop the launch. For example, a normal launch whose account is
    // still Offline after the refresh goes on in offline mode, and login() then asks for a player
    // name.
    default:
        m_actualLaunchMode = LaunchMode::Offline;
        return Decision::GoOn;
    }
}

// Replaces an account that can no longer log in with a newly added Microsoft account. Returns true
// only when a new account was obtained, which makes login() run decideLaunchMode() again. Refusing
// the question, another account type or a cancelled login gives false and so ends the launch.
bool LaunchController::reauthenticateAccount(const MinecraftAccount::Ptr &account, const QString &reason)
{
    if (!m_prompts.askReauthenticate(reason, m_parentWidget))
        return false;
    AccountList *list = accounts();
    // Has to be noted before the old account is removed below, since the list could no longer
    // answer it afterwards.
    const bool wasDefault = list && list->defaultAccount() == account;
    if (account->accountType() != AccountKind::MSA)
        return false;
    const MinecraftAccount::Ptr newAccount = m_prompts.newMicrosoftAccount(m_parentWidget);
    if (!newAccount)
        return false;
    if (list) {
        // The row is looked up only now, because the login dialog has run in between and the list
        // may have changed.
        const int row = list->findAccountByProfileId(account->profileId());
        if (row != -1)
            list->removeAccount(list->index(row, 0));
        list->addAccount(newAccount);
        if (wasDefault)
            list->setDefaultAccount(newAccount);
    }
    if (m_accountToUse == account) {
        // decideAccount() returns at once while an account is set, so the old one has to be
        // cleared first. The choice is then made again from the updated list.
        m_accountToUse = nullptr;
        decideAccount();
    }
    return true;
}

void LaunchController::login()
{
    decideAccount();
    if (!m_accountToUse) {
        emitAborted();
        return;
    }

    Decision decision;
    do {
        decision = decideLaunchMode();
        // The null check is needed besides Abort: after a reauthentication decideAccount() may
        // have ended without an account, and the next round would use a null pointer.
        if (decision == Decision::Abort || !m_accountToUse) {
            emitAborted();
            return;
        }
    } while (decision == Decision::TryAgain);

    m_session = std::make_shared<AuthSession>();
    m_session->launchMode = int(m_actualLaunchMode);
    m_session->networkAllowed = m_accountToUse->accountType() == AccountKind::Offline && m_wantedLaunchMode == LaunchMode::Normal;
    m_accountToUse->fillSession(m_session);

    if (m_accountToUse->accountType() == AccountKind::MSA) {
        if (m_actualLaunchMode == LaunchMode::Normal) {
            // A Microsoft account without a profile id has no player profile yet. An online launch
            // needs one, so declining the setup ends the launch as aborted, not as failed.
            if (m_accountToUse->profileId().isEmpty() && !m_prompts.setupProfile(m_accountToUse, m_parentWidget)) {
                emitAborted();
                return;
            }
        } else {
            // A name given to the controller beforehand is used without asking; otherwise the user
            // is asked, with the session's player name as the suggestion.
            QString name = m_offlineName;
            if (name.isEmpty()) {
                bool ok = false;
                name = askOfflineName(m_session->playerName, &ok);
                if (!ok) {
                    emitAborted();
                    return;
                }
            }
            m_session->MakeOffline(name);
        }
    }
    launchInstance();
}

// Asks for the name to play under offline. ok tells a cancelled dialog apart from an accepted
// name, as both can come back as a string; it is false on every early return.
QString LaunchController::askOfflineName(const QString &playerName, bool *ok)
{
    if (ok)
        *ok = false;
    QString title = tr("Player name");
    QString message;
    if (m_actualLaunchMode == LaunchMode::Normal)
        return {};
    // The reason is explained only when the user wanted to play online and ended up offline.
    // Someone who chose offline mode sees just the question.
    if (m_wantedLaunchMode == LaunchMode::Normal) {
        if (Net::isServerSideError(QNetworkReply::NetworkError(m_accountToUse->lastNetworkError()))) {
            title = tr("Auth servers offline");
            message = tr("The Minecraft authentication servers are currently unavailable, launching in offline mode.\n\n");
        } else {
            title = tr("No internet connection");
            message = tr("You are not connected to the Internet, launching in offline mode.\n\n");
        }
    }
    message += tr("Choose your offline mode player name");

    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    const QString lastName = application && application->settings()
                                 ? application->settings()->get(GlobalSettingKeys::LastOfflinePlayerName)
                                 : QString();
    // The last name used offline goes before the account's own. With "Alex" remembered and "Steve"
    // as playerName the dialog suggests "Alex"; with nothing remembered it suggests "Steve".
    const auto name = m_prompts.chooseOfflineName(title, message, lastName.isEmpty() ? playerName : lastName, m_parentWidget);
    if (!name)
        return QString();
    if (application && application->settings())
        application->settings()->set(GlobalSettingKeys::LastOfflinePlayerName, *name);
    if (ok)
        *ok = true;
    return *name;
}

void LaunchController::launchInstance()
{
    // The settings are read anew before the launch task is made, so the task is built from what is
    // stored now. Managed launches get the failure through the task alone, without a box.
    if (!m_instance->reloadSettings()) {
        if (!m_managed)
            m_prompts.showError(tr("Error!"), tr("Couldn't load the instance profile."), m_parentWidget);
        emitFailed(tr("Couldn't load the instance profile."));
        return;
    }

    LaunchTask *launcher = m_instance->createLaunchTask(m_session, m_targetToJoin);
    if (!launcher) {
        emitFailed(tr("Couldn't instantiate a launcher."));
        return;
    }
    m_launcher = launcher;
    // No console is opened when the launch was started from an instance window.
    if (!m_managed && !qobject_cast<InstanceWindow *>(m_parentWidget.data())
        && m_instance->settings()->get(GlobalSettingKeys::ShowConsole))
        m_prompts.showConsole(m_instance, QString());

    // Connected before start(), so that no signal sent while starting is lost.
    connect(launcher, &LaunchTask::readyForLaunch, this, &LaunchController::readyForLaunch);
    connect(launcher, &Task::succeeded, this, &LaunchController::onSucceeded);
    connect(launcher, &Task::failed, this, &LaunchController::onFailed);
    connect(launcher, &Task::aborted, this, [this] { emitAborted(); });
    connect(launcher, &LaunchTask::requestProgress, this, &LaunchController::onProgressRequested);

    const QString mode = m_actualLaunchMode == LaunchMode::Normal ? QStringLiteral("online") : QStringLiteral("offline");
    // Each step is put in front of the earlier ones, so the log reads in reverse order of these
    // calls: the version line, then the mode line, then the server check, which is added for
    // online launches only.
    if (m_actualLaunchMode == LaunchMode::Normal)
        launcher->prependStep(makeShared<PrintServers>(launcher, onlineServiceHosts));
    launcher->prependStep(makeShared<TextPrint>(launcher, QStringLiteral("Launched instance in ") + mode + QStringLiteral(" mode\n"),
                                                      MessageLevel::Launcher));
    launcher->prependStep(makeShared<TextPrint>(launcher,
                                                      QStringLiteral("%1 version: %2 (%3)\n")
                                                          .arg(BuildConfig.productDisplayName, BuildConfig.printableVersionString(),
                                                               BuildConfig.buildPlatform),
                                                      MessageLevel::Launcher));
    launcher->start();
}

// The launch task stands still until proceed() is called. With a profiler that call is left to
// attachProfiler(), once the profiler reports that it is ready.
void LaunchController::readyForLaunch()
{
    if (m_managed)
        emit managedGameStarted();
    if (!m_managed && m_profiler) {
        attachProfiler();
        return;
    }
    if (m_launcher)
        m_launcher->proceed();
}

// Any failure here ends the waiting launch task through failLaunch(), since otherwise nothing
// would let it go on.
void LaunchController::attachProfiler()
{
    QString error;
    if (!m_profiler->check(&error)) {
        failLaunch(QStringLiteral("Profiler startup failed!"));
        m_prompts.showError(tr("Error!"), tr("Profiler check for %1 failed: %2").arg(m_profiler->name(), error), m_parentWidget);
        return;
    }
    BaseProfiler *profiler = m_profiler->createProfiler(m_instance, this);
    if (!profiler) {
        failLaunch(QStringLiteral("Profiler startup failed!"));
        return;
    }
    // Both connections are made before beginProfiling(), which may send its signals straight away.
    // They are direct, so the handler, box included, has finished before the profiler's own code
    // continues.
    connect(
        profiler, &BaseProfiler::readyToLaunch, this,
        [this](const QString &message) {
            m_prompts.profilerReady(message, m_parentWidget);
            if (m_launcher)
                m_launcher->proceed();
        },
        Qt::DirectConnection);
    connect(
        profiler, &BaseProfiler::abortLaunch, this,
        [this](const QString &message) {
            m_prompts.profilerFailed(message);
            failLaunch(QStringLiteral("Profiler startup failed!"));
        },
        Qt::DirectConnection);
    profiler->beginProfiling(m_launcher);
}

void LaunchController::failLaunch(const QString &reason)
{
    if (m_launcher) {
        // The launch task's own abort would otherwise end the controller as aborted first.
        disconnect(m_launcher, nullptr, this, nullptr);
        m_launcher->abort();
    }
    // The controller may already have ended, and a task must not report its end twice.
    if (isRunning())
        emitFailed(reason);
}

void LaunchController::onSucceeded()
{
    emitSucceeded();
}

void LaunchController::onFailed(QString reason)
{
    if (!m_managed && m_instance->settings()->get(GlobalSettingKeys::ShowConsoleOnError))
        m_prompts.showConsole(m_instance, QStringLiteral("console"));
    emitFailed(reason);
}

void LaunchController::onProgressRequested(Task *task)
{
    if (m_managed) {
        propagateFromOther(task);
        if (m_launcher)
            m_launcher->proceed();
        return;
    }
    // The launch is let go on before the dialog opens, because the dialog blocks here until the
    // task is over. The dialog's answer is not used.
    if (m_launcher)
        m_launcher->proceed();
    m_prompts.waitForTask(task, m_parentWidget);
}

bool LaunchController::abort()
{
    if (!m_launcher)
        return true;
    if (!m_launcher->canAbort())
        return false;
    if (!m_prompts.confirmKill(m_parentWidget))
        return false;
    // The controller's own end is not reported here; it follows from the launch task's aborted
    // signal, connected in launchInstance().
    return m_launcher->abort();
}
