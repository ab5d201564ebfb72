#pragma once

#include <QAbstractItemView>
#include <QStyledItemDelegate>
#include <QTest>

// Clicks on the check box of a row the way a person does: at the indicator the view draws.
namespace FileTreeClicks {

class ItemOptions : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::initStyleOption;
};

inline QPoint checkBoxCentre(QAbstractItemView &view, const QModelIndex &index)
{
    view.scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    ItemOptions().initStyleOption(&option, index);
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view).center();
}

inline void clickCheckBox(QAbstractItemView &view, const QModelIndex &index)
{
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, checkBoxCentre(view, index));
}

}  // namespace FileTreeClicks
