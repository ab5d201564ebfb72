// The sort and filter proxies of the FTB and legacy FTB pages over 5,000 packs: one keystroke
// in the search field (the term grows by a letter, the proxy filters and sorts again), against
// std::stable_sort of the same packs with the same comparison after the same filter.
#include <QApplication>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <algorithm>
#include <vector>

#include "BenchUtil.h"
#include "core/StringUtils.h"
#include "core/Version.h"
#include "modplatform/ftb/FTBPackManifest.h"
#include "modplatform/legacy_ftb/PackHelpers.h"
#include "ui/newinstance/ftb/FtbFilterModel.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbFilterModel.h"
#include "ui/newinstance/legacy_ftb/LegacyFtbListModel.h"

namespace {

constexpr int rows = 5000;

const QStringList words = {"Pack", "Tech", "Sky", "Block", "Direwolf", "Infinity", "Beyond", "Revelation", "Inferno", "Stone",
                           "Academy", "Odyssey", "Pyramid", "Horizons", "Monster", "Unleashed", "Ultimate", "Magic", "World"};

QString name(QRandomGenerator &random, int i)
{
    return words.at(random.bounded(words.size())) + u' ' + words.at(random.bounded(words.size())) + u' ' + QString::number(i);
}

QString gameVersion(QRandomGenerator &random)
{
    return QStringLiteral("1.%1.%2").arg(random.bounded(4, 21)).arg(random.bounded(11));
}

// One keystroke (the proxy shows "p" and the term becomes "pa") against the same filter and
// stable sort over a vector, in turns; the term before the keystroke is set untimed.
template <typename Proxy, typename Pack, typename Less>
Bench::Pair keystroke(Proxy &proxy, const std::vector<Pack> &packs, Less less)
{
    return Bench::inTurns(
        5,
        {[&] {
             // The proxy builds its rows when they are first asked for, as the view does at once.
             proxy.setSearchTerm(QStringLiteral("pa"));
             (void)proxy.index(0, 0).data();
         },
         [&] { proxy.setSearchTerm(QStringLiteral("p")); }},
        {[&] {
            std::vector<Pack> shown;
            std::copy_if(packs.cbegin(), packs.cend(), std::back_inserter(shown),
                         [](const Pack &pack) { return pack.name.contains(QStringLiteral("pa"), Qt::CaseInsensitive); });
            // The proxies' rules are written for the view's descending order.
            std::stable_sort(shown.begin(), shown.end(), [&](const Pack &a, const Pack &b) { return less(b, a); });
        }});
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QRandomGenerator random(5000);

    // FTB, sorted by name in natural order.
    std::vector<FTB::Modpack> ftbPacks;
    QStandardItemModel ftbSource;
    for (int i = 0; i < rows; ++i) {
        FTB::Modpack pack;
        pack.id = i;
        pack.name = name(random, i);
        pack.plays = int(random.bounded(100000));
        pack.installs = int(random.bounded(100000));
        pack.versions.append(FTB::VersionEntry{i, QStringLiteral("1.0"), QStringLiteral("release"), 0, {}});
        auto *item = new QStandardItem(pack.name);
        item->setData(QVariant::fromValue(pack), Qt::UserRole);
        ftbSource.appendRow(item);
        ftbPacks.push_back(pack);
    }
    Ftb::FilterModel ftbProxy;
    ftbProxy.setSourceModel(&ftbSource);
    ftbProxy.setSorting(Ftb::Name);
    ftbProxy.sort(0, Qt::DescendingOrder);
    const Bench::Pair ftb = keystroke(ftbProxy, ftbPacks, [](const FTB::Modpack &l, const FTB::Modpack &r) {
        return StringUtils::naturalCompare(l.name, r.name, Qt::CaseSensitive) > 0;
    });

    // Legacy FTB, sorted by game version, through its own list model.
    std::vector<LegacyFTB::Modpack> legacyPacks;
    LegacyFTB::ModpackList legacyList;
    for (int i = 0; i < rows; ++i) {
        LegacyFTB::Modpack pack;
        pack.name = name(random, i);
        pack.mcVersion = gameVersion(random);
        pack.logo = QStringLiteral("logo%1.png").arg(i);
        legacyList.append(pack);
        legacyPacks.push_back(pack);
    }
    LegacyFTB::ListModel legacySource;
    legacySource.fill(legacyList);
    LegacyFTB::FilterModel legacyProxy;
    legacyProxy.setSourceModel(&legacySource);
    legacyProxy.sort(0, Qt::DescendingOrder);
    const Bench::Pair legacy = keystroke(legacyProxy, legacyPacks, [](const LegacyFTB::Modpack &l, const LegacyFTB::Modpack &r) {
        return Version(l.mcVersion) < Version(r.mcVersion);
    });

    Bench::printPair("ftb_proxy_keystroke", "ftb_proxy_stable_sort", "ftb_proxy_ratio_stable_sort", ftb);
    Bench::printPair("legacyftb_proxy_keystroke", "legacyftb_proxy_stable_sort", "legacyftb_proxy_ratio_stable_sort", legacy);
    return 0;
}
