// The TOML reader on its own: the guard in front of toml++, toml++ itself, and the writer on
// what was read.
#include "FuzzSupport.h"
#include "core/Toml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const auto document = Toml::parse(Fuzz::bytes(data, size)))
        Toml::parse(Toml::write(*document));
    return 0;
}
