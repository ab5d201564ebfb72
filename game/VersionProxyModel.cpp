/*
 * Presents a flat version list as a table whose columns depend on the roles the list provides.
 * Data passes through two layers: an inner model sorts and filters the list's rows, and the proxy
 * spreads the roles of each remaining row over columns. Proxy row n is always inner row n, so
 * change signals from the inner model are passed on with the same row numbers. The filters and the
 * search text live in the proxy, and the inner model calls back for each row, so every change to
 * them must be followed by a refilter.
 */
#include "VersionProxyModel.h"

#include "versions/meta/VersionList.h"

#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QSortFilterProxyModel>

// Sorts the list newest first and asks the proxy which rows pass; the proxy's filters and search
// live in the proxy, so changing them is one re-filter here.
class VersionFilterModel final : public QSortFilterProxyModel {
public:
    explicit VersionFilterModel(VersionProxyModel *parent) : QSortFilterProxyModel(parent), owner(parent) {}

    // `invalidateFilter` is protected in Qt's class; this opens it to the proxy.
    void refilter() { invalidateFilter(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        // The index passed on belongs to the version list itself, not to this model, so the
        // proxy's filter reads unfiltered data.
        return owner->filterAccepts(sourceModel()->index(sourceRow, 0, sourceParent));
    }

private:
    VersionProxyModel *owner;
};

namespace {

// The role whose value a column shows.
int roleOf(VersionProxyModel::Column column)
{
    switch (column) {
    case VersionProxyModel::VersionColumn: return BaseVersionList::VersionRole;
    case VersionProxyModel::ArchitectureColumn: return BaseVersionList::ArchitectureRole;
    case VersionProxyModel::PathColumn: return BaseVersionList::PathRole;
    case VersionProxyModel::JavaNameColumn: return BaseVersionList::JavaNameRole;
    case VersionProxyModel::MajorVersionColumn: return BaseVersionList::JavaMajorRole;
    case VersionProxyModel::ReleasedColumn: return Meta::VersionList::TimeRole;
    case VersionProxyModel::BranchColumn: return BaseVersionList::BranchRole;
    case VersionProxyModel::TypeColumn: return BaseVersionList::TypeRole;
    }
    // Reached only by a value outside the enum; -1 is no role of the list.
    return -1;
}

// The columns in table order, each with the role whose presence adds it.
const QList<VersionProxyModel::Column> &columnOrder()
{
    static const QList<VersionProxyModel::Column> order{
        VersionProxyModel::VersionColumn,  VersionProxyModel::ArchitectureColumn, VersionProxyModel::PathColumn,
        VersionProxyModel::JavaNameColumn, VersionProxyModel::MajorVersionColumn, VersionProxyModel::ReleasedColumn,
        VersionProxyModel::BranchColumn,   VersionProxyModel::TypeColumn,
    };
    return order;
}

QString headerOf(VersionProxyModel::Column column)
{
    switch (column) {
    case VersionProxyModel::VersionColumn: return VersionProxyModel::tr("Version");
    case VersionProxyModel::ArchitectureColumn: return VersionProxyModel::tr("Architecture");
    case VersionProxyModel::PathColumn: return VersionProxyModel::tr("Path");
    case VersionProxyModel::JavaNameColumn: return VersionProxyModel::tr("Java Name");
    case VersionProxyModel::MajorVersionColumn: return VersionProxyModel::tr("Major Version");
    case VersionProxyModel::ReleasedColumn: return VersionProxyModel::tr("Released");
    case VersionProxyModel::BranchColumn: return VersionProxyModel::tr("Branch");
    case VersionProxyModel::TypeColumn: return VersionProxyModel::tr("Type");
    }
    return {};
}

QString headerToolTipOf(VersionProxyModel::Column column)
{
    switch (column) {
    case VersionProxyModel::VersionColumn: return VersionProxyModel::tr("The name of the version.");
    case VersionProxyModel::ArchitectureColumn: return VersionProxyModel::tr("CPU Architecture");
    case VersionProxyModel::PathColumn: return VersionProxyModel::tr("Filesystem path to this version");
    case VersionProxyModel::JavaNameColumn: return VersionProxyModel::tr("The alternative name of the Java version");
    case VersionProxyModel::MajorVersionColumn: return VersionProxyModel::tr("The Java major version");
    case VersionProxyModel::ReleasedColumn: return VersionProxyModel::tr("Release date of this version");
    case VersionProxyModel::BranchColumn: return VersionProxyModel::tr("The version's branch");
    case VersionProxyModel::TypeColumn: return VersionProxyModel::tr("The version's type");
    }
    return {};
}

// Keeps the texts of marked and unmarked rows aligned; made once per process.
QPixmap placeholder()
{
    const QString key = QStringLiteral("placeholder");
    QPixmap pixmap;
    // The cache may evict its entries, so a miss can also mean that the pixmap has to be made
    // again.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace

// Wires the inner model to the proxy before any list exists. Each "about to" signal is connected
// along with its closing signal, because Qt requires the begin and end calls of a model change to
// come in pairs.
VersionProxyModel::VersionProxyModel(QObject *parent) : QAbstractProxyModel(parent)
{
    filterModel = new VersionFilterModel(this);
    filterModel->setSortRole(BaseVersionList::SortRole);
    // The inner model remembers this sort column and order, so the one call also covers lists that
    // are set later.
    filterModel->sort(0, Qt::DescendingOrder);
    connect(filterModel, &QAbstractItemModel::dataChanged, this, &VersionProxyModel::sourceDataChanged);
    connect(filterModel, &QAbstractItemModel::rowsAboutToBeInserted, this,
            &VersionProxyModel::sourceRowsAboutToBeInserted);
    connect(filterModel, &QAbstractItemModel::rowsInserted, this, &VersionProxyModel::sourceRowsInserted);
    connect(filterModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &VersionProxyModel::sourceRowsAboutToBeRemoved);
    connect(filterModel, &QAbstractItemModel::rowsRemoved, this, &VersionProxyModel::sourceRowsRemoved);
    connect(filterModel, &QAbstractItemModel::modelAboutToBeReset, this, &VersionProxyModel::sourceAboutToBeReset);
    connect(filterModel, &QAbstractItemModel::modelReset, this, &VersionProxyModel::sourceReset);
    // The inner model re-sorts when a version's release time arrives; views must follow.
    connect(filterModel, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &VersionProxyModel::sourceLayoutAboutToBeChanged);
    connect(filterModel, &QAbstractItemModel::layoutChanged, this, &VersionProxyModel::sourceLayoutChanged);
    // The base version is called by name, because the override below expects a version list and
    // would take the inner model for none.
    QAbstractProxyModel::setSourceModel(filterModel);
}

VersionProxyModel::~VersionProxyModel() = default;

// Puts a new list under the inner model and derives the columns from its roles. A null pointer or
// a model that is not a `BaseVersionList` leaves the table with no rows and no columns.
void VersionProxyModel::setSourceModel(QAbstractItemModel *sourceModel)
{
    auto *list = qobject_cast<BaseVersionList *>(sourceModel);
    // One reset around the new columns and the new rows, so no view sees the one without the other.
    beginResetModel();
    // The inner model sends its own reset signals while its source changes. The flag makes the
    // reset slots ignore them, as the proxy's reset is already open and must not be nested.
    m_replacingList = true;
    columnKinds.clear();
    if (list) {
        providedRoles = list->providesRoles();
        // Walking the fixed order keeps the columns stable however the list orders its roles. A
        // list with only `VersionRole` and `TimeRole` gets Version as column 0 and Released as
        // column 1.
        for (const Column column : columnOrder()) {
            if (providedRoles.contains(roleOf(column)))
                columnKinds.append(column);
        }
        if (providedRoles.contains(BaseVersionList::RecommendedRole))
            showsRecommended = true;
        if (providedRoles.contains(BaseVersionList::LatestRole))
            showsLatest = true;
    } else {
        providedRoles.clear();
    }
    filterModel->setSourceModel(list);
    m_replacingList = false;
    endResetModel();
}

// The table is flat, so row and column identify a cell and the index needs no internal pointer. A
// valid parent or a position outside the table gives an invalid index.
QModelIndex VersionProxyModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || row >= filterModel->rowCount() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex VersionProxyModel::parent(const QModelIndex &) const
{
    return {};
}

int VersionProxyModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : filterModel->rowCount();
}

int VersionProxyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnKinds.size());
}

