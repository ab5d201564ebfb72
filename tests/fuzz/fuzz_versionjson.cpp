// Version files of the game and its loaders (the meta server's and the instance's patches).
#include <QJsonDocument>

#include "FuzzSupport.h"
#include "core/Exception.h"
#include "versions/MojangVersionFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(Fuzz::bytes(data, size));
    try {
        MojangVersionFormat::versionFileFromJson(document, QStringLiteral("fuzz.json"));
    } catch (const Exception &) {
    }
    return 0;
}
