/*
 * Registers JProfiler's path and port settings, creates the tool, and judges whether a folder
 * holds an install. createTool and the one-argument check read the settings object that
 * registerSettings stores, so registration has to come first.
 */
#include "JProfilerFactory.h"

#include <QDir>

#include "JProfiler.h"
#include "ToolSettingKeys.h"

void JProfilerFactory::registerSettings(SettingsObjectPtr settings)
{
    settings->registerSettings(ToolSettingKeys::JProfilerPath, ToolSettingKeys::JProfilerPort);
    globalSettings = std::move(settings);
}

BaseExternalTool *JProfilerFactory::createTool(BaseInstance *instance, QObject *parent)
{
    return new JProfiler(globalSettings, instance, parent);
}

bool JProfilerFactory::check(QString *error)
{
    return check(globalSettings->get(ToolSettingKeys::JProfilerPath), error);
}

bool JProfilerFactory::check(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QObject::tr("Empty path");
        return false;
    }
    const QDir dir(path);
    if (!dir.exists()) {
        *error = QObject::tr("Path does not exist");
        return false;
    }
    // A bin folder with a program under either name is not enough: without agent.jar beside it the
    // install is refused.
    if (!dir.exists(QStringLiteral("bin")) ||
        !(dir.exists(QStringLiteral("bin/jprofiler")) || dir.exists(QStringLiteral("bin/jprofiler.exe"))) ||
        !dir.exists(QStringLiteral("bin/agent.jar"))) {
        *error = QObject::tr("Invalid JProfiler install");
        return false;
    }
    return true;
}
