#include "ApplicationVarnoHost.h"

#include <QUrl>
#include <QWidget>

#include "accounts/MinecraftAccount.h"
#include "app/Application.h"
#include "ui/desktop/DesktopServices.h"
#include "app/LaunchRegistry.h"
#include "core/HardwareInfo.h"
#include "core/SysInfo.h"
#include "branded/VarnoAuth.h"
#include "core/Config.h"
#include "core/FileSystem.h"
#include "core/SettingsObject.h"
#include "instances/InstanceList.h"
#include "instances/MinecraftTarget.h"
#include "modplatform/ftb/FTBPackInstallTask.h"

namespace {

// The window the host serves, for the dialogs an install may open; the host sits below it,
// in the window's flow.
QWidget *windowAbove(const QObject *object)
{
    for (QObject *ancestor = object->parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto *widget = qobject_cast<QWidget *>(ancestor))
            return widget;
    }
    return nullptr;
}

}  // namespace

ApplicationVarnoHost::ApplicationVarnoHost(QObject *parent)
    : VarnoWindowHost(parent), m_auth(new VarnoAuth(APPLICATION->secretBackend(), this))
{
    connect(m_auth, &VarnoAuth::waitingForBrowser, this, &VarnoWindowHost::waitingForBrowser);
    connect(m_auth, &VarnoAuth::exchangingCode, this, &VarnoWindowHost::exchangingCode);
    connect(m_auth, &VarnoAuth::signedIn, this, &VarnoWindowHost::signedIn);
    connect(m_auth, &VarnoAuth::signedOut, this, &VarnoWindowHost::signedOut);
    connect(m_auth, &VarnoAuth::playerProfileLoaded, this, &VarnoWindowHost::playerProfileLoaded);
    connect(m_auth, &VarnoAuth::failed, this, &VarnoWindowHost::failed);
    // The window follows its managed launches where every launch of the program is kept.
    LaunchRegistry *launches = APPLICATION->launches();
    connect(launches, &LaunchRegistry::managedLaunchProgress, this, &VarnoWindowHost::managedLaunchProgress);
    connect(launches, &LaunchRegistry::managedGameStarted, this, &VarnoWindowHost::managedGameStarted);
    connect(launches, &LaunchRegistry::managedLaunchFinished, this, &VarnoWindowHost::managedLaunchFinished);
}

ApplicationVarnoHost::~ApplicationVarnoHost() = default;

bool ApplicationVarnoHost::hasSession() const
{
    return m_auth->hasSession();
}

void ApplicationVarnoHost::signIn()
{
    m_auth->signIn();
}

void ApplicationVarnoHost::cancelSignIn()
{
    m_auth->cancel();
}

void ApplicationVarnoHost::signOut()
{
    m_auth->signOut();
}

void ApplicationVarnoHost::refreshPlayerProfile()
{
    m_auth->refreshPlayerProfile();
}

QNetworkReply *ApplicationVarnoHost::requestMinecraftSession()
{
    return m_auth->requestMinecraftSession();
}

QString ApplicationVarnoHost::signInCode() const
{
    return m_auth->signInCode();
}

QString ApplicationVarnoHost::accountName() const
{
    return m_auth->accountName();
}

QString ApplicationVarnoHost::playerNickname() const
{
    return m_auth->playerNickname();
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

void ApplicationVarnoHost::triggerUpdateCheck()
{
    APPLICATION->triggerUpdateCheck();
}

void ApplicationVarnoHost::showLogWindow()
{
    APPLICATION->showLogWindow();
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

Task *ApplicationVarnoHost::createBasePackInstall()
{
    // The server's pack as the FTB platform lists it; the install task reads the rest from
    // the version's own manifest.
    FTB::Modpack pack;
    pack.id = 23;
    pack.name = QStringLiteral("Torvella Varno");
    FTB::VersionEntry version;
    version.id = 99;
    version.name = QStringLiteral("3.1.0");
    pack.versions = {version};
    auto *install = new FTB::PackInstallTask(std::move(pack), version.name, windowAbove(this), FTB::PackInstallTask::Unattended);
    install->setName(QStringLiteral("Torvella Varno"));
    install->setIconKey(QStringLiteral("default"));
    return APPLICATION->instances()->wrapInstanceTask(install);
}

bool ApplicationVarnoHost::launch(BaseInstance *pack, const QString &serverAddress, const QString &nickname, const QString &accessToken,
                                  const QString &agentJarPath)
{
    auto target = std::make_shared<MinecraftTarget>(MinecraftTarget::parse(serverAddress, false));
    return APPLICATION->launches()->launch(pack, LaunchMode::Normal, target, MinecraftAccount::createVarno(nickname, accessToken, agentJarPath),
                                           QString(), true);
}
