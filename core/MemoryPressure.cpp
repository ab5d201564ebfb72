#include "MemoryPressure.h"

#include <QDebug>
#include <QFile>

quint8 MemoryPressure::levelFromPressure(const QByteArray &procPressureMemory, bool *ok)
{
    // "full" is the share of time in which every task waited for memory; it is the stall
    // that a game start would make worse. The first ten-second average is the current state.
    for (const QByteArray &line : procPressureMemory.split('\n')) {
        if (!line.startsWith("full "))
            continue;
        for (const QByteArray &item : line.split(' ')) {
            if (!item.startsWith("avg10="))
                continue;
            bool parsed = false;
            const double percent = item.mid(6).toDouble(&parsed);
            if (!parsed)
                break;
            if (ok)
                *ok = true;
            if (percent >= 25.0)
                return Critical;
            if (percent >= 5.0)
                return Warning;
            return Normal;
        }
    }
    if (ok)
        *ok = false;
    return Normal;
}

quint8 MemoryPressure::currentLevel()
{
    QFile file(QStringLiteral("/proc/pressure/memory"));
    bool ok = false;
    quint8 level = Normal;
    if (file.open(QIODevice::ReadOnly))
        level = levelFromPressure(file.readAll(), &ok);
    if (!ok)
        qWarning() << "Could not get memory pressure level: /proc/pressure/memory";
    return level;
}
