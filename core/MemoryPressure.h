#pragma once

#include <QByteArray>
#include <QtGlobal>

// The system's memory pressure as Linux reports it: the kernel's pressure stall information in
// /proc/pressure/memory, turned into the three levels the launch understands.
class MemoryPressure {
public:
    enum Level : quint8 { Normal = 1, Warning = 2, Critical = 4 };

    // The level for the contents of /proc/pressure/memory; Normal when it cannot be read, with
    // `ok` set to false.
    static quint8 levelFromPressure(const QByteArray &procPressureMemory, bool *ok = nullptr);
    // The current level; Normal, with a warning in the log, when the file cannot be read.
    static quint8 currentLevel();
};
