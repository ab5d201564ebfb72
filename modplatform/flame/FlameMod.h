#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "modindex/ModIndex.h"

// CurseForge project and file objects into the platform records. Required keys are read with
// the Json require helpers and throw Json::JsonException, which leaves the reader at once; every
// other key reads as empty when missing or of the wrong type.
namespace FlameMod {

// Fills the project fields and then the links. The fields read before a throw stay filled.
void loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj);
// The issue tracker, source and wiki links of "links", without one trailing "/".
void loadURLs(ModPlatform::IndexedPack &pack, const QJsonObject &obj);
// Fetches the description, waiting in a nested event loop; empty on any failure.
void loadBody(ModPlatform::IndexedPack &pack);
// Reads every file, newest first, into the project's versions. On a throw the project's
// versions stay as they were.
void loadIndexedPackVersions(ModPlatform::IndexedPack &pack, const QJsonArray &files);
// With `loadChangelog` it also fetches the file's changelog, waiting as loadBody does.
ModPlatform::IndexedVersion loadIndexedPackVersion(const QJsonObject &obj, bool loadChangelog = false);

}  // namespace FlameMod
