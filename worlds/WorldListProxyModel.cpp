/*
 * Passes item data through to the source model, except for the name column's decoration, where it
 * turns the row's icon path into a QIcon.
 */
#include "WorldListProxyModel.h"

#include <QIcon>

#include "WorldList.h"

QVariant WorldListProxyModel::data(const QModelIndex &index, int role) const
{
    const QModelIndex source = mapToSource(index);
    auto *worlds = qobject_cast<WorldList *>(sourceModel());
    if (!worlds || role != Qt::DecorationRole || index.column() != WorldList::NameColumn)
        return sourceModel() ? sourceModel()->data(source, role) : QVariant();
    const QString iconFile = worlds->data(source, WorldList::IconFileRole).toString();
    // Tests for a null string, not an empty one: an empty path that is not null still goes to
    // QIcon.
    if (iconFile.isNull())
        return QIcon::fromTheme(QStringLiteral("unknown_server"));
    return QIcon(iconFile);
}
