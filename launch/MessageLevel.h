#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The level of one log line, in the launcher's own log and in a game's launch log.
struct MessageLevel {
    enum Enum : qint32 {
        Unknown = 0,
        StdOut = 1,
        StdErr = 2,
        Launcher = 3,
        Trace = 4,
        Debug = 5,
        Info = 6,
        Message = 7,
        Warning = 8,
        Error = 9,
        Fatal = 10,
    };

    MessageLevel(Enum value = Unknown) : m_value(value) {}
    operator Enum() const { return m_value; }

    static MessageLevel fromName(const QString &name);
    static MessageLevel fromQtMsgType(QtMsgType type);
    // Strips a "!![LEVEL]!" prefix from a line of game output and gives its level; a line
    // without the prefix is left alone and gives Unknown.
    static MessageLevel takeFromLine(QString &line);
    // Strips the time and "LEVEL: " from a line of the launcher's own log file.
    static MessageLevel takeFromLauncherLine(QString &line);

private:
    Enum m_value;
};

Q_DECLARE_METATYPE(MessageLevel)
