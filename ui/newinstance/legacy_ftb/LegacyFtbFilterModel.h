#pragma once

#include "ui/newinstance/SortingFilterModel.h"

namespace LegacyFTB {

enum FilterSorting { SortByName = 0, SortByGameVersion = 1 };

// Searches one legacy FTB list by name, or by private code with a leading "#", and sorts it by
// name or game version, written for the view's descending order: names A to Z, newest game first.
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

}  // namespace LegacyFTB
