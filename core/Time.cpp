/*
 * Breaks a length of time in seconds into units and joins them as translated text. Whole seconds
 * go through integer division, while fractional ones are reduced unit by unit, each step working
 * on what the last left over.
 */
#include "Time.h"

#include <QObject>
#include <QTextStream>

namespace Time {

QString prettifyDuration(qint64 duration, bool noDays)
{
    // With noDays, 90000 gives "25h 0min" instead of "1d 1h 0min".
    const qint64 days = noDays ? 0 : duration / 86400;
    const qint64 hours = noDays ? duration / 3600 : (duration / 3600) % 24;
    // Minutes past the last full hour: 3725 gives 62 - 60 = 2.
    const qint64 minutes = duration / 60 - (duration / 3600) * 60;
    const qint64 seconds = duration % 60;
    if (days != 0)
        return QObject::tr("%1d %2h %3min").arg(days).arg(hours).arg(minutes);
    if (hours != 0)
        return QObject::tr("%1h %2min").arg(hours).arg(minutes);
    return QObject::tr("%1min %2s").arg(minutes).arg(seconds);
}

QString humanReadableDuration(double duration, int precision)
{
    QString result;
    QTextStream os(&result);
    // The sign is written once, so the units below are all split from a non-negative value.
    if (duration < 0) {
        os << "-";
        duration = -duration;
    }

    // The field width, once 2, pads every later item (blanks included) until the milliseconds:
    // that is what lines the units up in the status texts.
    const auto days = static_cast<qint64>(duration / 86400.0);
    duration -= double(days) * 86400.0;
    const auto hours = static_cast<qint64>(duration / 3600.0);
    if (days != 0) {
        os << days << QObject::tr("days");
        if (hours != 0)
            os << " ";
    }
    if (hours != 0) {
        os.setFieldWidth(2);
        os << hours << QObject::tr("h");
    }
    duration -= double(hours) * 3600.0;
    const auto minutes = static_cast<qint64>(duration / 60.0);
    if (minutes != 0) {
        if (days != 0 || hours != 0)
            os << " ";
        os.setFieldWidth(2);
        os << minutes << QObject::tr("m");
    }
    duration -= double(minutes) * 60.0;
    const auto seconds = static_cast<qint64>(duration);
    const auto milliseconds = static_cast<qint64>((duration - double(seconds)) * 1000.0);
    // Seconds appear even when 0 once a larger unit was written. Below one second this block is
    // skipped, so milliseconds are written whatever the precision: 0.25 gives "250ms", 0 gives
    // "0ms".
    if (days != 0 || hours != 0 || minutes != 0 || seconds != 0) {
        if (days != 0 || hours != 0 || minutes != 0)
            os << " ";
        os.setFieldWidth(2);
        os << seconds << QObject::tr("s");
        if (precision < 1 || milliseconds == 0) {
            os.flush();
            return result;
        }
        os << " ";
    }
    // Drops the padding left from the larger units.
    os.setFieldWidth(0);
    os.setRealNumberPrecision(precision);
    os << milliseconds << QObject::tr("ms");
    os.flush();
    return result;
}

}  // namespace Time
