#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "core/Exception.h"

// Shared by the fuzz targets.
namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Readers that take a path get the input as a file of this name in a folder of the process.
inline QString writeFile(const QString &name, const QByteArray &contents)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    return path;
}

// Two readers of one JSON object, the first byte picking which. A reader that refuses the input
// with an exception did its job.
template <typename Odd, typename Even>
int readObject(const uint8_t *data, size_t size, Odd odd, Even even)
{
    if (size == 0)
        return 0;
    QJsonObject object = QJsonDocument::fromJson(bytes(data + 1, size - 1)).object();
    try {
        if (data[0] % 2)
            odd(object);
        else
            even(object);
    } catch (const Exception &) {
    }
    return 0;
}

}  // namespace Fuzz
