#pragma once

#include "ui/newinstance/SortingFilterModel.h"

namespace FTBImportAPP {

enum FilterSorting { ByName = 0, ByGameVersion = 1 };

// Searches the FTB app's instances by name and sorts them by name or game version, written for
// the view's descending order: names A to Z, newest game first.
class FilterModel final : public SortingFilterModel<FilterSorting> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterModel)
public:
    using Sorting = FilterSorting;
    using enum FilterSorting;

    explicit FilterModel(QObject *parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

}  // namespace FTBImportAPP
