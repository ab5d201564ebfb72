/*
 * Looks for a VisualVM program on the search path to serve as the default setting, and checks
 * whatever path the settings hold later. registerSettings has to run first, because createTool and
 * the one-argument check use the object it stores.
 */
#include "JVisualVMFactory.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "JVisualVM.h"
#include "ToolSettingKeys.h"

void JVisualVMFactory::registerSettings(SettingsObjectPtr settings)
{
    QString defaultValue = QStandardPaths::findExecutable(QStringLiteral("jvisualvm"));
    // findExecutable gives a null string when nothing matches, so the second name is tried only
    // then. If both miss, the default is empty.
    if (defaultValue.isNull())
        defaultValue = QStandardPaths::findExecutable(QStringLiteral("visualvm"));
    settings->registerSetting(ToolSettingKeys::JVisualVMPath, defaultValue);
    globalSettings = std::move(settings);
}

BaseExternalTool *JVisualVMFactory::createTool(BaseInstance *instance, QObject *parent)
{
    return new JVisualVM(globalSettings, instance, parent);
}

bool JVisualVMFactory::check(QString *error)
{
    return check(globalSettings->get(ToolSettingKeys::JVisualVMPath), error);
}

bool JVisualVMFactory::check(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QObject::tr("Empty path");
        return false;
    }
    const QFileInfo info(path);
    if (!info.isExecutable() || !info.isFile() || !info.fileName().contains(QLatin1String("visualvm"))) {
        *error = QObject::tr("Invalid path to VisualVM");
        return false;
    }
    return true;
}
