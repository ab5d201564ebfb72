#include "ModListView.h"

ModListView::ModListView(QWidget *parent) : QTreeView(parent)
{
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setSortingEnabled(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderHidden(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    viewport()->setAcceptDrops(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void ModListView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    QHeaderView *head = header();
    head->setStretchLastSection(false);
    if (!model)
        return;
    const QString firstTitle = model->headerData(0, head->orientation(), Qt::DisplayRole).toString();
    const int sections = head->count();
    if (sections == 0)
        return;
    // An empty first title means a column of enable check boxes: the name is the second column.
    const int stretched = firstTitle.isEmpty() ? 1 : 0;
    for (int section = 0; section < sections; ++section)
        head->setSectionResizeMode(section, section == stretched ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void ModListView::setResizeModes(const QList<QHeaderView::ResizeMode> &modes)
{
    QHeaderView *head = header();
    for (int section = 0; section < modes.size() && section < head->count(); ++section)
        head->setSectionResizeMode(section, modes.at(section));
}
