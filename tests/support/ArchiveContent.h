#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Every entry of an archive with its bytes, read through the program's own archive reader.
QMap<QString, QByteArray> archiveContent(const QString &path);
