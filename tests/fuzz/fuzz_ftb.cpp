// FTB's pack and version manifests; the first byte picks which.
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/ftb/FTBPackManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QJsonObject object = QJsonDocument::fromJson(Fuzz::bytes(data + 1, size - 1)).object();
    try {
        if (data[0] % 2) {
            FTB::Modpack pack;
            FTB::loadModpack(pack, object);
        } else {
            FTB::Version version;
            FTB::loadVersion(version, object);
        }
    } catch (const Exception &) {
    }
    return 0;
}
