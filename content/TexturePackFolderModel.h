/*
 * Plugs texture packs into the generic resource folder model: the overrides supply its id, its
 * columns with their data, the object made for a file and the task that parses it.
 */
#pragma once

#include "ResourceFolderModel.h"
#include "TexturePack.h"

// The texture-pack folder of an instance, with an image column.
class TexturePackFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    TexturePackFolderModel(const QDir &dir, ResourceOwner *owner, bool isIndexed, bool createDir,
                           QObject *parent = nullptr);

    QString id() const override { return QStringLiteral("texturepacks"); }
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    // Made with new and without a parent, so the caller has to take ownership.
    Resource *createResource(const QFileInfo &file) override { return new TexturePack(file); }
    Task *createParseTask(const Resource::Ptr &resource) override;
};
