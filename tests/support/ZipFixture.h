#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>

#include <utility>

#include "core/archive/ArchiveWriter.h"

// Archives and images built in the test, so every hostile case is visible where it is used.
namespace ZipFixture {

using Entries = QList<std::pair<QString, QByteArray>>;

// A zip holding the entries in the order given; false when it cannot be written.
inline bool write(const QString &path, const Entries &entries)
{
    QDir().mkpath(QFileInfo(path).path());
    KVLZip::ArchiveWriter zip(path);
    if (!zip.open())
        return false;
    for (const auto &[name, data] : entries) {
        if (!zip.addFile(name, data))
            return false;
    }
    return zip.close();
}

// The first `keep` bytes of a zip of the entries: a download cut short.
inline bool writeTruncated(const QString &path, const Entries &entries, qint64 keep)
{
    if (!write(path, entries))
        return false;
    QFile file(path);
    return file.resize(keep);
}

inline QByteArray png(int width = 16, int height = 16, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace ZipFixture
