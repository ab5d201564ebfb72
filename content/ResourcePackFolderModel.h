#pragma once

#include "ResourceFolderModel.h"

// The resource-pack folder of an instance, with image and pack-format columns.
class ResourcePackFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    ResourcePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                            QObject *parent = nullptr);

    QString id() const override { return QStringLiteral("resourcepacks"); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    Resource *createResource(const QFileInfo &file) override;
    Task *createParseTask(const Resource::Ptr &resource) override;
};
