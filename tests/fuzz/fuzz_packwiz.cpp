// A ".pw.toml" metadata file, through the TOML reader and the packwiz record.
#include <QDir>
#include <QFileInfo>

#include "FuzzSupport.h"
#include "modindex/Packwiz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::writeFile(QStringLiteral("index/a.pw.toml"), Fuzz::bytes(data, size));
    Packwiz::V1::getIndexForMod(QDir(QFileInfo(path).absolutePath()), QStringLiteral("a"));
    return 0;
}
