// Settings files (instance.cfg and the like), both the current and the old INI format.
#include "FuzzSupport.h"
#include "core/INIFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    INIFile file;
    file.loadFile(Fuzz::bytes(data, size));
    return 0;
}
