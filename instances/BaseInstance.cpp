#include "BaseInstance.h"

#include <QFileInfo>

#include "core/SettingsObject.h"
#include "launch/LaunchTask.h"

BaseInstance::BaseInstance(std::shared_ptr<SettingsObject> globalSettings, std::shared_ptr<SettingsObject> settings, const QString &rootDir)
    : m_globalSettings(std::move(globalSettings)), m_settings(std::move(settings)), m_rootDir(rootDir)
{}

BaseInstance::~BaseInstance() = default;

QString BaseInstance::id() const
{
    return QFileInfo(m_rootDir).fileName();
}

void BaseInstance::setRunning(bool running)
{
    if (running == m_isRunning)
        return;
    m_isRunning = running;
    emit runningStatusChanged(running);
}

bool BaseInstance::canLaunch() const
{
    return !m_broken && !m_isRunning;
}

bool BaseInstance::reloadSettings()
{
    return m_settings && m_settings->reload();
}

void BaseInstance::setLaunchTask(LaunchTask *task)
{
    m_launchTask.reset(task);
    emit launchTaskChanged(task);
}
