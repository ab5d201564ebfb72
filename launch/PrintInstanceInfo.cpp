/*
 * Gathers the system details into one list and logs it as a single batch, then logs the instance's
 * description and succeeds. The session and target are kept from construction only to be passed to
 * that description.
 */
#include "PrintInstanceInfo.h"

#include <QSysInfo>

#include "LaunchTask.h"
#include "core/HardwareInfo.h"
#include "core/MacOSHardwareInfo.h"
#include "instances/BaseInstance.h"

PrintInstanceInfo::PrintInstanceInfo(LaunchTask *parent, AuthSession::Ptr session, MinecraftTarget::Ptr target)
    : LaunchStep(parent), m_session(std::move(session)), m_target(std::move(target))
{}

void PrintInstanceInfo::executeTask()
{
    QStringList log;
    log << QString();
    log << QStringLiteral("OS: ") +
               QStringLiteral("%1 | %2 | %3").arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    log << QStringLiteral("CPU: ") + HardwareInfo::cpuInfo();
    log << QStringLiteral("Memory pressure level: ") + MacOSHardwareInfo::memoryPressureLevelName();
    // The prefix is added only where it is missing, so an entry that already starts with "GPU: "
    // does not get it twice.
    for (const QString &gpu : HardwareInfo::gpuInfo())
        log << (gpu.startsWith(QLatin1String("GPU: ")) ? gpu : QStringLiteral("GPU: ") + gpu);
    log << QString();
    emit logLines(log, MessageLevel::Launcher);
    emit logLines(m_parent->instance()->verboseDescription(m_session, m_target), MessageLevel::Launcher);
    emitSucceeded();
}