// The source here is the inner model, not the version list. All columns of a row map to its column
// 0, because the values are told apart by role.
QModelIndex VersionProxyModel::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid())
        return {};
    return filterModel->index(proxyIndex.row(), 0);
}

// The result is in column 0, so mapping a cell to the source and back keeps its row but loses its
// column.
QModelIndex VersionProxyModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    return index(sourceIndex.row(), 0);
}

QVariant VersionProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnKinds.size())
        return {};
    if (role == Qt::DisplayRole)
        return headerOf(columnKinds.at(section));
    if (role == Qt::ToolTipRole)
        return headerToolTipOf(columnKinds.at(section));
    return {};
}

// Uses only the row of `index`; the role alone picks the value, whichever column was asked for.
QVariant VersionProxyModel::sourceValue(const QModelIndex &index, int role) const
{
    return filterModel->data(filterModel->index(index.row(), 0), role);
}

QVariant VersionProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columnKinds.size())
        return {};
    const Column column = columnKinds.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        if (column == VersionColumn) {
            const QString version = sourceValue(index, BaseVersionList::VersionRole).toString();
            // The mark is added to the displayed text only. Code that needs the bare name can ask
            // for `VersionRole`, which the default branch passes through when the list provides
            // it.
            if (!currentVersion.isEmpty() && version == currentVersion)
                return tr("%1 (installed)").arg(version);
            return version;
        }
        // The time of day is dropped here, while the list's own `TimeRole` keeps it.
        if (column == ReleasedColumn)
            return sourceValue(index, Meta::VersionList::TimeRole).toDateTime().date();
        return sourceValue(index, roleOf(column));
    }
    case Qt::DecorationRole: {
        // The icons depend on the recommended role: a list without it shows none, not even for the
        // latest version. A version that is both recommended and latest gets the star, as that
        // test comes first.
        if (column != VersionColumn || !showsRecommended)
            return {};
        if (sourceValue(index, BaseVersionList::RecommendedRole).toBool())
            return QIcon::fromTheme(QStringLiteral("star"));
        if (showsLatest && sourceValue(index, BaseVersionList::LatestRole).toBool())
            return QIcon::fromTheme(QStringLiteral("bug"));
        return placeholder();
    }
    case Qt::ToolTipRole: {
        if (column == VersionColumn && showsRecommended) {
            if (sourceValue(index, BaseVersionList::RecommendedRole).toBool())
                return tr("Recommended");
            if (showsLatest && sourceValue(index, BaseVersionList::LatestRole).toBool())
                return tr("Latest");
        }
        // A path too long for its column is elided; the tool tip holds it whole.
        if (column == PathColumn)
            return sourceValue(index, BaseVersionList::PathRole);
        return sourceValue(index, BaseVersionList::VersionIdRole);
    }
    default:
        // Roles the list provides pass through unchanged for every column, so callers can read
        // them from any cell in the row.
        if (providedRoles.contains(role))
            return sourceValue(index, role);
        return {};
    }
}

