// Block-wise decompression of a 100 MB gzip file, as the log viewer reads .gz logs, against
// gzip -dc of the same file in the same run.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/GZip.h"

namespace {

// Log-like text: compresses like real game logs do.
QByteArray logText(qint64 size)
{
    // The fixed seed makes the text the same on every run, so the compressed size and the times
    // can be compared between runs.
    QRandomGenerator random(7);
    QByteArray text;
    text.reserve(size);
    int line = 0;
    while (text.size() < size) {
        text += QByteArray("[12:34:") + QByteArray::number(line % 60) + "] [Render thread/INFO]: Loaded chunk ";
        text += QByteArray::number(random.generate()) + " at " + QByteArray::number(random.bounded(100000)) + "\n";
        ++line;
    }
    // The loop stops at or past the target, so the last line may be cut short; main compares the
    // unpacked byte count with exactly this size.
    text.resize(size);
    return text;
}

// The output goes straight to the null device, so no pipe into this process slows gzip down. False
// if gzip does not start, crashes, exits non-zero or runs beyond ten minutes.
bool gzipToNull(const QString &path)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start("gzip", {"-dc", path});
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr qint64 size = 100LL * 1000 * 1000;
    const QByteArray plain = logText(size);
    QByteArray packed;
    if (!GZip::zip(plain, packed))
        return 1;
    const QString path = dir.filePath("latest.log.gz");
    {
        // The scope closes the file, which flushes its buffered bytes before either side reads it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(packed) != packed.size())
            return 1;
    }

    bool oursOk = true;
    bool toolOk = true;
    const Bench::Pair pair = Bench::inTurns(3, {[&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            oursOk = false;
            return;
        }
        qint64 produced = 0;
        const QString error = GZip::readGzFileByBlocks(&file, [&](const QByteArray &block) {
            produced += block.size();
            return true;
        });
        // A failed round stays failed: a later good one cannot set the flag back to true.
        oursOk = error.isEmpty() && produced == size && oursOk;
    }}, {[&] { toolOk = gzipToNull(path) && toolOk; }});

    if (!oursOk) {
        std::printf("GZip: failed\n");
        return 1;
    }
    Bench::print("gunzip_100MB_compressed_size", packed.size() / 1e6, "MB");
    Bench::print("gunzip_100MB_file_blocks_ours", pair.oursMs, "ms");
    if (toolOk) {
        Bench::print("gunzip_100MB_gzip_dc", pair.toolMs, "ms");
        // Speed is the inverse of time: 200 ms against 400 ms is twice the speed, hence the
        // inverted pair.
        Bench::printRatio("gunzip_speed_ratio_ours_to_gzip_dc", pair.inverted());
    } else {
        std::printf("gzip -dc: not available\n");
    }
    return 0;
}
