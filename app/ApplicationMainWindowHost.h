/*
 * Implements the main window's host interface on top of the application object, so that the window
 * can work against the interface alone. The application must exist before a host is constructed
 * and must outlive every call made through it, because the calls go straight to the global
 * instance.
 */
#pragma once

#include "ui/mainwindow/MainWindowHost.h"

// The main window's host in the program: the application object, its lists and windows.
class ApplicationMainWindowHost final : public MainWindowHost {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ApplicationMainWindowHost)

public:
    explicit ApplicationMainWindowHost(QObject *parent = nullptr);
    ~ApplicationMainWindowHost() override;

    std::shared_ptr<SettingsObject> settings() const override;
    // Borrowed: the application holds the list in a shared pointer, so callers must not delete it.
    InstanceList *instances() const override;
    IconList *icons() const override;
    AccountList *accounts() const override;
    QNetworkAccessManager *network() const override;
    QString newsFeedUrl() const override;
    ThemeManager *themeManager() const override;
    QIcon logo() const override;
    QString catPath() const override;
    QString displayName() const override;
    bool updaterEnabled() const override;
    bool updatesAreAllowed() const override;
    void triggerUpdateCheck() override;
    void showLogWindow() override;
    void closeCurrentWindow() override;
    void showGlobalSettings(QWidget *parent, const QString &pageId) override;
    bool launch(BaseInstance *instance) override;
    bool kill(BaseInstance *instance) override;
    // Gives no result, though the application's own method returns the window.
    void showInstanceWindow(BaseInstance *instance) override;
    HttpMetaCache *metacache() const override;
    QString javaPath() const override;
    void deliverSignInReply(const QVariantMap &reply) override;
};
