// Extraction of a zip of 2,000 entries (about 100 MB, mixed sizes), as instance imports and
// runtime installs do it, against bsdtar -xf of the same file in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include "BenchUtil.h"
#include "core/archive/ArchiveWriter.h"
#include "core/archive/KVLZip.h"

namespace {

// Half compressible text, half noise, as jars, configs and textures mix in real packs.
QByteArray payload(QRandomGenerator &random, int size)
{
    return Bench::mixedPayload(random, size, QByteArrayLiteral("public final class Example { int value = 42; String name = \"block\"; }\n"));
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // the per-entry debug lines go to the log file in the program, not to a terminal
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    const QString zip = dir.filePath("pack.zip");
    constexpr int entries = 2000;
    qint64 total = 0;
    {
        QRandomGenerator random(2024);
        KVLZip::ArchiveWriter writer(zip);
        if (!writer.open())
            return 1;
        for (int i = 0; i < entries; ++i) {
            // mostly small files, every fiftieth a large one
            const int size = i % 50 == 0 ? 1500000 + int(random.bounded(1000000)) : 4096 + int(random.bounded(40000));
            total += size;
            const QString name = QStringLiteral("overrides/d%1/e%2/file%3.bin").arg(i % 16).arg(i % 97).arg(i);
            if (!writer.addFile(name, payload(random, size)))
                return 1;
        }
        if (!writer.close())
            return 1;
    }

    // Only the extraction is timed: removing the tree afterwards measures neither side.
    bool oursOk = true;
    bool toolOk = true;
    // Nine rounds: a file system shared with other work stalls now one side, now the other.
    const Bench::Pair pair = Bench::inTurns(
        9,
        Bench::inFreshFolder(dir.filePath(QStringLiteral("ours")),
                             [&](const QString &target) {
                                 const auto extracted = KVLZip::extractDir(zip, target);
                                 oursOk = extracted && extracted->size() == entries && oursOk;
                                 return oursOk;
                             }),
        Bench::inFreshFolder(dir.filePath(QStringLiteral("bsdtar")), [&](const QString &target) {
            QDir().mkpath(target);
            toolOk = Bench::runTool("bsdtar", {"-xf", zip, "-C", target}) && toolOk;
            return toolOk;
        }));

    if (!oursOk) {
        std::printf("extractDir: failed\n");
        return 1;
    }
    Bench::print("extract_2000_entries_size", total / 1048576.0, "MiB");
    Bench::print("extract_2000_entries_ours", pair.oursMs, "ms");
    if (toolOk) {
        Bench::print("extract_2000_entries_bsdtar", pair.toolMs, "ms");
        Bench::printRatio("extract_ratio_bsdtar", pair);
    } else {
        std::printf("bsdtar: not available\n");
    }
    return 0;
}
