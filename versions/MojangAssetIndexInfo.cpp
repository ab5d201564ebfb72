#include "MojangAssetIndexInfo.h"

MojangAssetIndexInfo::MojangAssetIndexInfo(const QString &indexId)
{
    id = indexId;
    // The "legacy" index moved to the version meta-data host; every other bare id only ever
    // existed on the old download host.
    if (indexId == QLatin1String("legacy"))
        url = QStringLiteral("https://launchermeta.mojang.com/mc/assets/legacy/"
                             "c0fd82e8ce9fbc93119e40d96d5a4e62cfa3f729/legacy.json");
    else
        url = QStringLiteral("https://s3.amazonaws.com/Minecraft.Download/indexes/") + indexId + QStringLiteral(".json");
    known = false;
}
