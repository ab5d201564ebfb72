// pack.mcmeta of data packs and resource packs, with its text component description.
#include "FuzzSupport.h"
#include "content/DataPack.h"
#include "content/DataPackUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DataPack pack;
    DataPackUtils::processMCMeta(&pack, Fuzz::bytes(data, size));
    return 0;
}
