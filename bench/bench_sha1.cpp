// SHA-1 of a large file, as the game-file checks do it, against sha1sum on the same file.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchUtil.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("payload.bin");
    constexpr qint64 size = 256LL * 1024 * 1024;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        auto *words = reinterpret_cast<quint32 *>(block.data());
        for (qint64 written = 0; written < size; written += block.size()) {
            QRandomGenerator::global()->fillRange(words, block.size() / 4);
            file.write(block);
        }
    }

    const double ours = Bench::bestOf(3, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(&file);
        volatile auto sink = hash.result().size();
        (void)sink;
    });
    bool toolOk = true;
    const double tool = Bench::bestOf(3, [&] { toolOk = Bench::runTool("sha1sum", {path}) && toolOk; });

    Bench::print("sha1_256MiB_ours", ours, "ms");
    Bench::print("sha1_256MiB_throughput", size / 1048576.0 / (ours / 1000.0), "MiB/s");
    if (toolOk) {
        Bench::print("sha1_256MiB_sha1sum", tool, "ms");
        Bench::print("sha1_ratio_ours_to_sha1sum", ours / tool, "x");
    } else {
        std::printf("sha1sum: not available\n");
    }
    return 0;
}
