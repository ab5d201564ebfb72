// A CurseForge pack's "manifest.json".
#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/flame/FlamePackIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // loadManifest takes a path, so the input goes through a file that is truncated and rewritten
    // on each run; nothing carries over.
    const QString path = Fuzz::writeFile(QStringLiteral("manifest.json"), Fuzz::bytes(data, size));
    try {
        Flame::Manifest manifest;
        Flame::loadManifest(manifest, path);
    } catch (const Exception &) {
    }
    return 0;
}
