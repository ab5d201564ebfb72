// The index of a Modrinth pack, read with and without the pack data as an import and an update
// read it; the first byte picks which.
#include "FuzzSupport.h"
#include "modplatform/modrinth/ModrinthCreationTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString path = Fuzz::writeFile(QStringLiteral("modrinth.index.json"), Fuzz::bytes(data + 1, size - 1));
    ModrinthCreationTask task(QFileInfo(path).path(), false, nullptr, nullptr, QString());
    QList<ModrinthCreationTask::File> files;
    task.parseManifest(path, files, data[0] % 2 == 0, false);
    return 0;
}
