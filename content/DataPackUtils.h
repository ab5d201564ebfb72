#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <utility>

class DataPack;

// Reads what a data or resource pack says about itself: pack.mcmeta and pack.png at the top
// of its folder or zip archive. Nothing here throws; a pack that cannot be read gives false.
namespace DataPackUtils {

enum class ProcessingLevel { FULL, BASIC };

bool process(DataPack *pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processZIP(DataPack *pack, ProcessingLevel level = ProcessingLevel::FULL);
bool processFolder(DataPack *pack, ProcessingLevel level = ProcessingLevel::FULL);

bool processMCMeta(DataPack *pack, QByteArray &&rawData);
bool processPackPNG(const DataPack *pack, QByteArray &&rawData);
// Reads the pack's pack.png again from its folder or archive (after the cache dropped it).
bool processPackPNG(const DataPack *pack);

std::pair<int, int> parseVersion(const QJsonValue &value);

// Game text components as escaped rich text; the flags are the styles inherited from the parent.
QString processComponent(const QJsonValue &value, bool strikethrough = false, bool underline = false);
QString processComponent(const QJsonArray &value, bool strikethrough = false, bool underline = false);
QString processComponent(const QJsonObject &obj, bool strikethrough = false, bool underline = false);
QString buildStyle(const QJsonObject &obj);

bool validate(QFileInfo file);
bool validateResourcePack(QFileInfo file);

}  // namespace DataPackUtils
