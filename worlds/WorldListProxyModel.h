#pragma once

#include <QSortFilterProxyModel>

// The worlds table as the worlds page sorts it, each world shown with its own icon.
class WorldListProxyModel final : public QSortFilterProxyModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorldListProxyModel)

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The name column's decoration is the world's icon file, or the theme's "unknown_server".
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
