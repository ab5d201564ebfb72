// A Solder build as the Technic install unpacks it (TechnicInstall::extractLayers): 20 archives
// of 100 entries each extracted in order into one game folder, then the user's permissions
// fixed, against bsdtar -xf of each archive followed by chmod -R u+rwX, in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>

#include "BenchUtil.h"
#include "core/Task.h"
#include "core/archive/ArchiveWriter.h"
#include "modplatform/technic/TechnicInstall.h"

namespace {

// Writes 20 zip archives from generated files, some of them read-only, then times two ways of
// unpacking them in order into one folder and making the result writable: TechnicInstall's own
// steps, and bsdtar with chmod. Both sides get the same list of archives and a target folder of
// their own. A failure on our side ends the bench with an error, while a failing tool only costs
// its figures and the ratio.
QByteArray payload(QRandomGenerator &random, int size)
{
    return Bench::mixedPayload(random, size, QByteArrayLiteral("modid=example\nversion=1.7.10-10.13.4.1614\nenabled=true\n"));
}

// Does no work itself: fixPermissions needs a task, and main reads the warnings from it
// afterwards.
class Quiet final : public Task {
protected:
    void executeTask() override {}
};

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    constexpr int archives = 20;
    constexpr int perArchive = 100;
    QStringList paths;
    qint64 total = 0;
    {
        // A fixed seed, so that the generator yields the same sequence in each run of the bench.
        QRandomGenerator random(1614);
        const QString source = dir.filePath("source");
        QDir().mkpath(source);
        for (int a = 0; a < archives; ++a) {
            const QString zip = dir.filePath(QStringLiteral("archive-%1.zip").arg(a));
            KVLZip::ArchiveWriter writer(zip);
            if (!writer.open())
                return 1;
            for (int i = 0; i < perArchive; ++i) {
                // Entries 0, 40 and 80 of each archive are large, 400000 to 799999 bytes; the
                // other 97 have 2048 to 32047 bytes.
                const int size = i % 40 == 0 ? 400000 + int(random.bounded(400000)) : 2048 + int(random.bounded(30000));
                total += size;
                // Packs zipped elsewhere often carry read-only files: every tenth one here.
                const QString file = QStringLiteral("%1/f%2-%3").arg(source).arg(a).arg(i);
                QFile out(file);
                if (!out.open(QIODevice::WriteOnly) || out.write(payload(random, size)) != size)
                    return 1;
                out.close();
                if (i % 10 == 0)
                    QFile::setPermissions(file, QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther);
                // Archives whose numbers are equal modulo 5 hold the same names, so later layers
                // land on earlier ones: entry 16 of archives 2, 7, 12 and 17 is
                // mods/pack2/d2/file16.jar each time. The 2000 entries leave 500 files, and the
                // read-only ones among them have to be replaced too.
                const QString name = QStringLiteral("mods/pack%1/d%2/file%3.jar").arg(a % 5).arg(i % 7).arg(i);
                if (!writer.addFile(file, name))
                    return 1;
            }
            if (!writer.close())
                return 1;
            paths << zip;
        }
    }

    // The permission fix alone, to see how much of ours it takes.
    double fixMs = -1;
    bool oursOk = true;
    bool toolOk = true;
    const Bench::Pair pair = Bench::inTurns(
        5,
        Bench::inFreshFolder(dir.filePath("ours"),
                             [&](const QString &target) {
                                 if (!TechnicInstall::extractLayers(paths, target))
                                     return oursOk = false;
                                 Quiet task;
                                 // This timer runs inside the timed round, so the fix is part of
                                 // our total and not an addition to it. fixMs keeps the shortest
                                 // fix of the rounds, with -1 meaning none yet, and that need not
                                 // come from the round with the best total.
                                 QElapsedTimer timer;
                                 timer.start();
                                 TechnicInstall::fixPermissions(target, task);
                                 const double ms = timer.nsecsElapsed() / 1e6;
                                 fixMs = fixMs < 0 ? ms : std::min(fixMs, ms);
                                 // file0.jar is entry 0 and so was packed read-only: finding it
                                 // writable shows that the fix reached the files. The trailing
                                 // oursOk keeps a failure from an earlier round.
                                 oursOk = task.warnings().isEmpty() && QFileInfo(target + "/mods/pack0/d0/file0.jar").isWritable() && oursOk;
                                 return oursOk;
                             }),
        Bench::inFreshFolder(dir.filePath("tools"), [&](const QString &target) {
            QDir().mkpath(target);
            for (const QString &zip : std::as_const(paths)) {
                if (!Bench::runTool("bsdtar", { "-xf", zip, "-C", target }))
                    return toolOk = false;
            }
            toolOk = Bench::runTool("chmod", { "-R", "u+rwX", target }) && toolOk;
            return toolOk;
        }));

    if (!oursOk) {
        std::printf("solder extraction: failed\n");
        return 1;
    }
    // The size before compression, counting every entry, also those that a later archive
    // overwrites.
    Bench::print("solder_20_archives_size", total / 1048576.0, "MiB");
    Bench::print("solder_20_archives_ours", pair.oursMs, "ms");
    Bench::print("solder_20_archives_ours_permission_fix", fixMs, "ms");
    if (toolOk) {
        Bench::print("solder_20_archives_bsdtar_chmod", pair.toolMs, "ms");
        Bench::printRatio("solder_ratio_bsdtar_chmod", pair);
    } else {
        std::printf("bsdtar or chmod: not available\n");
    }
    return 0;
}
