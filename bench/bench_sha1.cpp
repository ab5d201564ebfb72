// SHA-1 and SHA-256 of a large file, as the game-file and pack checks do it, against
// `openssl dgst` and sha1sum/sha256sum on the same file in the same run.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "BenchUtil.h"
#include "core/Digest.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Fills a temporary 256 MiB file with random bytes and times the hashing of it by
// Digest::hashFile, by openssl and by a coreutils program, once for each algorithm. While main
// writes the file it feeds the same blocks to one QCryptographicHash per case, and measure
// compares our digest with that result before it prints a figure. The tools' own digests are not
// compared: only whether they ran counts.
constexpr qint64 PayloadSize = 256LL * 1024 * 1024;
constexpr int Runs = 5;

struct Case {
    // Also passed to openssl as its option (-sha1) and put before each figure's name, so it has to
    // stay a digest name that openssl knows.
    const char *name;  // sha1, sha256
    QCryptographicHash::Algorithm algorithm;
    const char *coreutil;  // sha1sum, sha256sum
};

void line(const Case &c, const char *what, double value, const char *unit)
{
    Bench::print((std::string(c.name) + what).c_str(), value, unit);
}

void measure(const Case &c, const QString &path, const QByteArray &expected)
{
    // Ours, openssl and the coreutil in turns, so that both ratios share our rounds.
    bool sameDigest = true;
    bool opensslOk = true;
    bool coreutilOk = true;
    Bench::Pair againstOpenssl;
    Bench::Pair againstCoreutil;
    for (int round = 0; round < Runs; ++round) {
        // The call stands left of && so that the file is hashed in every round; with sameDigest
        // first, one mismatch would make the later rounds time nothing. The two tools' flags below
        // follow the same order, and a failure in any round sticks.
        const double o = Bench::bestOf(1, [&] { sameDigest = Digest::hashFile(path, c.algorithm) == expected && sameDigest; });
        const double s = Bench::bestOf(1, [&] {
            opensslOk = Bench::runTool("openssl", {"dgst", QStringLiteral("-") + QLatin1String(c.name), path}) && opensslOk;
        });
        const double u = Bench::bestOf(1, [&] { coreutilOk = Bench::runTool(QLatin1String(c.coreutil), {path}) && coreutilOk; });
        Bench::addRound(againstOpenssl, o, s, opensslOk);
        Bench::addRound(againstCoreutil, o, u, coreutilOk);
    }
    if (!sameDigest) {
        std::printf("%s: the digest differs from QCryptographicHash's\n", c.name);
        return;
    }
    const double ours = againstOpenssl.oursMs;
    line(c, "_256MiB_ours", ours, "ms");
    // Bytes to MiB over milliseconds to seconds: 256 MiB in 200 ms gives 256 / 0.2 = 1280 MiB/s.
    line(c, "_256MiB_throughput", PayloadSize / 1048576.0 / (ours / 1000.0), "MiB/s");

    if (opensslOk) {
        line(c, "_256MiB_openssl", againstOpenssl.toolMs, "ms");
        Bench::printRatio((std::string(c.name) + "_ratio_openssl").c_str(), againstOpenssl);
    } else {
        std::printf("%s: openssl not available\n", c.name);
    }

    if (coreutilOk) {
        line(c, (std::string("_256MiB_") + c.coreutil).c_str(), againstCoreutil.toolMs, "ms");
        Bench::printRatio((std::string(c.name) + "_ratio_ours_to_" + c.coreutil).c_str(), againstCoreutil);
    } else {
        std::printf("%s: not available\n", c.coreutil);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("payload.bin");
    const Case cases[] = {{"sha1", QCryptographicHash::Sha1, "sha1sum"},
                          {"sha256", QCryptographicHash::Sha256, "sha256sum"}};
    // Qt's own digests of the payload, made while it is written, to check ours against.
    std::vector<std::unique_ptr<QCryptographicHash>> references;
    // Same order as cases, since the last loop pairs the two by index.
    for (const Case &c : cases)
        references.push_back(std::make_unique<QCryptographicHash>(c.algorithm));
    {
        // The enclosing block closes the file before measure starts, so that no buffered bytes are
        // missing when other processes read it.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        auto *words = reinterpret_cast<quint32 *>(block.data());
        for (qint64 written = 0; written < PayloadSize; written += block.size()) {
            // fillRange counts 32-bit words, hence the division by 4: 262144 words fill the 1 MiB
            // block. 256 such blocks make PayloadSize exactly; a size that is no multiple of the
            // block would write more than the throughput counts.
            QRandomGenerator::global()->fillRange(words, block.size() / 4);
            for (const auto &reference : references)
                reference->addData(block);
            if (file.write(block) != block.size())
                return 1;
        }
    }
    for (size_t i = 0; i < references.size(); ++i)
        measure(cases[i], path, references[i]->result());
    return 0;
}
