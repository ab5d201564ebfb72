// The replies of a Technic Solder server: pack and build; the first byte picks which.
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/technic/SolderPackManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QJsonObject object = QJsonDocument::fromJson(Fuzz::bytes(data + 1, size - 1)).object();
    try {
        if (data[0] % 2) {
            TechnicSolder::Pack pack;
            TechnicSolder::loadPack(pack, object);
        } else {
            TechnicSolder::PackBuild build;
            TechnicSolder::loadPackBuild(build, object);
        }
    } catch (const Exception &) {
    }
    return 0;
}
