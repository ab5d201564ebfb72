#pragma once

#include "ui/download/ResourceDownloadDialog.h"

class ResourcePackFolderModel;

namespace ResourceDownload {

// Resource packs from Modrinth, and from CurseForge where the launcher has its key.
class ResourcePackDownloadDialog final : public ResourceDownloadDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourcePackDownloadDialog)

public:
    ResourcePackDownloadDialog(QWidget *parent, ResourcePackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch = false);

    QList<BasePage *> getPages() override;

protected:
    QString resourcesText() const override { return tr("resource packs"); }
    const SettingKey<QString> *geometrySettingKey() const override;

private:
    BaseInstance *m_instance;
};

}  // namespace ResourceDownload
