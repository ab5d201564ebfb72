#include "ResourcePackFolderModel.h"

#include "PackColumns.h"
#include "ResourcePack.h"

namespace {
constexpr int columns = 7;
constexpr int packFormatColumn = 3;
}  // namespace

ResourcePackFolderModel::ResourcePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed,
                                                 bool createDir, QObject *parent)
    : ResourceFolderModel(dir, owner, isIndexed, createDir, parent)
{
    m_columnNames = {"Enable", "Image", "Name", "Pack Format", "Last Modified", "Provider", "Size"};
    m_translatedColumnNames = {tr("Enable"),        tr("Image"),    tr("Name"), tr("Pack Format"),
                               tr("Last Modified"), tr("Provider"), tr("Size")};
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME, SortType::NAME,    SortType::PACK_FORMAT,
                        SortType::DATE,    SortType::PROVIDER, SortType::SIZE};
    m_columnResizeModes = {QHeaderView::Interactive, QHeaderView::Interactive, QHeaderView::Stretch,
                           QHeaderView::Interactive, QHeaderView::Interactive, QHeaderView::Interactive,
                           QHeaderView::Interactive};
    m_hideableColumns = {false, true, false, true, true, true, true};
    m_columnToolTips = {tr("Is the resource pack enabled?"),
                        QString(),
                        tr("The name of the resource pack."),
                        tr("The resource pack format ID, as well as the Minecraft versions it was designed for."),
                        tr("The date and time this resource pack was last changed (or added)."),
                        tr("The source provider of the resource pack."),
                        tr("The size of the resource pack.")};
}

int ResourcePackFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ResourcePackFolderModel::data(const QModelIndex &index, int role) const
{
    if (!validateIndex(index))
        return {};
    // Enable, Name, Last Modified, Provider and Size are the base's columns 0 to 4.
    return PackColumns::data(*this, index, role, {0, -1, 1, -1, 2, 3, 4}, packFormatColumn,
                             tr("The resource pack format ID, as well as the Minecraft versions it was designed for."));
}

QVariant ResourcePackFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return PackColumns::headerData(*this, section, orientation, role);
}

Resource *ResourcePackFolderModel::createResource(const QFileInfo &file)
{
    return new ResourcePack(file);
}

Task *ResourcePackFolderModel::createParseTask(const Resource::Ptr &resource)
{
    return PackColumns::parseTask(m_nextResolutionTicket.load(), resource);
}
