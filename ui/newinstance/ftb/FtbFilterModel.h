#pragma once

#include "ui/newinstance/SortingFilterModel.h"

namespace Ftb {

enum FilterSorting { Plays = 0, Installs = 1, Name = 2 };

// Searches the FTB catalogue by name and sorts it by plays, installs or name. The comparisons
// are written for the view's default descending order: most plays first, names A to Z.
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

}  // namespace Ftb
