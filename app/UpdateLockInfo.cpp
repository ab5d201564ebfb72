/*
 * Parses the updater's marker line by line into a struct, passing over unknown keys.
 */
#include "UpdateLockInfo.h"

#include "core/FileSystem.h"

UpdateLockInfo read_lock_File(const QString &path)
{
    UpdateLockInfo info;
    const QString contents = QString::fromUtf8(FS::read(path));
    for (const QString &line : contents.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Blank lines and others without an equals sign are skipped.
        if (equals < 0)
            continue;
        const QString key = line.left(equals).toLower();
        // The split is at the first equals sign, so "target=/a=b" gives the value "/a=b".
        const QString value = line.mid(equals + 1);
        // Text that is not an ISO date leaves an invalid time, which callers must check for.
        if (key == QLatin1String("timestamp"))
            info.timestamp = QDateTime::fromString(value, Qt::ISODate);
        else if (key == QLatin1String("from"))
            info.from = value;
        else if (key == QLatin1String("to"))
            info.to = value;
        else if (key == QLatin1String("target"))
            info.target = value;
        else if (key == QLatin1String("data_path"))
            info.data_path = value;
    }
    return info;
}
