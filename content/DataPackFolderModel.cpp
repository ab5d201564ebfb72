#include "DataPackFolderModel.h"

#include "DataPack.h"
#include "PackColumns.h"

namespace {
constexpr int columns = 5;
constexpr int packFormatColumn = 3;
}  // namespace

DataPackFolderModel::DataPackFolderModel(const QString &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                                         QObject *parent)
    : ResourceFolderModel(QDir(dir), owner, isIndexed, createDir, parent)
{
    m_columnNames = {"Enable", "Image", "Name", "Pack Format", "Last Modified"};
    m_translatedColumnNames = {tr("Enable"), tr("Image"), tr("Name"), tr("Pack Format"), tr("Last Modified")};
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME, SortType::NAME, SortType::PACK_FORMAT, SortType::DATE};
    m_columnResizeModes = {QHeaderView::Interactive, QHeaderView::Interactive, QHeaderView::Stretch,
                           QHeaderView::Interactive, QHeaderView::Interactive};
    m_hideableColumns = {false, true, false, true, true};
    m_columnToolTips = {tr("Is the data pack enabled? (Only valid for ZIPs)"),
                        QString(),
                        tr("The name of the data pack."),
                        tr("The data pack format ID, as well as the Minecraft versions it was designed for."),
                        tr("The date and time this data pack was last changed (or added).")};
}

int DataPackFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant DataPackFolderModel::data(const QModelIndex &index, int role) const
{
    if (!validateIndex(index))
        return {};
    // Enable, Name and Last Modified are the base's columns 0, 1 and 2.
    return PackColumns::data(*this, index, role, {0, -1, 1, -1, 2}, packFormatColumn,
                             tr("The data pack format ID, as well as the Minecraft versions it was designed for."));
}

QVariant DataPackFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return PackColumns::headerData(*this, section, orientation, role);
}

Resource *DataPackFolderModel::createResource(const QFileInfo &file)
{
    return new DataPack(file);
}

Task *DataPackFolderModel::createParseTask(const Resource::Ptr &resource)
{
    return PackColumns::parseTask(m_nextResolutionTicket.load(), resource);
}
