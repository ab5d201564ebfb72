#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

#include "core/archive/ArchiveReader.h"

// Reading the files of mods and packs, which come from anywhere: sizes are bounded before
// anything is held in memory, and names found in metadata stay inside their resource.
namespace ResourceFiles {

// Metadata texts (mods.toml, pack.mcmeta, ...) and images are far below these in practice.
constexpr qint64 maxMetadataSize = 8 * 1024 * 1024;
constexpr qint64 maxImageSize = 16 * 1024 * 1024;
// What one look into a mod or pack may inflate, all the entries it reads together.
constexpr qint64 maxInflatedPerWalk = 64 * 1024 * 1024;

// A reader of the mod or pack archive at `path`: zip alone (jars, zips and litemods are zips),
// each walk bounded to maxInflatedPerWalk.
KVLZip::ArchiveReader openArchive(const QString &path);

// The bytes of a regular file of at most `maxSize` bytes; null when missing, unreadable or larger.
std::optional<QByteArray> readFile(const QString &path, qint64 maxSize = maxMetadataSize);

// The archive entry under the cursor, bounded the same way.
std::optional<QByteArray> readEntry(KVLZip::ArchiveReader::File *file, qint64 maxSize = maxMetadataSize);

// Decodes image bytes of any format the image loader knows; a null image when they do not
// decode or describe a picture too large to hold.
QImage decodeImage(const QByteArray &bytes);

// `relative` resolved inside `folder`, symbolic links followed; empty when it leads outside.
QString pathInside(const QString &folder, const QString &relative);

}  // namespace ResourceFiles
