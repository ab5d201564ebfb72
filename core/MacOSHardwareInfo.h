#pragma once

#include <QByteArray>
#include <QString>

#include "core/MemoryPressure.h"

// How hard the system is pressed for memory, asked before a launch, under the name the launch
// steps know it by. On this system the levels come from MemoryPressure.
namespace MacOSHardwareInfo {

enum MemoryPressureLevel : quint8 {
    Normal = MemoryPressure::Normal,
    Warning = MemoryPressure::Warning,
    Critical = MemoryPressure::Critical
};

quint8 memoryPressureLevel();
QString memoryPressureLevelName();
QString memoryPressureLevelName(quint8 level);

// The level for the contents of /proc/pressure/memory; Normal when it cannot be read.
inline quint8 levelFromPressure(const QByteArray &procPressureMemory, bool *ok = nullptr)
{
    return MemoryPressure::levelFromPressure(procPressureMemory, ok);
}

}  // namespace MacOSHardwareInfo
