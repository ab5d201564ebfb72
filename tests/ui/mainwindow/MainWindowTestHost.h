/*
 * Stands between the main window and the program: getters hand out what the test placed in the
 * public members, while requests to open settings, show logs or launch are merely recorded in
 * lists and a counter. The settings, instance and icon pointers start out null, so they have to be
 * filled before a window is built on the host. The account list and the network manager live
 * inside the host, so it must outlive the window that uses them.
 */
#pragma once

#include <QIcon>
#include <QNetworkAccessManager>

#include "support/LoopbackOnlyNetwork.h"
#include "accounts/AccountList.h"
#include "core/SettingsObject.h"
#include "ui/mainwindow/MainWindowHost.h"

// The application as the main window sees it, over the test's folders.
class TestHost final : public MainWindowHost {
public:
    std::shared_ptr<SettingsObject> globalSettings;
    InstanceList *instanceList = nullptr;
    IconList *iconList = nullptr;
    AccountList accountList;
    LoopbackOnlyNetwork networkManager;
    int logWindowsShown = 0;
    QStringList settingsPages;

    std::shared_ptr<SettingsObject> settings() const override { return globalSettings; }
    InstanceList *instances() const override { return instanceList; }
    IconList *icons() const override { return iconList; }
    // The interface wants a mutable pointer from a const getter. Inside a const method the member
    // counts as const, and the cast undoes just that; the object itself was not declared const.
    AccountList *accounts() const override { return const_cast<AccountList *>(&accountList); }
    QString feedUrl;
    QNetworkAccessManager *network() const override { return const_cast<LoopbackOnlyNetwork *>(&networkManager); }
    QString newsFeedUrl() const override { return feedUrl; }
    ThemeManager *themeManager() const override { return nullptr; }
    QIcon logo() const override { return QIcon::fromTheme(QStringLiteral("launcher")); }
    QString catPath() const override { return QStringLiteral(":/backgrounds/kitteh"); }
    QString displayName() const override { return QStringLiteral("TorvellaHold"); }
    bool updaterEnabled() const override { return false; }
    bool updatesAreAllowed() const override { return false; }
    void triggerUpdateCheck() override {}
    void showLogWindow() override { ++logWindowsShown; }
    void closeCurrentWindow() override {}
    void showGlobalSettings(QWidget *, const QString &pageId) override { settingsPages << pageId; }
    QList<BaseInstance *> launched;
    bool launch(BaseInstance *instance) override
    {
        launched << instance;
        return true;
    }
    bool kill(BaseInstance *) override { return true; }
    void showInstanceWindow(BaseInstance *) override {}
    HttpMetaCache *cache = nullptr;
    HttpMetaCache *metacache() const override { return cache; }
    QString javaPath() const override { return QStringLiteral("java"); }
    QList<QVariantMap> signInReplies;
    void deliverSignInReply(const QVariantMap &reply) override { signInReplies << reply; }
};

