// The ATLauncher pack list of 5,000 packs behind the page's search-and-sort proxy: the time of
// one keystroke in the search field (the proxy filters and sorts all rows again) while the packs
// are sorted by name, against the same filter and std::stable_sort with the same comparison
// over a plain vector. Popularity order, the cheap comparison, is measured too.

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>

#include <algorithm>
#include <vector>

#include "BenchUtil.h"
#include "core/StringUtils.h"
#include "modplatform/atlauncher/ATLPackIndex.h"
#include "ui/newinstance/atlauncher/AtlFilterModel.h"

namespace {
constexpr int packCount = 5000;

QList<ATLauncher::IndexedPack> makePacks()
{
    static const char *const words[] = {"Sky", "Tech", "Magic", "Pack", "Craft", "World", "Quest", "Lunch", "Block", "Ore"};
    QList<ATLauncher::IndexedPack> packs;
    for (int i = 0; i < packCount; ++i) {
        ATLauncher::IndexedPack pack;
        pack.id = i;
        pack.position = (i * 7919) % packCount;
        pack.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(words[i % 10]), QLatin1String(words[(i / 10) % 10])).arg(i % 977);
        pack.versions.append({QStringLiteral("1.0"), QStringLiteral("1.%1.%2").arg(7 + i % 14).arg(i % 5)});
        pack.description = QStringLiteral("A pack made for the benchmark, number %1.").arg(i);
        packs.append(pack);
    }
    return packs;
}

// The best time of the step from `before` to `term`, the step before it untimed.
double keystrokeMs(Atl::FilterModel &filter, const QString &before, const QString &term)
{
    double best = -1;
    for (int run = 0; run < 7; ++run) {
        filter.setSearchTerm(before);
        (void)filter.rowCount();
        QElapsedTimer timer;
        timer.start();
        // The proxy rebuilds its rows when they are next read, as the view does at once.
        filter.setSearchTerm(term);
        (void)filter.rowCount();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}
}  // namespace

int main(int argc, char **argv)
{
    Bench::offscreenUnlessNamed();
    QApplication app(argc, argv);
    const QList<ATLauncher::IndexedPack> packs = makePacks();

    QStandardItemModel source(packCount, 1);
    for (int row = 0; row < packCount; ++row) {
        auto *item = new QStandardItem(packs.at(row).name);
        item->setData(QVariant::fromValue(packs.at(row)), Qt::UserRole);
        source.setItem(row, 0, item);
    }
    Atl::FilterModel filter;
    filter.setSourceModel(&source);
    filter.sort(0, Qt::DescendingOrder);

    // "Sky" typed as "Sk" then "Sky": the second keystroke is the one timed. "a" matches most.
    const QList<std::pair<QString, QString>> keystrokes = {{QStringLiteral("S"), QStringLiteral("a")},
                                                           {QStringLiteral("Sk"), QStringLiteral("Sky")}};
    struct Case {
        const char *name;
        Atl::FilterModel::Sorting sorting;
    };
    for (const Case &sortCase : {Case{"name", Atl::FilterModel::SortByName}, Case{"popularity", Atl::FilterModel::SortByPopularity}}) {
        filter.setSorting(sortCase.sorting);
        // Every keystroke of a round, the proxy and the standard tool in turns. A round takes from
        // some 30 ms to a fifth of a second, well inside one busy moment of a shared machine:
        // fifteen of them, so that their span outlasts a few such moments and each side has calm
        // rounds to give its best.
        Bench::Pair pair;
        int shown = 0;
        for (int round = 0; round < 15; ++round) {
            double proxyMs = 0;
            double standardMs = 0;
            shown = 0;
            for (const auto &[before, term] : keystrokes) {
                proxyMs += keystrokeMs(filter, before, term);
                shown += filter.rowCount();

                // The standard tool: the same test and the same comparison over a vector of the packs,
                // each read in place from its QVariant as the proxy does.
                standardMs += Bench::bestOf(7, [&] {
                    std::vector<QVariant> kept;
                    kept.reserve(packCount);
                    for (int row = 0; row < packCount; ++row) {
                        const QVariant data = source.index(row, 0).data(Qt::UserRole);
                        const auto *pack = static_cast<const ATLauncher::IndexedPack *>(data.constData());
                        if (pack->name.contains(term, Qt::CaseInsensitive))
                            kept.push_back(data);
                    }
                    std::stable_sort(kept.begin(), kept.end(), [&](const QVariant &left, const QVariant &right) {
                        return Atl::FilterModel::packLessThan(sortCase.sorting, right, left);
                    });
                });
            }
            Bench::addRound(pair, proxyMs, standardMs);
        }
        const QByteArray prefix = QByteArray("atl_filter_") + sortCase.name;
        Bench::print((prefix + "_keystroke_ms").constData(), pair.oursMs / keystrokes.size(), "ms");
        Bench::print((prefix + "_stable_sort_ms").constData(), pair.toolMs / keystrokes.size(), "ms");
        Bench::printRatio((prefix + "_ratio_stable_sort").constData(), pair);
        Bench::print((prefix + "_rows_shown").constData(), shown, "rows");
    }
    return 0;
}
