// Sorting 100,000 version strings (game, loader and Java versions mixed), as version lists and
// dependency resolution do, against sort -V of the same lines in the same run.
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>

#include "BenchUtil.h"
#include "core/Version.h"

namespace {

QStringList makeVersions(int count)
{
    // The fixed seed gives the same strings on each run, so results from different runs can be
    // compared.
    QRandomGenerator random(42);
    QStringList versions;
    versions.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int minor = random.bounded(21);
        const int patch = random.bounded(11);
        // The six forms take turns, about 16,667 strings each. Index 3, for example, gives 0.14 to
        // 0.16, a patch number and +build.3.
        switch (i % 6) {
        case 0:
            versions << QStringLiteral("1.%1.%2").arg(minor).arg(patch);
            break;
        case 1:
            versions << QStringLiteral("1.%1-pre%2").arg(minor).arg(random.bounded(8));
            break;
        case 2:
            versions << QStringLiteral("%1.%2.%3").arg(40 + random.bounded(10)).arg(minor).arg(random.bounded(300));
            break;
        case 3:
            versions << QStringLiteral("0.%1.%2+build.%3").arg(14 + random.bounded(3)).arg(patch).arg(i);
            break;
        case 4:
            versions << QStringLiteral("1.8.0_%1").arg(random.bounded(400));
            break;
        default:
            versions << QStringLiteral("%1.0.%2").arg(8 + random.bounded(14)).arg(random.bounded(30));
            break;
        }
    }
    return versions;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int count = 100000;
    const QStringList strings = makeVersions(count);
    QList<Version> parsed;
    parsed.reserve(count);
    for (const QString &s : strings)
        parsed.append(Version(s));

    std::atomic<qint64> comparisons{0};
    const auto sortOnce = [&] {
        // Sorting needs the unsorted order each time, so it works on a copy. QList shares its data
        // until copy.begin() detaches it, so the copying falls inside the measured time.
        QList<Version> copy = parsed;
        // Counting in a plain local keeps atomic operations out of the comparator; the total is
        // stored once, after the sort.
        qint64 n = 0;
        std::sort(copy.begin(), copy.end(), [&n](const Version &a, const Version &b) {
            ++n;
            return a < b;
        });
        comparisons = n;
    };
    const auto parseOnce = [&] {
        QList<Version> list;
        list.reserve(count);
        for (const QString &s : strings)
            list.append(Version(s));
    };

    QTemporaryDir dir;
    const QString input = dir.filePath("versions.txt");
    {
        // The block closes the file, and so flushes it, before sort opens it.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(strings.join(QLatin1Char('\n')).toUtf8());
    }
    // Ours (parse and sort) and sort -V in turns. More rounds than usual: the first ones mostly
    // measure the system handing out fresh memory.
    bool toolOk = true;
    double sorting = -1;
    double parsing = -1;
    Bench::Pair pair;
    for (int round = 0; round < 7; ++round) {
        const double s = Bench::bestOf(1, sortOnce);
        const double p = Bench::bestOf(1, parseOnce);
        // runTool stands before toolOk in the condition, so the tool runs in every round, while
        // one failure keeps toolOk false for good.
        const double t = Bench::bestOf(1, [&] { toolOk = Bench::runTool("sort", {"-V", "-o", dir.filePath("sorted.txt"), input}) && toolOk; });
        // The negative start value marks that no round has been measured; after that the smallest
        // time stays.
        sorting = sorting < 0 ? s : std::min(sorting, s);
        parsing = parsing < 0 ? p : std::min(parsing, p);
        // sort -V has to read the version text as well as order it, so it is set against parsing
        // and sorting together.
        Bench::addRound(pair, s + p, t, toolOk);
    }

    Bench::print("version_sort_100000_ours", sorting, "ms");
    Bench::print("version_comparisons", double(comparisons.load()), "count");
    // Milliseconds times 1e6 are nanoseconds: 170 ms over 1,700,000 comparisons would be 100 ns
    // each.
    Bench::print("version_per_comparison", sorting * 1e6 / double(comparisons.load()), "ns");
    Bench::print("version_parse_100000", parsing, "ms");
    if (toolOk) {
        Bench::print("version_sort_100000_sort_V", pair.toolMs, "ms");
        Bench::printRatio("version_ratio_ours_parse_and_sort_to_sort_V", pair);
    } else {
        std::printf("sort -V: not available\n");
    }
    return 0;
}
