/*
 * Derives the platform key for managed Java runtimes from the processor name, and the default Java
 * heap from the physical memory.
 */
#include "SysInfo.h"

#include <QSysInfo>

#include "HardwareInfo.h"

namespace SysInfo {

QString currentSystem()
{
    return QStringLiteral("linux");
}

QString useQTForArch()
{
    return QSysInfo::currentCpuArchitecture();
}

QString javaArchitectureFor(const QString &architecture)
{
    const QString prefix = currentSystem() + QLatin1Char('-');
    if (architecture == QLatin1String("arm64"))
        return prefix + QStringLiteral("arm64");
    // The order of the tests matters: "arm64" also contains "64" and must be caught before, and
    // "x86_64" contains "86" and must be caught here. "i386" falls through to x86.
    if (architecture.contains(QLatin1String("64")))
        return prefix + QStringLiteral("x64");
    if (architecture.contains(QLatin1String("86")))
        return prefix + QStringLiteral("x86");
    return prefix + architecture;
}

QString getSupportedJavaArchitecture()
{
    return javaArchitectureFor(useQTForArch());
}

int maxJvmMemFor(quint64 totalMiB)
{
    // Two thirds of the memory, capped at 4096: 3000 gives 2000, 6143 gives 4095, and from 6144 on
    // the cap applies without a jump.
    if (totalMiB > 6143)
        return 4096;
    return static_cast<int>(static_cast<double>(totalMiB) / 1.5);
}

int defaultMaxJvmMem()
{
    return maxJvmMemFor(HardwareInfo::totalRamMiB());
}

}  // namespace SysInfo

bool rosettaDetect()
{
    return false;
}
