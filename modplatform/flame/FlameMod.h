#pragma once

#include <QJsonObject>

#include "modplatform/ModIndex.h"

namespace FlameMod {

// Fills the record from a CurseForge project object. Throws Json::JsonException when the id,
// name or slug is missing or of the wrong type; the fields read before stay filled.
void loadIndexedPack(ModPlatform::IndexedPack &pack, const QJsonObject &obj);

}  // namespace FlameMod
