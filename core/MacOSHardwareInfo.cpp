/*
 * Passes on the current memory pressure reading and maps a level to a colour name, which is empty
 * for a number that is no known level.
 */
#include "MacOSHardwareInfo.h"

namespace MacOSHardwareInfo {

quint8 memoryPressureLevel()
{
    return MemoryPressure::currentLevel();
}

QString memoryPressureLevelName(quint8 level)
{
    switch (level) {
    case Critical: return QStringLiteral("Red");
    case Warning: return QStringLiteral("Yellow");
    case Normal: return QStringLiteral("Green");
    default: return {};
    }
}

QString memoryPressureLevelName()
{
    return memoryPressureLevelName(memoryPressureLevel());
}

}  // namespace MacOSHardwareInfo
