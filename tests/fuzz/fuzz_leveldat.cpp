// A world folder whose level.dat (gzip-compressed NBT) is the input.
#include <QDir>
#include <QFileInfo>

#include "FuzzSupport.h"
#include "worlds/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::writeFile(QStringLiteral("world/level.dat"), Fuzz::bytes(data, size));
    World world(QFileInfo(QFileInfo(path).absolutePath()));
    world.name();
    return 0;
}
