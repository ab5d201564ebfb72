/*
 * Filters and orders the rows of a source model by the pack each row hands out under Qt::UserRole.
 * Both setters store their value and invalidate the proxy, which makes Qt ask filterAcceptsRow and
 * lessThan again. These two read the pack through packIn, and lessThan leaves the rule itself to
 * the static packLessThan, which needs no model.
 */
#include "AtlFilterModel.h"

#include <QLoggingCategory>

#include "core/StringUtils.h"
#include "core/Version.h"
#include "modplatform/atlauncher/ATLPackIndex.h"

namespace {
Q_LOGGING_CATEGORY(atlFilterC, "launcher.newinstance.atlauncher")
}

namespace {
// The pack inside a row's value, read in place: the sort compares every pair of rows again
// at each keystroke, and a copy of the pack per comparison would be most of its cost.
const ATLauncher::IndexedPack *packIn(const QVariant &data)
{
    if (data.metaType() != QMetaType::fromType<ATLauncher::IndexedPack>())
        return nullptr;
    // The pointer is good only while the QVariant it came from lives, so a caller has to hold the
    // variant until it is done with the pack.
    return static_cast<const ATLauncher::IndexedPack *>(data.constData());
}
}  // namespace

namespace Atl {

FilterModel::FilterModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    m_sortings.insert(tr("Sort by Popularity"), SortByPopularity);
    m_sortings.insert(tr("Sort by Game Version"), SortByGameVersion);
    m_sortings.insert(tr("Sort by Name"), SortByName);
}

QMap<QString, FilterModel::Sorting> FilterModel::getAvailableSortings() const
{
    return m_sortings;
}

QString FilterModel::translateCurrentSorting() const
{
    return m_sortings.key(m_currentSorting);
}

void FilterModel::setSorting(Sorting sorting)
{
    m_currentSorting = sorting;
    invalidate();
}

FilterModel::Sorting FilterModel::getCurrentSorting() const
{
    return m_currentSorting;
}

void FilterModel::setSearchTerm(const QString &term)
{
    m_searchTerm = term.trimmed();
    invalidate();
}

bool FilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_searchTerm.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QVariant data = sourceModel()->data(index, Qt::UserRole);
    const ATLauncher::IndexedPack *pack = packIn(data);
    if (!pack)
        return false;
    // The id is compared as text, so #12 finds pack 12 alone, while #012 or a lone # finds
    // nothing.
    if (m_searchTerm.startsWith(QLatin1Char('#')))
        return QString::number(pack->id) == QStringView(m_searchTerm).mid(1);
    return pack->name.contains(m_searchTerm, Qt::CaseInsensitive);
}

bool FilterModel::packLessThan(Sorting sorting, const QVariant &leftData, const QVariant &rightData)
{
    const ATLauncher::IndexedPack *left = packIn(leftData);
    const ATLauncher::IndexedPack *right = packIn(rightData);
    if (!left || !right)
        return false;
    switch (sorting) {
    // Less means further down, as the view sorts descending: with positions 5 and 1, 5 > 1 makes
    // the first pack the lesser one, so position 1 ends up on top.
    case SortByPopularity: return left->position > right->position;
    case SortByGameVersion: {
        // Every listed pack has a version; an empty list is only a guard.
        if (left->versions.isEmpty() || right->versions.isEmpty())
            return false;
        // Not reversed like the popularity rule, so descending order puts the higher Minecraft
        // version first. Only the first entry of each version list counts.
        return Version(left->versions.first().minecraft) < Version(right->versions.first().minecraft);
    }
    case SortByName: return StringUtils::naturalCompare(left->name, right->name, Qt::CaseSensitive) > 0;
    }
    qCWarning(atlFilterC) << "Invalid sorting set!";
    return false;
}

bool FilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return packLessThan(m_currentSorting, sourceModel()->data(left, Qt::UserRole), sourceModel()->data(right, Qt::UserRole));
}

}  // namespace Atl
