#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QList>
#include <QString>
#include <QTemporaryDir>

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

// The bytes of a zip of the entries, as a fake service serves them; empty when it cannot be
// written.
inline QByteArray bytes(const Entries &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.zip");
    if (!write(path, entries))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first `keep` bytes of a zip of the entries: a download cut short.
inline bool writeTruncated(const QString &path, const Entries &entries, qint64 keep)
{
    if (!write(path, entries))
        return false;
    QFile file(path);
    return file.resize(keep);
}

// One entry of a zip put together byte by byte, for damage no writer would produce: headers
// that declare another size or checksum than the data has.
struct RawEntry {
    QString name;
    QByteArray data;           // what the entry really holds, uncompressed
    bool deflate = false;
    // The uncompressed size both headers declare (for a stored entry the stored size too, so
    // the reader runs on into what follows); -1: the real one.
    qint64 declaredSize = -1;
    quint32 crcFlip = 0;       // bits flipped in the declared checksum
};

inline quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The raw deflate stream of the data: zlib's framing taken off what qCompress makes.
inline QByteArray deflated(const QByteArray &data)
{
    const QByteArray framed = qCompress(data, 9);
    return framed.mid(4 + 2, framed.size() - 4 - 2 - 4);
}

inline QByteArray handMadeZip(const QList<RawEntry> &entries)
{
    const auto le = [](QByteArray &out, quint64 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
    };
    QByteArray zip;
    QByteArray central;
    for (const RawEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray stored = entry.deflate ? deflated(entry.data) : entry.data;
        const quint64 size = entry.declaredSize < 0 ? quint64(entry.data.size()) : quint64(entry.declaredSize);
        const quint64 storedSize = entry.deflate ? quint64(stored.size()) : size;
        const quint32 crc = crc32(entry.data) ^ entry.crcFlip;
        const quint64 offset = quint64(zip.size());
        const int method = entry.deflate ? 8 : 0;
        // what the local header and the central directory record share
        const auto common = [&](QByteArray &out) {
            le(out, 20, 2);
            le(out, 0x0800, 2);  // names are UTF-8
            le(out, method, 2);
            le(out, 0, 2);
            le(out, 0x21, 2);
            le(out, crc, 4);
            le(out, storedSize, 4);
            le(out, size, 4);
            le(out, quint64(name.size()), 2);
            le(out, 0, 2);
        };
        le(zip, 0x04034b50, 4);
        common(zip);
        zip += name;
        zip += stored;
        le(central, 0x02014b50, 4);
        le(central, 0x031e, 2);  // made on a Unix system
        common(central);
        le(central, 0, 2);
        le(central, 0, 2);
        le(central, 0, 2);
        le(central, quint64(0100644) << 16, 4);
        le(central, offset, 4);
        central += name;
    }
    const quint64 centralOffset = quint64(zip.size());
    zip += central;
    le(zip, 0x06054b50, 4);
    le(zip, 0, 2);
    le(zip, 0, 2);
    le(zip, quint64(entries.size()), 2);
    le(zip, quint64(entries.size()), 2);
    le(zip, quint64(central.size()), 4);
    le(zip, centralOffset, 4);
    le(zip, 0, 2);
    return zip;
}

inline bool writeHandMade(const QString &path, const QList<RawEntry> &entries)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray bytes = handMadeZip(entries);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
