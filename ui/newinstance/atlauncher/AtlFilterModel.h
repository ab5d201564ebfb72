#pragma once

#include <QMap>
#include <QSortFilterProxyModel>
#include <QString>

namespace Atl {

// Searches and sorts the ATLauncher pack list locally: typing and sorting never ask the server.
// The comparisons are written for the view's default order, column 0 descending.
class FilterModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterModel)
public:
    enum Sorting { SortByPopularity = 0, SortByGameVersion = 1, SortByName = 2 };

    explicit FilterModel(QObject *parent = nullptr);

    // Translated label to sorting, in the order of the labels.
    QMap<QString, Sorting> getAvailableSortings() const;
    // The label of the current sorting; empty when it has none.
    QString translateCurrentSorting() const;
    void setSorting(Sorting sorting);
    Sorting getCurrentSorting() const;
    // Kept trimmed. "#" and a number looks for the pack with that id.
    void setSearchTerm(const QString &term);

    // The sort rule over two packs of the list; exposed so the rule can be timed alone.
    static bool packLessThan(Sorting sorting, const QVariant &left, const QVariant &right);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QMap<QString, Sorting> m_sortings;
    Sorting m_currentSorting = SortByPopularity;
    QString m_searchTerm;
};

}  // namespace Atl
