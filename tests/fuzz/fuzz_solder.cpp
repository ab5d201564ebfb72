// The replies of a Technic Solder server: pack and build; the first byte picks which.
#include "FuzzSupport.h"
#include "modplatform/technic/SolderPackManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return Fuzz::readObject(
        data, size,
        [](QJsonObject &object) {
            TechnicSolder::Pack pack;
            TechnicSolder::loadPack(pack, object);
        },
        [](QJsonObject &object) {
            TechnicSolder::PackBuild build;
            TechnicSolder::loadPackBuild(build, object);
        });
}
