#pragma once

#include "PackFolderModel.h"

// The data-pack folder of an instance or of one world, with image and pack-format columns.
class DataPackFolderModel : public PackFolderModel {
    Q_OBJECT
public:
    DataPackFolderModel(const QString &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                        QObject *parent = nullptr);

    QString id() const override { return QStringLiteral("datapacks"); }

protected:
    Resource *createResource(const QFileInfo &file) override;
};
