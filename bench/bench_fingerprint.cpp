// CurseForge fingerprints and SHA-1 texts of a folder of mods, as the metadata discovery makes
// them: one Hashing::Hasher per file in a ConcurrentTask of 10, against sha1sum over the same
// files in the same run (ten processes at once, and one process for all of them).
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/ConcurrentTask.h"
#include "modindex/Hashing.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int FileCount = 300;
constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 SmallestFile = 1 * MiB;
constexpr qint64 LargestFile = 20 * MiB;
constexpr int Concurrency = 10;
constexpr int Runs = 3;

qint64 sizeOf(int index)
{
    return SmallestFile + (LargestFile - SmallestFile) * index / (FileCount - 1);
}

// Random bytes, the whitespace the fingerprint skips among them as in any binary; each file
// gets blocks of its own so that no two hash alike.
bool generate(const QString &path, qint64 size, QByteArray &block)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto *words = reinterpret_cast<quint32 *>(block.data());
    for (qint64 written = 0; written < size;) {
        QRandomGenerator::global()->fillRange(words, block.size() / 4);
        const qint64 count = qMin<qint64>(block.size(), size - written);
        if (file.write(block.constData(), count) != count)
            return false;
        written += count;
    }
    return true;
}

// One hashing pass over every file; the texts by path, or empty when a hasher failed.
QHash<QString, QString> hashAll(const QStringList &paths, Hashing::Algorithm algorithm)
{
    QHash<QString, QString> results;
    auto task = makeShared<ConcurrentTask>(QStringLiteral("Fingerprints"), Concurrency);
    for (const QString &path : paths) {
        auto hasher = makeShared<Hashing::Hasher>(path, algorithm);
        QObject::connect(hasher.get(), &Hashing::Hasher::resultsReady, [&results, path](const QString &hash) {
            results.insert(path, hash);
        });
        task->addTask(hasher);
    }
    QEventLoop loop;
    QObject::connect(task.get(), &Task::finished, &loop, &QEventLoop::quit);
    task->start();
    if (task->isRunning())
        loop.exec();
    return task->wasSuccessful() ? results : QHash<QString, QString>();
}

// sha1sum over the files in `processes` processes at once; the texts by path, empty on failure.
QHash<QString, QString> sha1sumAll(const QStringList &paths, int processes)
{
    std::vector<std::unique_ptr<QProcess>> running;
    const qsizetype share = (paths.size() + processes - 1) / processes;
    for (qsizetype from = 0; from < paths.size(); from += share) {
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("sha1sum"), paths.mid(from, share));
        running.push_back(std::move(process));
    }
    QHash<QString, QString> results;
    for (const auto &process : running) {
        if (!process->waitForFinished(600000) || process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
            return {};
        for (const QByteArray &line : process->readAllStandardOutput().split('\n')) {
            const qsizetype gap = line.indexOf("  ");
            if (gap > 0)
                results.insert(QString::fromLocal8Bit(line.mid(gap + 2)), QString::fromLatin1(line.left(gap)));
        }
    }
    return results;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("fingerprint: no temporary folder\n");
        return 1;
    }
    qint64 total = 0;
    for (int i = 0; i < FileCount; ++i)
        total += sizeOf(i);
    // Leave a good margin beside the others who share the disk.
    const qint64 available = QStorageInfo(dir.path()).bytesAvailable();
    if (available < 2 * total) {
        std::printf("fingerprint: %.0f MiB free in %s, want %.0f MiB; not run\n", available / double(MiB),
                    qPrintable(dir.path()), 2 * total / double(MiB));
        return 1;
    }

    QStringList paths;
    QByteArray block(int(MiB), Qt::Uninitialized);
    for (int i = 0; i < FileCount; ++i) {
        const QString path = dir.filePath(QStringLiteral("mod-%1.jar").arg(i, 3, 10, QLatin1Char('0')));
        if (!generate(path, sizeOf(i), block)) {
            std::printf("fingerprint: could not write %s\n", qPrintable(path));
            return 1;
        }
        paths.append(path);
    }
    // Written back before timing, so that no pass pays for the writes of the generation.
    ::sync();
    Bench::print("fingerprint_files", FileCount, "files");
    Bench::print("fingerprint_total_size", total / double(MiB), "MiB");

    // The three in turns, so that both ratios share their reference's rounds.
    QHash<QString, QString> fingerprints;
    QHash<QString, QString> sha1;
    QHash<QString, QString> tool;
    Bench::Pair sha1Pair;
    Bench::Pair fingerprintPair;
    for (int round = 0; round < Runs; ++round) {
        const double fingerprint = Bench::bestOf(1, [&] { fingerprints = hashAll(paths, Hashing::Algorithm::Murmur2); });
        const double ours = Bench::bestOf(1, [&] { sha1 = hashAll(paths, Hashing::Algorithm::Sha1); });
        const double sha1sum = Bench::bestOf(1, [&] { tool = sha1sumAll(paths, Concurrency); });
        Bench::addRound(sha1Pair, ours, sha1sum);
        Bench::addRound(fingerprintPair, fingerprint, sha1sum);
    }
    const double fingerprint = fingerprintPair.oursMs;
    const double sha1sumOne = Bench::bestOf(Runs, [&] { sha1sumAll(paths, 1); });

    if (fingerprints.size() != FileCount || sha1.size() != FileCount) {
        std::printf("fingerprint: a hasher failed\n");
        return 1;
    }
    if (tool != sha1) {
        std::printf("fingerprint: the SHA-1 texts differ from sha1sum's\n");
        return 1;
    }
    Bench::print("fingerprint_300_jars", fingerprint, "ms");
    Bench::print("fingerprint_throughput", total / double(MiB) / (fingerprint / 1000.0), "MiB/s");
    Bench::print("sha1_300_jars", sha1Pair.oursMs, "ms");
    Bench::print("sha1sum_300_jars_10_processes", sha1Pair.toolMs, "ms");
    Bench::print("sha1sum_300_jars_1_process", sha1sumOne, "ms");
    Bench::printRatio("sha1_ratio_sha1sum", sha1Pair);
    Bench::printRatio("fingerprint_ratio_sha1sum", fingerprintPair);
    return 0;
}
