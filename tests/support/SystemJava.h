#pragma once

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

// The Debian JDK that the build installs, else the first java on PATH; empty when there is none.
inline QString systemJava()
{
    const QString javaHome = QStringLiteral("/usr/lib/jvm/default-java/bin/java");
    return QFileInfo(javaHome).isExecutable() ? javaHome : QStandardPaths::findExecutable(QStringLiteral("java"));
}
