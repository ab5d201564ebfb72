#pragma once

#include "PackFolderModel.h"

// The resource-pack folder of an instance, with image and pack-format columns.
class ResourcePackFolderModel : public PackFolderModel {
    Q_OBJECT
public:
    ResourcePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                            QObject *parent = nullptr);

    QString id() const override { return QStringLiteral("resourcepacks"); }

protected:
    Resource *createResource(const QFileInfo &file) override;
};
