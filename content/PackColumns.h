#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QVariant>

#include "Resource.h"

class ResourceFolderModel;
class Task;

// The cells that the data-pack and resource-pack folder models answer alike: the pack image,
// the pack-format text, and every other column through the base model's column of the same
// meaning.
namespace PackColumns {

// `baseColumns` maps each column to the base model's column, -1 where it has none; the image
// is column 1. The index must be valid for the model, and its rows must be DataPack objects.
QVariant data(const ResourceFolderModel &model, const QModelIndex &index, int role, const QList<int> &baseColumns,
              int packFormatColumn, const QString &packFormatToolTip);

// The header of the same models: a width hint for the image column, the rest as the base has it.
QVariant headerData(const ResourceFolderModel &model, int section, Qt::Orientation orientation, int role);

// The parse task of a data or resource pack; null for any other resource.
Task *parseTask(int ticket, const Resource::Ptr &resource);

}  // namespace PackColumns
