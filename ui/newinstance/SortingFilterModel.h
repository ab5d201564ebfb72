#pragma once

#include <QMap>
#include <QSortFilterProxyModel>
#include <QString>

// What the pack pages' sort and filter proxies share: the sortings offered by their labels,
// the current one, and the search term, kept trimmed. Each proxy says what a term matches and
// how two packs compare; a change of either filters and sorts the whole list again.
template <typename Sorting>
class SortingFilterModel : public QSortFilterProxyModel {
public:
    // Label to sorting, in the labels' text order.
    QMap<QString, Sorting> getAvailableSortings() const { return m_sortings; }
    // The first label, in that order, of the current sorting; empty when none has one.
    QString translateCurrentSorting() const { return m_sortings.key(m_currentSorting); }
    void setSorting(Sorting sorting)
    {
        m_currentSorting = sorting;
        invalidate();
    }
    Sorting getCurrentSorting() const { return m_currentSorting; }
    void setSearchTerm(const QString &term)
    {
        m_searchTerm = term.trimmed();
        invalidate();
    }

protected:
    SortingFilterModel(QObject *parent, Sorting initial) : QSortFilterProxyModel(parent), m_currentSorting(initial) {}

    const QString &searchTerm() const { return m_searchTerm; }
    // The record of a source row, as the list model hands it under Qt::UserRole.
    template <typename Pack>
    Pack packAt(const QModelIndex &sourceIndex) const
    {
        return sourceModel()->data(sourceIndex, Qt::UserRole).template value<Pack>();
    }
    template <typename Pack>
    Pack packAt(int sourceRow, const QModelIndex &sourceParent) const
    {
        return packAt<Pack>(sourceModel()->index(sourceRow, 0, sourceParent));
    }

    QMap<QString, Sorting> m_sortings;

private:
    Sorting m_currentSorting;
    QString m_searchTerm;
};
