/*
 * Reads files, archive entries and images under size limits, and resolves names from metadata to
 * paths inside a folder. The readers answer bad input with std::nullopt or a null image and the
 * path lookup with an empty string, so callers must test what they get back. The functions keep no
 * state between calls.
 */
#include "ResourceFiles.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// 4096 x 4096 pixels: far above any pack or mod icon, and a bounded 64 MiB once decoded.
constexpr qint64 maxImagePixels = qint64(4096) * 4096;

}  // namespace

namespace ResourceFiles {

std::optional<QByteArray> readFile(const QString &path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    if (info.size() > maxSize) {
        qWarning() << "File" << path << "is larger than" << maxSize << "bytes";
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size may change between the check and the read; never take more than allowed.
    QByteArray data = file.read(maxSize + 1);
    // One byte beyond the limit is enough to tell: with a limit of 8, a file grown to 20 yields 9
    // bytes and is refused, not cut short.
    if (data.size() > maxSize) {
        qWarning() << "File" << path << "is larger than" << maxSize << "bytes";
        return std::nullopt;
    }
    return data;
}

KVLZip::ArchiveReader openArchive(const QString &path)
{
    return KVLZip::ArchiveReader(path, KVLZip::ArchiveReader::Formats::ZipOnly, maxInflatedPerWalk);
}

std::optional<QByteArray> readEntry(KVLZip::ArchiveReader::File *file, qint64 maxSize)
{
    return file->readAtMost(maxSize);
}

QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The announced size is checked before decoding allocates the pixels; the product is 64-bit
    // because 65536 x 65536 overflows an int.
    if (size.isValid() && qint64(size.width()) * size.height() > maxImagePixels) {
        qWarning() << "Image of" << size.width() << "x" << size.height() << "pixels is too large";
        return {};
    }
    QImage image = reader.read();
    // Some formats give no size up front, so the decoded image is measured too.
    if (!image.isNull() && qint64(image.width()) * image.height() > maxImagePixels)
        return {};
    return image;
}

QString pathInside(const QString &folder, const QString &relative)
{
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative.contains(u'\\'))
        return {};
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    const QString target = QFileInfo(QDir(root).filePath(relative)).canonicalFilePath();
    // Both paths are canonical, so ".." and links are already resolved. The added slash keeps
    // "/packs/ab/x" from passing as inside "/packs/a".
    if (target.isEmpty() || !target.startsWith(root + u'/'))
        return {};
    return target;
}

}  // namespace ResourceFiles
