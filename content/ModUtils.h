#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QPixmap>
#include <QString>

#include "ModDetails.h"

class Mod;

// Finds and reads the metadata of mods: jars and zips, folders, litemods and NilLoader
// archives. Every reader takes the whole file and returns what it could use; none throws.
namespace ModUtils {

enum class ProcessingLevel { FULL, BASIC };

ModDetails ReadMCModInfo(QByteArray contents);
ModDetails ReadMCModTOML(QByteArray contents);
ModDetails ReadFabricModInfo(QByteArray contents);
ModDetails ReadQuiltModInfo(QByteArray contents);
ModDetails ReadForgeInfo(QByteArray contents);
ModDetails ReadLiteModInfo(QByteArray contents);
ModDetails ReadNilModInfo(QByteArray contents, QString fileName);

bool process(Mod &mod, ProcessingLevel level = ProcessingLevel::FULL);
bool processZIP(Mod &mod, ProcessingLevel level = ProcessingLevel::FULL);
bool processFolder(Mod &mod, ProcessingLevel level = ProcessingLevel::FULL);
bool processLitemod(Mod &mod, ProcessingLevel level = ProcessingLevel::FULL);

// Whether the file reads as a mod with an id.
bool validate(QFileInfo file);

bool processIconPNG(const Mod &mod, QByteArray &&rawData, QPixmap *pixmap);
// Reads the icon file that the mod's metadata names, only from inside the mod itself.
bool loadIconFile(const Mod &mod, QPixmap *pixmap);

}  // namespace ModUtils
