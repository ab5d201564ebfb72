#pragma once

#include "ResourceFolderModel.h"
#include "ShaderPack.h"

// The shader-pack folder of an instance. Its metadata files lie next to the packs; those that
// an older layout kept in ".index" are moved there before each scan.
class ShaderPackFolderModel : public ResourceFolderModel {
    Q_OBJECT
public:
    using ResourceFolderModel::ResourceFolderModel;

    QString id() const override { return QStringLiteral("shaderpacks"); }
    bool startWatching() override { return ResourceFolderModel::startWatching(QStringList{m_dir.absolutePath()}); }
    bool stopWatching() override { return ResourceFolderModel::stopWatching(QStringList{m_dir.absolutePath()}); }
    QDir indexDir() const override { return m_dir; }

protected:
    Task *createPreUpdateTask() override;
    Resource *createResource(const QFileInfo &file) override { return new ShaderPack(file); }
    Task *createParseTask(const Resource::Ptr &resource) override;
};
