/*
 * Answers the main window's requests by passing each one to the running application object, or to
 * the build configuration for the news feed address and the display name. The host keeps no state
 * of its own, so every answer reflects the application at the moment of the call. Traffic the
 * other way runs through signals: the constructor ties three of the application's signals to the
 * host's own, and a sign-in reply is raised as a signal on the application.
 */
#include "ApplicationMainWindowHost.h"

#include "app/Application.h"
#include "core/Config.h"
#include "ui/themes/ThemeManager.h"

ApplicationMainWindowHost::ApplicationMainWindowHost(QObject *parent) : MainWindowHost(parent)
{
    // Signal-to-signal connections: the host re-emits without a slot between. Qt drops them when
    // either object is destroyed, so the destructor has nothing to undo.
    connect(APPLICATION, &Application::currentCatChanged, this, &MainWindowHost::currentCatChanged);
    connect(APPLICATION, &Application::globalSettingsApplied, this, &MainWindowHost::globalSettingsApplied);
    connect(APPLICATION, &Application::updateAllowedChanged, this, &MainWindowHost::updateAllowedChanged);
}

ApplicationMainWindowHost::~ApplicationMainWindowHost() = default;

std::shared_ptr<SettingsObject> ApplicationMainWindowHost::settings() const
{
    return APPLICATION->settings();
}

InstanceList *ApplicationMainWindowHost::instances() const
{
    return APPLICATION->instances();
}

IconList *ApplicationMainWindowHost::icons() const
{
    return APPLICATION->icons();
}

AccountList *ApplicationMainWindowHost::accounts() const
{
    return APPLICATION->accounts();
}

QNetworkAccessManager *ApplicationMainWindowHost::network() const
{
    return APPLICATION->network();
}

QString ApplicationMainWindowHost::newsFeedUrl() const
{
    return BuildConfig.newsFeedUrl;
}

ThemeManager *ApplicationMainWindowHost::themeManager() const
{
    return APPLICATION->themeManager();
}

QIcon ApplicationMainWindowHost::logo() const
{
    return APPLICATION->logo();
}

QString ApplicationMainWindowHost::catPath() const
{
    ThemeManager *themes = APPLICATION->themeManager();
    // With no theme manager the path is an empty string, so callers must accept one.
    return themes ? themes->getCatPack() : QString();
}

QString ApplicationMainWindowHost::displayName() const
{
    return BuildConfig.productDisplayName;
}

bool ApplicationMainWindowHost::updaterEnabled() const
{
    return APPLICATION->updaterEnabled();
}

bool ApplicationMainWindowHost::updatesAreAllowed() const
{
    return APPLICATION->updatesAreAllowed();
}

void ApplicationMainWindowHost::triggerUpdateCheck()
{
    APPLICATION->triggerUpdateCheck();
}

void ApplicationMainWindowHost::showLogWindow()
{
    APPLICATION->showLogWindow();
}

void ApplicationMainWindowHost::closeCurrentWindow()
{
    APPLICATION->closeCurrentWindow();
}

void ApplicationMainWindowHost::showGlobalSettings(QWidget *parent, const QString &pageId)
{
    APPLICATION->ShowGlobalSettings(parent, pageId);
}

bool ApplicationMainWindowHost::launch(BaseInstance *instance)
{
    // The application's defaults fill in the rest: normal mode, no server to join, no chosen
    // account, an empty offline name and not managed.
    return APPLICATION->launch(instance);
}

bool ApplicationMainWindowHost::kill(BaseInstance *instance)
{
    return APPLICATION->kill(instance);
}

void ApplicationMainWindowHost::showInstanceWindow(BaseInstance *instance)
{
    APPLICATION->showInstanceWindow(instance);
}

HttpMetaCache *ApplicationMainWindowHost::metacache() const
{
    return APPLICATION->metacache();
}

QString ApplicationMainWindowHost::javaPath() const
{
    return APPLICATION->javaPath();
}

void ApplicationMainWindowHost::deliverSignInReply(const QVariantMap &reply)
{
    // The signal belongs to the application, so whatever is connected there receives the reply;
    // the host emits no signal itself.
    emit APPLICATION->oauthReplyRecieved(reply);
}
