/*
 * A folder model for packs that takes its cells, headers and parse tasks from PackColumns and its
 * column count from the length of the column map.
 */
#include "PackFolderModel.h"

#include "PackColumns.h"

namespace {
// A subclass's baseColumns must keep index 3 for the pack format, as PackColumns keeps index 1 for
// the image.
constexpr int packFormatColumn = 3;
}  // namespace

PackFolderModel::PackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                                 QList<int> baseColumns, QObject *parent)
    : ResourceFolderModel(dir, owner, isIndexed, createDir, parent), m_baseColumns(std::move(baseColumns))
{}

int PackFolderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_baseColumns.size());
}

QVariant PackFolderModel::data(const QModelIndex &index, int role) const
{
    // PackColumns::data() reads the row without a check of its own, so a bad index has to stop
    // here.
    if (!validateIndex(index))
        return {};
    // The cell's tool tip is the one its header shows.
    return PackColumns::data(*this, index, role, m_baseColumns, packFormatColumn, m_columnToolTips.value(packFormatColumn));
}

QVariant PackFolderModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return PackColumns::headerData(*this, section, orientation, role);
}

Task *PackFolderModel::createParseTask(const Resource::Ptr &resource)
{
    return PackColumns::parseTask(m_nextResolutionTicket.load(), resource);
}
