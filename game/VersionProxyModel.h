#pragma once

#include "core/PathFilter.h"
#include "versions/BaseVersionList.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>

class VersionFilterModel;

// A version list as a sorted, filtered, searchable table for the version views: one column per
// kind of data the list provides, newest first, the recommended and latest versions marked and
// the installed one named so.
class VersionProxyModel final : public QAbstractProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionProxyModel)

public:
    enum Column { VersionColumn, ArchitectureColumn, PathColumn, JavaNameColumn, MajorVersionColumn, ReleasedColumn,
                  BranchColumn, TypeColumn };
    // A predicate on the text of one role: true keeps the row.
    using Filter = PathFilter;
    using FilterMap = QHash<BaseVersionList::ModelRoles, Filter>;

    explicit VersionProxyModel(QObject *parent = nullptr);
    ~VersionProxyModel() override;

    // Anything but a BaseVersionList (null included) leaves no columns and no rows.
    void setSourceModel(QAbstractItemModel *sourceModel) override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The last recommended row; row 0 when none is or the list has no recommended role
    // (invalid for an empty table).
    QModelIndex getRecommended() const;
    // The last row whose version text is `version`; invalid when none.
    QModelIndex getVersion(const QString &version) const;

    // `filter` must be callable; it replaces an earlier one for the same role.
    void setFilter(BaseVersionList::ModelRoles role, Filter filter);
    void setSearch(const QString &search);
    // Drops the filters and the search.
    void clearFilters();
    const FilterMap &filters() const { return filterMap; }
    QString search() const { return searchText; }
    // Views show the mark on their next repaint.
    void setCurrentVersion(const QString &version) { currentVersion = version; }

private slots:
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

private:
    friend class VersionFilterModel;

    QVariant sourceValue(const QModelIndex &index, int role) const;
    bool filterAccepts(const QModelIndex &listIndex) const;

    QList<Column> columnKinds;
    FilterMap filterMap;
    QString searchText;
    BaseVersionList::RoleList providedRoles;
    VersionFilterModel *filterModel;
    bool showsRecommended = false;
    bool showsLatest = false;
    QString currentVersion;

    // Set while the proxy announces a change of list itself, so the inner reset is not relayed twice.
    bool m_replacingList = false;
    // The proxy's persistent indexes and their inner rows across a re-sort of the inner model.
    QModelIndexList m_layoutProxyIndexes;
    QList<QPersistentModelIndex> m_layoutInnerIndexes;
};
