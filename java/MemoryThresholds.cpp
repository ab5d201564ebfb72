/*
 * Picks the one notice that fits a heap size, and supplies the machine's memory from a replaceable
 * function or, without one, from HardwareInfo.
 */
#include "MemoryThresholds.h"

#include "core/HardwareInfo.h"

namespace MemoryThresholds {

namespace {

std::function<quint64()> &ramSource()
{
    static std::function<quint64()> source;
    return source;
}

}  // namespace

Notice notice(quint64 maxMiB, quint64 minMiB, quint64 totalMiB, bool maxFor32Bit)
{
    // A total of 0 always ends here, since no unsigned maximum is below it.
    if (maxMiB >= totalMiB)
        return Notice::ExceedsSystem;
    // Of 16384 MiB, 14745 still passes and 14746 does not.
    if (double(maxMiB) > 0.9 * double(totalMiB))
        return Notice::CloseToSystem;
    if (maxMiB < minMiB)
        return Notice::BelowMinimum;
    if (maxFor32Bit && maxMiB > max32BitMiB)
        return Notice::Exceeds32Bit;
    return Notice::None;
}

quint64 totalRamMiB()
{
    return ramSource() ? ramSource()() : HardwareInfo::totalRamMiB();
}

void setTotalRamSource(std::function<quint64()> source)
{
    ramSource() = std::move(source);
}

}  // namespace MemoryThresholds
