// Archives (zip, jar, tar.gz...) walked entry by entry as the content readers do.
#include "FuzzSupport.h"
#include "core/archive/ArchiveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KVLZip::ArchiveReader archive(Fuzz::writeFile(QStringLiteral("input.zip"), Fuzz::bytes(data, size)));
    archive.parse([](KVLZip::ArchiveReader::File *file, bool &) {
        file->filename();
        file->readAtMost(1 << 20);
        return true;
    });
    return 0;
}
