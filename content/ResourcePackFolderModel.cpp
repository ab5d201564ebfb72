/*
 * Lays out the table of the resource-pack folder. The constructor hands the base a mapping from
 * this table's columns to the general ones, then fills six parallel lists that describe the same
 * seven columns. Rows are made by createResource, so each scanned entry becomes a ResourcePack.
 */
#include "ResourcePackFolderModel.h"

#include "ResourcePack.h"

// In the mapping the position is the column here and the value is the base's column: Last Modified
// is 4 here and 2 there. Image and Pack Format have no counterpart and hold -1.
ResourcePackFolderModel::ResourcePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed,
                                                 bool createDir, QObject *parent)
    : PackFolderModel(dir, owner, isIndexed, createDir,
                      // Enable, Name, Last Modified, Provider and Size are the base's columns 0 to 4.
                      {0, -1, 1, -1, 2, 3, 4}, parent)
{
    // The lists are read by column number, so adding or moving a column means changing all six and
    // the mapping together.
    m_columnNames = {"Enable", "Image", "Name", "Pack Format", "Last Modified", "Provider", "Size"};
    m_translatedColumnNames = {tr("Enable"),        tr("Image"),    tr("Name"), tr("Pack Format"),
                               tr("Last Modified"), tr("Provider"), tr("Size")};
    // Image has no order of its own and sorts by name.
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME, SortType::NAME,    SortType::PACK_FORMAT,
                        SortType::DATE,    SortType::PROVIDER, SortType::SIZE};
    m_columnResizeModes = {ColumnResize::Interactive, ColumnResize::Interactive, ColumnResize::Stretch,
                           ColumnResize::Interactive, ColumnResize::Interactive, ColumnResize::Interactive,
                           ColumnResize::Interactive};
    m_hideableColumns = {false, true, false, true, true, true, true};
    m_columnToolTips = {tr("Is the resource pack enabled?"),
                        QString(),
                        tr("The name of the resource pack."),
                        tr("The resource pack format ID, as well as the Minecraft versions it was designed for."),
                        tr("The date and time this resource pack was last changed (or added)."),
                        tr("The source provider of the resource pack."),
                        tr("The size of the resource pack.")};
}

Resource *ResourcePackFolderModel::createResource(const QFileInfo &file)
{
    return new ResourcePack(file);
}
