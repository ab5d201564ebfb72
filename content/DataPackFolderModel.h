#pragma once

#include "ResourceFolderModel.h"

// The data-pack folder of an instance or of one world, with image and pack-format columns.
class DataPackFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    DataPackFolderModel(const QString &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                        QObject *parent = nullptr);

    QString id() const override { return QStringLiteral("datapacks"); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    Resource *createResource(const QFileInfo &file) override;
    Task *createParseTask(const Resource::Ptr &resource) override;
};