// Looks only at rows that pass the filters. Without the role, or with no row marked, the result is
// row 0, the top of the sorted list; in an empty table it is an invalid index. If rows 1 and 4 are
// both marked, the later one, 4, is returned.
QModelIndex VersionProxyModel::getRecommended() const
{
    if (!providedRoles.contains(BaseVersionList::RecommendedRole))
        return index(0, 0);
    int recommended = 0;
    for (int row = 0; row < rowCount(); ++row) {
        if (sourceValue(index(row, 0), BaseVersionList::RecommendedRole).toBool())
            recommended = row;
    }
    return index(recommended, 0);
}

// Compares the whole name, including case. The result is invalid when no row matches, which
// includes a version hidden by the current filters, and the last match counts when there are
// several.
QModelIndex VersionProxyModel::getVersion(const QString &version) const
{
    QModelIndex found;
    for (int row = 0; row < rowCount(); ++row) {
        if (sourceValue(index(row, 0), BaseVersionList::VersionRole).toString() == version)
            found = index(row, 0);
    }
    return found;
}

// A row must pass the search and every filter. The search looks for a case-insensitive part of the
// version name, so "FORGE" finds "forge-1". Filters receive their role's value as a string, which
// is empty when the list has no such value.
bool VersionProxyModel::filterAccepts(const QModelIndex &listIndex) const
{
    if (!searchText.isEmpty()
        && !listIndex.data(BaseVersionList::VersionRole).toString().contains(searchText, Qt::CaseInsensitive))
        return false;
    for (auto it = filterMap.cbegin(); it != filterMap.cend(); ++it) {
        if (!it.value()(listIndex.data(it.key()).toString()))
            return false;
    }
    return true;
}

