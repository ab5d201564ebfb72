#pragma once

#include <QFileSystemModel>

// The screenshots folder as a file model: files dragged out of the folder onto its own view
// are never dropped back into it.
class ScreenshotsFSModel final : public QFileSystemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenshotsFSModel)

public:
    using QFileSystemModel::QFileSystemModel;

    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const override;
};
