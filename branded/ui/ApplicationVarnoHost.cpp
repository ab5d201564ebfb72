/*
 * Connects the branded window's flow to the running application. The application calls are passed
 * on to APPLICATION and to the desktop and hardware helpers, and the constructor relays the
 * managed-launch signals under the same names. The sign-in calls answer as if nobody were signed
 * in: no session, empty names and no session reply.
 */
#include "ApplicationVarnoHost.h"

#include <QUrl>

#include "accounts/MinecraftAccount.h"
#include "app/Application.h"
#include "app/DesktopServices.h"
#include "app/HardwareInfo.h"
#include "app/SysInfo.h"
#include "core/BuildConfig.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "launch/MinecraftTarget.h"

ApplicationVarnoHost::ApplicationVarnoHost(QObject *parent) : VarnoWindowHost(parent)
{
    // These are signal-to-signal connections made on APPLICATION, so the application object has to
    // exist before a host is built. Without them the window would not learn that the game started
    // or ended.
    connect(APPLICATION, &Application::managedLaunchProgress, this, &VarnoWindowHost::managedLaunchProgress);
    connect(APPLICATION, &Application::managedGameStarted, this, &VarnoWindowHost::managedGameStarted);
    connect(APPLICATION, &Application::managedLaunchFinished, this, &VarnoWindowHost::managedLaunchFinished);
}

ApplicationVarnoHost::~ApplicationVarnoHost() = default;

// Until the site sign-in client is part of the program there is no session to hold.
bool ApplicationVarnoHost::hasSession() const
{
    return false;
}

void ApplicationVarnoHost::signIn() {}

void ApplicationVarnoHost::cancelSignIn() {}

void ApplicationVarnoHost::signOut()
{
    // Emitted within the call, so a window that is not busy is already in its signed-out state
    // when signOut() returns.
    emit signedOut();
}

void ApplicationVarnoHost::refreshPlayerProfile() {}

QNetworkReply *ApplicationVarnoHost::requestMinecraftSession()
{
    // VarnoWindow::launchGame() takes null as a refused access and shows its error.
    return nullptr;
}

QString ApplicationVarnoHost::signInCode() const
{
    return {};
}

QString ApplicationVarnoHost::accountName() const
{
    return {};
}

QString ApplicationVarnoHost::playerNickname() const
{
    return {};
}

InstanceList *ApplicationVarnoHost::instances() const
{
    return APPLICATION->instances();
}

std::shared_ptr<SettingsObject> ApplicationVarnoHost::settings() const
{
    return APPLICATION->settings();
}

QNetworkAccessManager *ApplicationVarnoHost::network() const
{
    return APPLICATION->network();
}

bool ApplicationVarnoHost::updaterEnabled() const
{
    return APPLICATION->updaterEnabled();
}

void ApplicationVarnoHost::showLogWindow()
{
    // There is no log window yet: the desktop shows the launcher's current log file.
    DesktopServices::openPath(FS::PathCombine(APPLICATION->dataRoot(), QStringLiteral("logs"), BuildConfig.applicationName + QStringLiteral("-0.log")));
}

bool ApplicationVarnoHost::openUrl(const QUrl &url)
{
    return DesktopServices::openUrl(url);
}

quint64 ApplicationVarnoHost::totalRamMiB() const
{
    return HardwareInfo::totalRamMiB();
}

int ApplicationVarnoHost::defaultMaxJvmMem() const
{
    return SysInfo::defaultMaxJvmMem();
}

// With null, VarnoWindow::play() leaves the flow and shows its install error.
Task *ApplicationVarnoHost::createBasePackInstall()
{
    // The unattended pack installer is not part of the program yet.
    return nullptr;
}

bool ApplicationVarnoHost::launch(BaseInstance *pack, const QString &serverAddress, const QString &nickname, const QString &accessToken,
                                  const QString &agentJarPath)
{
    // The target and the account are both made from the arguments for this one launch, so the
    // caller has to pass a current nickname and token.
    auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(serverAddress, false));
    return APPLICATION->launch(pack, LaunchMode::Normal, target, MinecraftAccount::createVarno(nickname, accessToken, agentJarPath), QString(),
                               true);
}
