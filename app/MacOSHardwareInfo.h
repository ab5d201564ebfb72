#pragma once

#include <QByteArray>
#include <QString>

// How hard the system is pressed for memory, asked before a launch. The levels are those the
// launch step understands; on Linux they come from the kernel's pressure stall information.
namespace MacOSHardwareInfo {

enum MemoryPressureLevel : quint8 { Normal = 1, Warning = 2, Critical = 4 };

quint8 memoryPressureLevel();
QString memoryPressureLevelName();
QString memoryPressureLevelName(quint8 level);

// The level for the contents of /proc/pressure/memory; Normal when it cannot be read.
quint8 levelFromPressure(const QByteArray &procPressureMemory, bool *ok = nullptr);

}  // namespace MacOSHardwareInfo
