// Gettext translation files (.po) in the translations folder.
#include "FuzzSupport.h"
#include "ui/translations/POTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    POTranslator translator(Fuzz::writeFile(QStringLiteral("fuzz.po"), Fuzz::bytes(data, size)));
    translator.translate("", "a");
    translator.translate("A", "b", "c");
    return 0;
}
