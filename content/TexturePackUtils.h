#pragma once

#include <QByteArray>
#include <QFileInfo>

class TexturePack;

// Reads the texture packs of old game versions: pack.txt and pack.png in a folder or zip.
namespace TexturePackUtils {

enum class ProcessingLevel { FULL, BASIC };

bool process(TexturePack &pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processZIP(TexturePack &pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processFolder(TexturePack &pack, ProcessingLevel level = ProcessingLevel::FULL);

bool processPackTXT(TexturePack &pack, QByteArray &&rawData);
bool processPackPNG(const TexturePack &pack, QByteArray &&rawData);
// Reads the pack's pack.png again from its folder or archive (after the cache dropped it).
bool processPackPNG(const TexturePack &pack);

bool validate(QFileInfo file);

}  // namespace TexturePackUtils
