#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "accounts/AuthSession.h"
#include "launch/MinecraftTarget.h"

class LaunchTask;
class SettingsObject;

// An instance: a folder with its own settings that can be launched.
class BaseInstance : public QObject {
    Q_OBJECT

public:
    BaseInstance(std::shared_ptr<SettingsObject> globalSettings, std::shared_ptr<SettingsObject> settings, const QString &rootDir);
    ~BaseInstance() override;

    // The name of the instance's folder inside the instances folder.
    QString id() const;
    QString instanceRoot() const { return m_rootDir; }
    std::shared_ptr<SettingsObject> settings() const { return m_settings; }

    bool isRunning() const { return m_isRunning; }
    void setRunning(bool running);
    bool hasCrashed() const { return m_crashed; }
    void setCrashed(bool crashed) { m_crashed = crashed; }
    // False while broken or running.
    virtual bool canLaunch() const;
    virtual bool canEdit() const = 0;
    // False when the instance's settings could not be read again.
    virtual bool reloadSettings();

    // Builds the launch of this instance for the session; null when none can be made. The
    // instance keeps the task, replacing the previous one.
    virtual LaunchTask *createLaunchTask(AuthSession::Ptr session, MinecraftTarget::Ptr targetToJoin) = 0;
    LaunchTask *getLaunchTask() const { return m_launchTask.get(); }

signals:
    void launchTaskChanged(LaunchTask *task);
    void runningStatusChanged(bool running);

protected:
    void setLaunchTask(LaunchTask *task);

    std::shared_ptr<SettingsObject> m_globalSettings;
    std::shared_ptr<SettingsObject> m_settings;
    QString m_rootDir;
    bool m_isRunning = false;
    bool m_crashed = false;
    bool m_broken = false;
    std::unique_ptr<LaunchTask> m_launchTask;
};
