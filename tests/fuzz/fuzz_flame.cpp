// CurseForge replies: a project, a file, a file list, a texture-pack file and a categories
// reply; the first byte picks which.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/flame/FlameAPI.h"
#include "modplatform/flame/FlameMod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray text = Fuzz::bytes(data + 1, size - 1);
    // One parse serves several cases: object() and array() return empty values when the document
    // is malformed or of the other kind, so a mismatch still reaches the loader.
    const QJsonDocument document = QJsonDocument::fromJson(text);
    try {
        // Any first byte selects a case: 7 % 5 is 2, the file list.
        switch (data[0] % 5) {
            case 0: {
                ModPlatform::IndexedPack pack;
                FlameMod::loadIndexedPack(pack, document.object());
                break;
            }
            case 1: FlameMod::loadIndexedPackVersion(document.object(), false); break;
            case 2: {
                ModPlatform::IndexedPack pack;
                FlameMod::loadIndexedPackVersions(pack, document.array());
                break;
            }
            case 3: FlameAPI().loadVersion(document.object(), ModPlatform::ResourceType::TEXTURE_PACK); break;
            // This loader takes the reply's raw bytes, not the parsed document, so malformed JSON
            // reaches it unchanged.
            default: FlameAPI::loadModCategories(text); break;
        }
    } catch (const Exception &) {
    }
    return 0;
}
