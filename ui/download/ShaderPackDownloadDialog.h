#pragma once

#include "ui/download/ResourceDownloadDialog.h"

class ShaderPackFolderModel;

namespace ResourceDownload {

// Shader packs from Modrinth, and from CurseForge where the launcher has its key.
class ShaderPackDownloadDialog final : public ResourceDownloadDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShaderPackDownloadDialog)

public:
    ShaderPackDownloadDialog(QWidget *parent, ShaderPackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch = false);

    QList<BasePage *> getPages() override;

protected:
    QString resourcesText() const override { return tr("shader packs"); }
    const SettingKey<QString> *geometrySettingKey() const override;

private:
    BaseInstance *m_instance;
};

}  // namespace ResourceDownload
