#pragma once

#include <QFileInfo>
#include <QTest>

#include "versions/BaseVersionList.h"
#include "ui/widgets/VersionListView.h"
#include "ui/widgets/VersionSelectWidget.h"

// The row of a list of Java installations whose executable is `java` (compared as real files);
// -1 while the list does not show it.
inline int javaRow(VersionSelectWidget *list, const QString &java)
{
    QAbstractItemModel *model = list->view()->model();
    const QString wanted = QFileInfo(java).canonicalFilePath();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QString path = model->data(model->index(row, 0), BaseVersionList::PathRole).toString();
        if (QFileInfo(path).canonicalFilePath() == wanted)
            return row;
    }
    return -1;
}

// Clicks a row of the list, where a person clicks it.
inline void clickRow(VersionSelectWidget *list, int row)
{
    VersionListView *view = list->view();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
}
