/*
 * Keeps the MCEdit folder in a shared settings object and tests whether a given folder looks like
 * an install. The constructor registers the key that path and setPath rely on.
 */
#include "MCEditTool.h"

#include <QDir>
#include <QObject>

#include "ToolSettingKeys.h"

MCEditTool::MCEditTool(SettingsObjectPtr settings) : m_settings(std::move(settings))
{
    m_settings->registerSetting(ToolSettingKeys::MCEditPath);
}

void MCEditTool::setPath(const QString &path)
{
    m_settings->set(ToolSettingKeys::MCEditPath, path);
}

QString MCEditTool::path() const
{
    return m_settings->get(ToolSettingKeys::MCEditPath);
}

bool MCEditTool::check(const QString &toolPath, QString &error)
{
    if (toolPath.isEmpty()) {
        error = QObject::tr("Path is empty");
        return false;
    }
    const QDir dir(toolPath);
    if (!dir.exists()) {
        error = QObject::tr("Path does not exist");
        return false;
    }
    // A single known entry is enough, as the program's name differs between builds; Contents is
    // the inner folder of a macOS bundle.
    for (const char *entry : {"mcedit.sh", "mcedit.py", "mcedit.exe", "Contents", "mcedit2.exe"})
        if (dir.exists(QString::fromLatin1(entry)))
            return true;
    error = QObject::tr("Path does not seem to be a MCEdit path");
    return false;
}

QString MCEditTool::getProgramPath()
{
    return path();
}
