// Named Binary Tag data as the game writes it, big- and little-endian.
#include <sstream>

#include "FuzzSupport.h"
#include "worlds/nbt/io/stream_reader.h"
#include "worlds/nbt/nbt_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const auto order : {endian::big, endian::little}) {
        std::istringstream in(bytes);
        try {
            nbt::io::read_tag(in, order);
        } catch (const std::exception &) {
        }
    }
    return 0;
}
