/*
 * Builds the base instance from the settings it is given, marks it broken at once, and answers
 * both description calls with fixed text, whatever session or target is passed in.
 */
#include "NullInstance.h"

#include "core/Task.h"

NullInstance::NullInstance(SettingsObjectPtr globalSettings, std::unique_ptr<SettingsObject> settings,
                           const QString &rootDir)
    : BaseInstance(std::move(globalSettings), std::move(settings), rootDir)
{
    setBroken(true);
}

NullInstance::~NullInstance() = default;

QString NullInstance::getStatusbarDescription()
{
    return tr("Unknown instance type");
}

QStringList NullInstance::verboseDescription(std::shared_ptr<AuthSession>, std::shared_ptr<MinecraftTarget>)
{
    return {QStringLiteral("Null instance - placeholder.")};
}
