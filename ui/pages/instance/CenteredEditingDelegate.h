#pragma once

#include <QStyledItemDelegate>

// The in-place rename editor of the screenshots grid: a framed line edit centred under the
// thumbnail, no wider than the grid cell.
class CenteredEditingDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CenteredEditingDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
