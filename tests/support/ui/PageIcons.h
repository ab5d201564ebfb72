#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QStringList>
#include <QWidget>

// The pages of a page container (a window's or a dialog's list of pages) whose row shows no
// picture at the list's icon size: a null icon, or one that draws only transparent pixels.
inline QStringList pagesWithoutIcon(QWidget *host)
{
    QStringList blank;
    auto *list = host->findChild<QListView *>();
    if (!list || !list->model())
        return {QStringLiteral("(no page list)")};
    const QAbstractItemModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QImage picture = index.data(Qt::DecorationRole).value<QIcon>().pixmap(list->iconSize()).toImage();
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = picture.pixelColor(x, y).alpha() > 0;
        if (!drawn)
            blank << index.data(Qt::DisplayRole).toString();
    }
    return blank;
}
