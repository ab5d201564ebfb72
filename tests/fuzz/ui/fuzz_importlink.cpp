// What the import page reads from outside: a CurseForge file record looked up for a
// "curseforge://" link, and a link handed to the launcher (first byte picks).
#include "../FuzzSupport.h"
#include "ui/newinstance/import/ImportInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray contents = Fuzz::bytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        const ImportInput::CurseForgeFile file = ImportInput::readCurseForgeFile(contents);
        // Whatever the reply says, only an address that may be fetched comes out of it.
        if (file.error.isEmpty() && !ImportInput::isFetchable(file.downloadUrl))
            __builtin_trap();
    } else {
        const ImportInput::Source source = ImportInput::classify(QString::fromUtf8(contents));
        if (source.kind == ImportInput::Source::Kind::Archive && !source.url.isLocalFile() && !ImportInput::isFetchable(source.url))
            __builtin_trap();
    }
    return 0;
}
