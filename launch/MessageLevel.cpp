/*
 * Maps level names and Qt message types to a MessageLevel, and takes level prefixes off log lines.
 * Whatever is not recognised becomes Unknown.
 */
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

// For "!![INFO]!text" the end is found at 7, the name is the 4 characters from 3, and the line
// becomes "text". An unrecognised name gives Unknown too, but its prefix is still removed.
MessageLevel MessageLevel::takeFromLine(QString &line)
{
    const qsizetype end = line.indexOf(QLatin1String("]!"));
    if (!line.startsWith(QLatin1String("!![")) || end == -1)
        return Unknown;
    const MessageLevel level = fromName(line.mid(3, end - 3));
    line = line.mid(end + 2);
    return level;
}

// For " 1.250 INFO: ready" the skipping stops at 7 and the colon is at 11, so "INFO" is read and
// the line becomes "ready". A colon also stops the skipping, so the name's length is never
// negative. Without a colon the line stays as it is.
MessageLevel MessageLevel::takeFromLauncherLine(QString &line)
{
    qsizetype start = 0;
    while (start < line.size()) {
        const QChar c = line.at(start);
        if (!(c.isDigit() && c.unicode() < 128) && !c.isSpace() && c != QLatin1Char('.'))
            break;
        ++start;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (start >= line.size() || colon == -1)
        return Unknown;
    const MessageLevel level = fromName(line.mid(start, colon - start));
    line = line.mid(colon + 2);
    return level;
}
