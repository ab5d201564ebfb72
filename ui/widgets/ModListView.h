#pragma once

#include <QHeaderView>
#include <QList>
#include <QTreeView>

// The tree view of the flat resource lists (mods, packs, components): the view settings they
// share, and column widths taken from the model's first header.
class ModListView final : public QTreeView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModListView)
public:
    explicit ModListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Section i gets entry i; sections past the list keep their modes.
    void setResizeModes(const QList<QHeaderView::ResizeMode> &modes);
};
