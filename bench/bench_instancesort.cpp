// Sorting 2,000 instances in 40 groups through the instance sort proxy, by name and by last
// launch, against std::sort of the same (group, name, last launch) records with the same rule:
// the natural, case-blind order of the groups, then a QCollator set up as the proxy's (numeric,
// case-blind, English where the system has no language) or the launch time. The ratio is the
// proxy's own cost: its model lookups and the setting it reads at every comparison.
#include <QCollator>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include "BenchUtil.h"
#include "GeneratedInstances.h"
#include "core/GlobalSettingKeys.h"
#include "core/StringUtils.h"
#include "instances/BaseInstance.h"
#include "instances/InstanceList.h"
#include "ui/instanceview/InstanceProxyModel.h"

namespace {

constexpr int count = 2000;
constexpr int groups = 40;

struct Record {
    QString group;
    QString name;
    qint64 lastLaunch = 0;
};

QCollator proxyCollator()
{
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The proxy's order, on records.
void sortRecords(std::vector<Record> &records, const QCollator &collator, bool byLaunch)
{
    std::sort(records.begin(), records.end(), [&](const Record &left, const Record &right) {
        if (left.group != right.group) {
            const int order = StringUtils::naturalCompare(left.group, right.group, Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
        if (byLaunch)
            return left.lastLaunch > right.lastLaunch;
        return collator.compare(left.name, right.name) < 0;
    });
}

// The proxy's rows in order as records, to check that both sorts agree.
std::vector<Record> proxyOrder(const InstanceProxyModel &proxy)
{
    std::vector<Record> out;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        const QModelIndex index = proxy.index(row, 0);
        const auto *instance = static_cast<BaseInstance *>(index.data(InstanceList::InstancePointerRole).value<void *>());
        out.push_back({index.data(InstanceList::GroupRole).toString(), instance->name(), instance->lastLaunch()});
    }
    return out;
}

bool sameOrder(const std::vector<Record> &a, const std::vector<Record> &b, bool byLaunch)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Equal keys may stand in either order.
        if (a[i].group != b[i].group || (byLaunch ? a[i].lastLaunch != b[i].lastLaunch : a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0))
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\ndefault.warning=false"));
    QStandardPaths::setTestModeEnabled(true);
    InstanceList::setGameInstanceFactory(&TestInstances::makeGameLike);

    QTemporaryDir dir;
    const QString instancesDir = dir.filePath(QStringLiteral("instances"));
    if (!GeneratedInstances::make(instancesDir, count, groups)) {
        std::printf("could not write the generated instances\n");
        return 1;
    }
    auto global = TestInstances::makeGlobalSettings(dir.filePath(QStringLiteral("global.cfg")));
    global->registerSetting(GlobalSettingKeys::InstSortMode);
    InstanceList list(global, instancesDir);
    list.loadList();

    std::vector<Record> records;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QModelIndex index = list.index(row, 0);
        const auto *instance = static_cast<BaseInstance *>(index.data(InstanceList::InstancePointerRole).value<void *>());
        records.push_back({index.data(InstanceList::GroupRole).toString(), instance->name(), instance->lastLaunch()});
    }
    const QCollator collator = proxyCollator();

    for (const bool byLaunch : {false, true}) {
        global->set(GlobalSettingKeys::InstSortMode, byLaunch ? QStringLiteral("LastLaunch") : QStringLiteral("Name"));
        {
            InstanceProxyModel proxy(nullptr, nullptr, global);
            proxy.setSourceModel(&list);
            proxy.sort(0, Qt::AscendingOrder);
            std::vector<Record> expected = records;
            sortRecords(expected, collator, byLaunch);
            // A reference that sorts by another rule measures another job: no ratio then.
            if (list.rowCount() != count || !sameOrder(proxyOrder(proxy), expected, byLaunch)) {
                std::printf("instancesort: the proxy's order differs from the records' order\n");
                return 1;
            }
        }
        const Bench::Pair pair = Bench::inTurns(
            5,
            {[&] {
                InstanceProxyModel proxy(nullptr, nullptr, global);
                proxy.setSourceModel(&list);
                proxy.sort(0, Qt::AscendingOrder);
            }},
            {[&] {
                std::vector<Record> copy = records;
                sortRecords(copy, collator, byLaunch);
            }});
        const QByteArray prefix = byLaunch ? "instancesort_launch" : "instancesort_name";
        Bench::print((prefix + "_proxy_ms").constData(), pair.oursMs, "ms");
        Bench::print((prefix + "_std_sort_ms").constData(), pair.toolMs, "ms");
        Bench::printRatio((prefix + "_ratio_std_sort").constData(), pair);
    }
    return 0;
}
