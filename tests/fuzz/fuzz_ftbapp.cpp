// An FTB app instance folder: the input is its instance.json or, beside a plain instance.json
// whose loader is left to it, its .ftbapp/version.json, as the first byte picks. The logo stays
// out: turning it into an icon needs a windowing system.
#include "FuzzSupport.h"
#include "modplatform/import_ftb/PackHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray plainInstance =
        R"({"uuid":"u","id":1,"versionId":2,"name":"n","version":"1","mcVersion":"1","totalPlayTime":1,"modLoader":""})";
    const QByteArray input = Fuzz::bytes(data + 1, size - 1);
    const bool versionFile = data[0] % 2;
    const QString instance = Fuzz::writeFile(QStringLiteral("app/instance.json"), versionFile ? plainInstance : input);
    Fuzz::writeFile(QStringLiteral("app/.ftbapp/version.json"), versionFile ? input : QByteArray());
    FTBImportAPP::parseDirectory(QFileInfo(instance).absolutePath());
    return 0;
}
