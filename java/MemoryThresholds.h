#pragma once

#include <QtGlobal>

#include <functional>

// What the Java editors say about a heap size against the machine's memory.
namespace MemoryThresholds {

enum class Notice {
    None,
    // The maximum is at least the machine's memory (or the memory could not be read).
    ExceedsSystem,
    // The maximum is above 90 % of the machine's memory.
    CloseToSystem,
    // The maximum is below the minimum.
    BelowMinimum,
    // A 32-bit Java cannot use more than 2048 MiB.
    Exceeds32Bit,
};

// The first notice that applies, in the order above; `maxFor32Bit` asks for the 32-bit limit.
Notice notice(quint64 maxMiB, quint64 minMiB, quint64 totalMiB, bool maxFor32Bit = false);

// The largest heap a 32-bit Java can use.
inline constexpr quint64 max32BitMiB = 2048;

// The machine's memory in MiB, 0 when it cannot be read: HardwareInfo's answer unless a test
// gave a figure of its own.
quint64 totalRamMiB();
// An empty function goes back to the machine's figure.
void setTotalRamSource(std::function<quint64()> source);

}  // namespace MemoryThresholds
