// ATLauncher's pack list entries, share-code replies and pack version descriptions; the first
// byte picks which.
#include <QJsonDocument>
#include <QJsonObject>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "modplatform/atlauncher/ATLPackIndex.h"
#include "modplatform/atlauncher/ATLPackManifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // Input that is not a JSON object becomes an empty object here, so the loaders also meet
    // replies with all fields missing.
    QJsonObject object = QJsonDocument::fromJson(Fuzz::bytes(data + 1, size - 1)).object();
    try {
        // The remainder maps any first byte to a loader: 4 % 3 is 1, the share-code reply.
        switch (data[0] % 3) {
        case 0: {
            ATLauncher::IndexedPack pack;
            ATLauncher::loadIndexedPack(pack, object);
            break;
        }
        case 1: {
            ATLauncher::ShareCodeResponse response;
            ATLauncher::loadShareCodeResponse(response, object);
            break;
        }
        default: {
            ATLauncher::PackVersion version;
            ATLauncher::loadVersion(version, object);
        }
        }
    } catch (const Exception &) {
    }
    // A loader that refuses its input by throwing Exception ends here as a normal run; other
    // exceptions are not caught and count as a finding.
    return 0;
}
