#include "MessageLevel.h"

MessageLevel MessageLevel::fromName(const QString &name)
{
    const QString upper = name.toUpper();
    if (upper == QLatin1String("LAUNCHER"))
        return Launcher;
    if (upper == QLatin1String("TRACE"))
        return Trace;
    if (upper == QLatin1String("DEBUG"))
        return Debug;
    if (upper == QLatin1String("INFO"))
        return Info;
    if (upper == QLatin1String("MESSAGE"))
        return Message;
    if (upper == QLatin1String("WARNING") || upper == QLatin1String("WARN"))
        return Warning;
    if (upper == QLatin1String("ERROR") || upper == QLatin1String("CRITICAL"))
        return Error;
    if (upper == QLatin1String("FATAL"))
        return Fatal;
    return Unknown;
}

MessageLevel MessageLevel::fromQtMsgType(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return Debug;
    case QtInfoMsg: return Info;
    case QtWarningMsg: return Warning;
    case QtCriticalMsg: return Error;
    case QtFatalMsg: return Fatal;
    }
    return Unknown;
}
