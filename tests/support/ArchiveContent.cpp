/*
 * Collects an archive's entries into a map by file name; of entries sharing a name, the last
 * stays.
 */
#include "ArchiveContent.h"

#include "core/archive/ArchiveReader.h"

QMap<QString, QByteArray> archiveContent(const QString &path)
{
    QMap<QString, QByteArray> content;
    KVLZip::ArchiveReader reader(path);
    reader.parse([&](KVLZip::ArchiveReader::File *f) {
        content.insert(f->filename(), f->readAll());
        return true;
    });
    return content;
}
