// FS::copy of a tree of 10,000 small files, as instance copies do it, against cp -a of the same
// tree in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/FileSystem.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath("tree");
    constexpr int folders = 100;
    constexpr int filesPerFolder = 100;
    const QByteArray payload(2048, 'x');
    for (int f = 0; f < folders; ++f) {
        // Folder 37 becomes tree/d7/e37: ten outer folders with ten inner ones each. The inner
        // number is unique, so no two folders coincide.
        const QString folder = QStringLiteral("%1/d%2/e%3").arg(source).arg(f % 10).arg(f);
        QDir().mkpath(folder);
        for (int i = 0; i < filesPerFolder; ++i) {
            QFile file(QStringLiteral("%1/file%2.txt").arg(folder).arg(i));
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            file.write(payload);
        }
    }

    // Both sides raise this one counter, so each run gets a target name not used before. Given an
    // existing folder, cp -a would put the tree inside it instead.
    int run = 0;
    bool oursOk = true;
    bool toolOk = true;
    const Bench::Pair pair = Bench::inTurns(
        3,
        {[&] {
            const QString target = dir.filePath(QStringLiteral("ours%1").arg(run++));
            FS::copy copier(source, target);
            // The copy has to run before its count is read, and the old oursOk comes last so that
            // an earlier failure neither gets lost nor skips a copy.
            oursOk = copier() && copier.copiedCount() == folders * filesPerFolder && oursOk;
        }},
        {[&] {
            const QString target = dir.filePath(QStringLiteral("cp%1").arg(run++));
            toolOk = Bench::runTool("cp", {"-a", source, target}) && toolOk;
        }});
    const double ours = pair.oursMs;

    if (!oursOk) {
        std::printf("FS::copy: failed\n");
        return 1;
    }
    Bench::print("copy_10000_files_ours", ours, "ms");
    // Milliseconds become microseconds, shared among 10,000 files: 250 ms in all is 25 us per
    // file.
    Bench::print("copy_10000_files_per_file", ours * 1000.0 / (folders * filesPerFolder), "us");
    // Without a working cp the run still counts as a success, just without a ratio.
    if (toolOk) {
        Bench::print("copy_10000_files_cp_a", pair.toolMs, "ms");
        Bench::printRatio("copy_ratio_ours_to_cp_a", pair);
    } else {
        std::printf("cp -a: not available\n");
    }
    return 0;
}
