// Modrinth's project, project page, version and category replies; the first byte picks which.
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "modplatform/modrinth/ModrinthPackIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input = Fuzz::bytes(data + 1, size - 1);
    const QJsonObject object = QJsonDocument::fromJson(input).object();
    try {
        switch (data[0] % 4) {
            case 0: {
                ModPlatform::IndexedPack pack;
                Modrinth::loadIndexedPack(pack, object);
                break;
            }
            case 1: {
                ModPlatform::IndexedPack pack;
                Modrinth::loadExtraPackData(pack, object);
                break;
            }
            case 2:
                // With a name filter on odd lengths, so that both ways of choosing a file run.
                Modrinth::loadIndexedPackVersion(object, QStringLiteral("sha512"), size % 2 ? QStringLiteral("fabric") : QString());
                break;
            default: ModrinthAPI::loadModCategories(input); break;
        }
    } catch (const Exception &) {
    }
    return 0;
}
