#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QFile;

// gzip streams only (zlib window bits 31): zlib-wrapped or raw deflate data is refused.
namespace GZip {

bool unzip(const QByteArray &compressedBytes, QByteArray &uncompressedBytes);
bool zip(const QByteArray &uncompressedBytes, QByteArray &compressedBytes);

// Inflates an open gzip file block by block into `handleBlock`, which returns false to stop
// early. Returns an empty text on success, else the error.
QString readGzFileByBlocks(QFile *source, std::function<bool(const QByteArray &)> handleBlock);

}  // namespace GZip
