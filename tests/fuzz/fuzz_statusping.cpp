// A game server's status reply packet (after its length) and the player count taken from it.
#include "FuzzSupport.h"
#include "core/Exception.h"
#include "worlds/McClient.h"
#include "worlds/ServerPingTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        getOnlinePlayers(McClient::parseStatusReply(Fuzz::bytes(data, size)));
    } catch (const Exception &) {
    }
    return 0;
}
