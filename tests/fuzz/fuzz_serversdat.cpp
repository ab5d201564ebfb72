// The game's servers.dat, read from a file as the launcher does.
#include "FuzzSupport.h"
#include "worlds/MinecraftServers.h"
#include "worlds/nbt/nbt_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MinecraftServers::read(Fuzz::writeFile(QStringLiteral("servers.dat"), Fuzz::bytes(data, size)));
    return 0;
}
