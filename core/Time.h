#pragma once

#include <QString>

// Duration texts for play times and remaining-time estimates.
namespace Time {

// Whole seconds as "1d 2h 3min", "2h 3min" or "3min 4s"; with noDays the hours pass 24.
QString prettifyDuration(qint64 duration, bool noDays = false);
// Seconds with fraction as days, hours, minutes, seconds and milliseconds, blank-aligned.
QString humanReadableDuration(double duration, int precision = 0);

}  // namespace Time
