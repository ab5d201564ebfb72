#pragma once

#include "ResourceFolderModel.h"

// A folder of data packs or resource packs: an image column and a pack-format column beside
// columns of the base model.
class PackFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // `baseColumns` maps each column to the base model's column of the same meaning, -1 for
    // the image and the pack format; it also gives the number of columns.
    PackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir, QList<int> baseColumns,
                    QObject *parent);

    Task *createParseTask(const Resource::Ptr &resource) override;

private:
    QList<int> m_baseColumns;
};
