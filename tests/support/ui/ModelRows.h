#pragma once

#include <QAbstractItemModel>
#include <QPersistentModelIndex>
#include <QTest>

// Finding rows by their text in models that load lazily (the file trees of the exports).
namespace ModelRows {

// The row under `parent` whose display text is `name`; invalid when there is none.
inline QModelIndex child(const QAbstractItemModel &model, const QModelIndex &parent, const QString &name)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

// Waits up to ten seconds for the row to load. The parent is persistent because the rows move
// while they load and sort.
inline QPersistentModelIndex waitForChild(const QAbstractItemModel &model, const QPersistentModelIndex &parent, const QString &name)
{
    QPersistentModelIndex found;
    QTest::qWaitFor([&] { return (found = child(model, parent, name)).isValid(); }, 10000);
    return found;
}

}  // namespace ModelRows
