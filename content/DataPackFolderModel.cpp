/*
 * Sets up the five columns of the data-pack list and makes the entries for its files. The column
 * lists below are parallel: position 3 is the pack format in each of them, so a new column needs
 * an entry at the same place in all, including the base-column map.
 */
#include "DataPackFolderModel.h"

#include "DataPack.h"

// In the map, -1 marks Image and Pack Format, which have no column in the base.
DataPackFolderModel::DataPackFolderModel(const QString &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                                         QObject *parent)
    : PackFolderModel(QDir(dir), owner, isIndexed, createDir,
                      // Enable, Name and Last Modified are the base's columns 0, 1 and 2.
                      {0, -1, 1, -1, 2}, parent)
{
    m_columnNames = {"Enable", "Image", "Name", "Pack Format", "Last Modified"};
    m_translatedColumnNames = {tr("Enable"), tr("Image"), tr("Name"), tr("Pack Format"), tr("Last Modified")};
    // An image has no order of its own, so that column sorts by name.
    m_columnSortKeys = {SortType::ENABLED, SortType::NAME, SortType::NAME, SortType::PACK_FORMAT, SortType::DATE};
    m_columnResizeModes = {ColumnResize::Interactive, ColumnResize::Interactive, ColumnResize::Stretch,
                           ColumnResize::Interactive, ColumnResize::Interactive};
    m_hideableColumns = {false, true, false, true, true};
    m_columnToolTips = {tr("Is the data pack enabled? (Only valid for ZIPs)"),
                        QString(),
                        tr("The name of the data pack."),
                        tr("The data pack format ID, as well as the Minecraft versions it was designed for."),
                        tr("The date and time this data pack was last changed (or added).")};
}

Resource *DataPackFolderModel::createResource(const QFileInfo &file)
{
    return new DataPack(file);
}
