/*
 * Answers cells, headers and parse tasks for models of packs. data() settles the pack's own cells
 * and the row background first; whatever is left goes to the base model under a translated column
 * number, and a column without a counterpart gives an empty value.
 */
#include "PackColumns.h"

#include <QBrush>
#include <QSize>

#include "DataPack.h"
#include "LocalDataPackParseTask.h"
#include "ResourceFolderModel.h"

namespace {
constexpr int imageColumn = 1;
}

QVariant PackColumns::data(const ResourceFolderModel &model, const QModelIndex &index, int role,
                           const QList<int> &baseColumns, int packFormatColumn, const QString &packFormatToolTip)
{
    const int row = index.row();
    const int column = index.column();
    const auto &pack = static_cast<const DataPack &>(model.at(row));

    switch (role) {
        case Qt::DisplayRole:
            if (column == packFormatColumn)
                return pack.packFormatStr();
            break;
        case Qt::DecorationRole:
            if (column == imageColumn)
                return pack.image(QSize(32, 32), Qt::KeepAspectRatioByExpanding);
            break;
        case Qt::ToolTipRole:
            if (column == packFormatColumn)
                return packFormatToolTip;
            break;
        case Qt::BackgroundRole:
            return model.rowBackground(row);
        case Qt::SizeHintRole:
            if (column == imageColumn)
                return QSize(32, 32);
            break;
        default:
            break;
    }
    // With baseColumns {0, -1, 1, -1, 2}, column 2 reads base column 1, while column 3 gives -1; a
    // column past the end of the list gives -1 too.
    const int baseColumn = baseColumns.value(column, -1);
    if (baseColumn < 0)
        return {};
    // The qualified call skips virtual dispatch; a plain data() would re-enter the override that
    // calls this function and translate the column again.
    return model.ResourceFolderModel::data(model.index(row, baseColumn), role);
}

QVariant PackColumns::headerData(const ResourceFolderModel &model, int section, Qt::Orientation orientation, int role)
{
    if (role == Qt::SizeHintRole)
        return section == imageColumn ? QVariant(QSize(64, 0)) : QVariant();
    return model.ResourceFolderModel::headerData(section, orientation, role);
}

Task *PackColumns::parseTask(int ticket, const Resource::Ptr &resource)
{
    DataPack::Ptr pack(resource.objectCast<DataPack>());
    if (!pack)
        return nullptr;
    return new LocalDataPackParseTask(ticket, pack);
}
