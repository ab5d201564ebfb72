// Mod metadata: the first byte picks the reader (mods.toml, fabric.mod.json, quilt.mod.json,
// mcmod.info, forge's version.properties, litemod.json), the rest is the file.
#include "FuzzSupport.h"
#include "content/ModUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray contents = Fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 6) {
    case 0: ModUtils::ReadMCModTOML(contents); break;
    case 1: ModUtils::ReadFabricModInfo(contents); break;
    case 2: ModUtils::ReadQuiltModInfo(contents); break;
    case 3: ModUtils::ReadMCModInfo(contents); break;
    case 4: ModUtils::ReadForgeInfo(contents); break;
    default: ModUtils::ReadLiteModInfo(contents); break;
    }
    return 0;
}
