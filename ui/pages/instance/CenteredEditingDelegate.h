#pragma once

#include <QStyledItemDelegate>

// The in-place rename editor of the screenshots grid: a framed line edit centred under the
// thumbnail, no wider than the grid cell. A view refills an open editor whenever its row
// changes (a thumbnail arriving, say); a name the player has begun to type is kept.
class CenteredEditingDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CenteredEditingDelegate)

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};
