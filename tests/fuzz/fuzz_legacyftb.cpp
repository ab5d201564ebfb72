// The XML pack lists of the legacy FTB file server.
#include "FuzzSupport.h"
#include "modplatform/legacy_ftb/PackFetchTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static LegacyFTB::PackFetchTask fetcher(nullptr);
    LegacyFTB::ModpackList packs;
    fetcher.parseAndAddPacks(Fuzz::bytes(data, size), LegacyFTB::PackType::Public, packs);
    return 0;
}