void VersionProxyModel::setFilter(BaseVersionList::ModelRoles role, Filter filter)
{
    // Each role holds one filter; setting it again replaces the earlier one, while filters on
    // other roles stay in force.
    filterMap.insert(role, std::move(filter));
    filterModel->refilter();
}

void VersionProxyModel::setSearch(const QString &search)
{
    searchText = search;
    filterModel->refilter();
}

void VersionProxyModel::clearFilters()
{
    // Both are emptied before the one refilter, so views never see a state with only half of the
    // conditions removed.
    filterMap.clear();
    searchText.clear();
    filterModel->refilter();
}

void VersionProxyModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Without columns there is no last cell to name, so nothing is emitted.
    if (topLeft.parent() != bottomRight.parent() || columnKinds.isEmpty())
        return;
    // A change in the inner model's single used column can affect any cell built from that row, so
    // the range is widened to all columns.
    emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
}

void VersionProxyModel::sourceAboutToBeReset()
{
    if (!m_replacingList)
        beginResetModel();
}

void VersionProxyModel::sourceReset()
{
    if (!m_replacingList)
        endResetModel();
}

void VersionProxyModel::sourceRowsAboutToBeInserted(const QModelIndex &, int first, int last)
{
    // The inner model announces the rows before adding them, which is when Qt wants this call.
    // `first` and `last` are inclusive and need no conversion, as both models number rows alike.
    beginInsertRows(QModelIndex(), first, last);
}

void VersionProxyModel::sourceRowsInserted(const QModelIndex &, int, int)
{
    endInsertRows();
}

void VersionProxyModel::sourceRowsAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    // Runs while the inner model still has the rows, so views can read them one last time.
    beginRemoveRows(QModelIndex(), first, last);
}

void VersionProxyModel::sourceRowsRemoved(const QModelIndex &, int, int)
{
    endRemoveRows();
}

// Prepares a re-sort, during which selections and other persistent indexes must stay on their
// versions. Each one is paired, by position in two lists, with a persistent index of the inner
// model, which Qt updates as the rows move.
void VersionProxyModel::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    // Collected after the signal, so that indexes which views make persistent in response to it
    // are included.
    m_layoutProxyIndexes = persistentIndexList();
    m_layoutInnerIndexes.clear();
    for (const QModelIndex &proxyIndex : std::as_const(m_layoutProxyIndexes))
        m_layoutInnerIndexes.append(QPersistentModelIndex(mapToSource(proxyIndex)));
}

// Moves each saved index to its version's new row. A cell at row 0, column 2 whose version went to
// row 3 becomes row 3, column 2.
void VersionProxyModel::sourceLayoutChanged()
{
    QModelIndexList moved;
    for (qsizetype i = 0; i < m_layoutProxyIndexes.size(); ++i) {
        const QPersistentModelIndex &inner = m_layoutInnerIndexes.at(i);
        // The column comes from the old proxy index, since the inner index has only column 0. A
        // row that is gone yields an invalid index.
        moved.append(inner.isValid() ? index(inner.row(), m_layoutProxyIndexes.at(i).column()) : QModelIndex());
    }
    // Must happen before `layoutChanged`, because views read their persistent indexes again when
    // it arrives.
    changePersistentIndexList(m_layoutProxyIndexes, moved);
    m_layoutProxyIndexes.clear();
    m_layoutInnerIndexes.clear();
    emit layoutChanged();
}
