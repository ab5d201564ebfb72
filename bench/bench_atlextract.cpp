// Putting the mods of an ATLauncher pack in place: 2,000 entries, half of them inside ten
// archives to unpack into the mods folder and half single files to copy there, against bsdtar -xf
// of the same archives plus cp of the same files in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include "BenchUtil.h"
#include "core/FileSystem.h"
#include "core/archive/ArchiveWriter.h"
#include "modplatform/atlauncher/ATLPackInstallTask.h"

namespace {

// Mod jars are compressed already: mostly noise, with a little text.
QByteArray payload(QRandomGenerator &random, int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The bound keeps each four-byte write inside the buffer: with size 10, words land at 0 and 4,
    // and the loop stops at 8.
    for (int i = 0; i + 4 <= size; i += 4) {
        const quint32 word = random.generate();
        std::memcpy(data.data() + i, &word, 4);
    }
    return data;
}

}  // namespace

// Builds the archives and the single files once, so that every round of both sides reads the same
// input. A failed set-up or a failed extractMods exits with 1; failing tools only drop the
// comparison and still exit with 0.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    constexpr int archives = 10;
    constexpr int perArchive = 100;
    constexpr int copies = 1000;
    // The fixed seed gives the same sizes and contents on every run. Sizes and payloads draw from
    // this one generator in turn, so an added or moved draw changes everything generated after it.
    QRandomGenerator random(2026);
    qint64 total = 0;

    QMap<QString, ATLauncher::VersionMod> toExtract;
    QStringList archivePaths;
    for (int a = 0; a < archives; ++a) {
        const QString path = dir.filePath(QStringLiteral("cache/bundle%1.zip").arg(a));
        QDir().mkpath(QFileInfo(path).path());
        KVLZip::ArchiveWriter writer(path);
        if (!writer.open())
            return 1;
        for (int i = 0; i < perArchive; ++i) {
            // bounded(60000) yields 0 to 59,999, so a file has 8,192 to 68,191 bytes.
            const int size = 8192 + int(random.bounded(60000));
            total += size;
            // Each archive keeps its files below a top folder of its own, so the ten can share one
            // mods folder without overwriting each other, and each adds just one entry to it.
            if (!writer.addFile(QStringLiteral("bundle%1/mod%2.jar").arg(a).arg(i), payload(random, size)))
                return 1;
        }
        if (!writer.close())
            return 1;
        ATLauncher::VersionMod mod;
        mod.file = QFileInfo(path).fileName();
        mod.type = ATLauncher::ModType::Extract;
        mod.extractTo = ATLauncher::ModType::Mods;
        toExtract.insert(path, mod);
        archivePaths << path;
    }
    QStringList sources;
    for (int i = 0; i < copies; ++i) {
        const QString path = dir.filePath(QStringLiteral("cache/single%1-0123456789abcdef.jar").arg(i));
        const int size = 8192 + int(random.bounded(60000));
        total += size;
        FS::write(path, payload(random, size));
        sources << path;
    }

    bool oursOk = true;
    bool toolOk = true;
    const Bench::Pair pair = Bench::inTurns(5, Bench::inFreshFolder(dir.filePath(QStringLiteral("ours")), [&](const QString &staging) {
        QDir().mkpath(staging);
        ATLauncher::PackInstallTask task(nullptr, QStringLiteral("Bench"), QStringLiteral("1"));
        task.setStagingFolder(staging);
        QMap<QString, QString> toCopy;
        // The copy drops the suffix of the cached name: single7-0123456789abcdef.jar arrives as
        // single7.jar.
        for (int i = 0; i < copies; ++i)
            toCopy.insert(sources.at(i), FS::PathCombine(staging, QStringLiteral("minecraft/mods"),
                                                         QStringLiteral("single%1.jar").arg(i)));
        // QDir::count() includes "." and "..", hence 2 + 1000 + 10 = 1012 entries. The old oursOk
        // comes last, so a failed round stays recorded while extractMods still runs in later ones.
        oursOk = task.extractMods(toExtract, {}, toCopy) &&
                 QDir(FS::PathCombine(staging, QStringLiteral("minecraft/mods"))).count() == 2 + copies + archives && oursOk;
        return oursOk;
    }), Bench::inFreshFolder(dir.filePath(QStringLiteral("tools")), [&](const QString &staging) {
        const QString mods = FS::PathCombine(staging, QStringLiteral("minecraft/mods"));
        QDir().mkpath(mods);
        for (const QString &archive : std::as_const(archivePaths)) {
            if (!Bench::runTool(QStringLiteral("bsdtar"), { QStringLiteral("-xf"), archive, QStringLiteral("-C"), mods }))
                return toolOk = false;
        }
        // The list is copied because the target folder is appended to it, and sources must stay
        // unchanged for the next round. cp takes its last argument as the folder to copy into.
        toolOk = Bench::runTool(QStringLiteral("cp"), QStringList(sources) << mods) && toolOk;
        return toolOk;
    }));

    if (!oursOk) {
        std::printf("extractMods: failed\n");
        return 1;
    }
    // The total counts the payloads before packing, from archives and single files together.
    Bench::print("atl_extract_mods_size", total / 1048576.0, "MiB");
    Bench::print("atl_extract_mods_ours", pair.oursMs, "ms");
    if (toolOk) {
        Bench::print("atl_extract_mods_bsdtar_cp", pair.toolMs, "ms");
        Bench::printRatio("atl_extract_mods_ratio", pair);
    } else {
        std::printf("bsdtar or cp: not available\n");
    }
    return 0;
}
