/*
 * Shows texture packs in six columns, five of them taken from the general folder model. The
 * constructor describes the columns in parallel lists, and data() answers the image column and the
 * row background itself before it translates the column and passes the request to the base. Each
 * row is read by the task that createParseTask returns.
 */
#include "TexturePackFolderModel.h"

#include <QSize>

#include "LocalTexturePackParseTask.h"

TexturePackFolderModel::TexturePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                                               QObject *parent)
    : ResourceFolderModel(dir, owner, isIndexed, createDir, parent)
{
    // Position is the column number in all six lists, so they must keep the same length and order,
    // in step with columnCount() and the mapping in data().
    m_columnNames = {"Enable", "Image", "Name", "Last Modified", "Provider", "Size"};
    m_translatedColumnNames = {tr("Enable"),        tr("Image"),    tr("Name"),
                               tr("Last Modified"), tr("Provider"), tr("Size")};
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME,     SortType::NAME,
                        SortType::DATE,    SortType::PROVIDER, SortType::SIZE};
    m_columnResizeModes = {ColumnResize::Interactive, ColumnResize::Interactive, ColumnResize::Stretch,
                           ColumnResize::Interactive, ColumnResize::Interactive, ColumnResize::Interactive};
    m_hideableColumns = {false, true, false, true, true, true};
    m_columnToolTips = {tr("Is the texture pack enabled?"),
                        QString(),
                        tr("The name of the texture pack."),
                        tr("The date and time this texture pack was last changed (or added)."),
                        tr("The source provider of the texture pack."),
                        tr("The size of the texture pack.")};
}

int TexturePackFolderModel::columnCount(const QModelIndex &parent) const
{
    // The rows have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : 6;
}

QVariant TexturePackFolderModel::data(const QModelIndex &index, int role) const
{
    if (!validateIndex(index))
        return {};
    const int row = index.row();
    const int column = index.column();
    // The cast relies on every row of this model being a TexturePack.
    if (role == Qt::DecorationRole && column == 1)
        return static_cast<const TexturePack &>(at(row)).image(QSize(32, 32), Qt::KeepAspectRatioByExpanding);
    // This comes before the column mapping so that the Image cell gets the background too; further
    // down, column 1 would return nothing.
    if (role == Qt::BackgroundRole)
        return rowBackground(row);
    if (role == Qt::SizeHintRole && column == 1)
        return QSize(32, 32);
    // Enable, Name, Last Modified, Provider and Size are the base's columns 0 to 4.
    static const int baseColumn[] = {0, -1, 1, 2, 3, 4};
    // Last Modified is column 3 here and becomes 2, Size goes from 5 to 4, and Image stops here
    // for any role not answered above.
    if (column < 0 || column >= 6 || baseColumn[column] < 0)
        return {};
    // The base gets an index of the same row with its own column number; "this->" is needed
    // because the parameter hides the index() method.
    return ResourceFolderModel::data(this->index(row, baseColumn[column]), role);
}

Task *TexturePackFolderModel::createParseTask(const Resource::Ptr &resource)
{
    return new LocalTexturePackParseTask(m_nextResolutionTicket.load(), resource.staticCast<TexturePack>());
}
