#pragma once

#include <QIcon>
#include <QObject>
#include <QVariantMap>

#include <memory>

class AccountList;
class BaseInstance;
class HttpMetaCache;
class IconList;
class InstanceList;
class QNetworkAccessManager;
class SettingsObject;
class ThemeManager;
class QWidget;

// What the main window needs of the application that owns it. The application implements it;
// tests give one of their own. Its signals are the application's, passed on.
class MainWindowHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MainWindowHost() override;

    virtual std::shared_ptr<SettingsObject> settings() const = 0;
    virtual InstanceList *instances() const = 0;
    virtual IconList *icons() const = 0;
    virtual AccountList *accounts() const = 0;
    virtual QNetworkAccessManager *network() const = 0;
    virtual QString newsFeedUrl() const = 0;
    // Null where the program has no themes to offer.
    virtual ThemeManager *themeManager() const = 0;
    virtual QIcon logo() const = 0;
    // The picture of the background cat the player chose; empty for none.
    virtual QString catPath() const = 0;
    // The application's display name, for the window title.
    virtual QString displayName() const = 0;
    virtual bool updaterEnabled() const = 0;
    virtual bool updatesAreAllowed() const = 0;
    virtual void triggerUpdateCheck() = 0;
    virtual void showLogWindow() = 0;
    virtual void closeCurrentWindow() = 0;
    virtual void showGlobalSettings(QWidget *parent, const QString &pageId) = 0;
    virtual bool launch(BaseInstance *instance) = 0;
    virtual bool kill(BaseInstance *instance) = 0;
    virtual void showInstanceWindow(BaseInstance *instance) = 0;
    // Null where the program keeps no cache.
    virtual HttpMetaCache *metacache() const = 0;
    virtual QString javaPath() const = 0;
    // A sign-in reply that came back through the launcher's own link scheme, for whatever
    // sign-in waits for it.
    virtual void deliverSignInReply(const QVariantMap &reply) = 0;

signals:
    void currentCatChanged(int index);
    void globalSettingsApplied();
    void updateAllowedChanged(bool allowed);
};
