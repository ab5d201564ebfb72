// FTB's pack and version manifests; the first byte picks which.
#include "FuzzSupport.h"
#include "modplatform/ftb/FTBPackManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return Fuzz::readObject(
        data, size,
        [](QJsonObject &object) {
            FTB::Modpack pack;
            FTB::loadModpack(pack, object);
        },
        [](QJsonObject &object) {
            FTB::Version version;
            FTB::loadVersion(version, object);
        });
}
