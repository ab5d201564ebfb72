#pragma once

#include "ui/download/ResourceDownloadDialog.h"

class TexturePackFolderModel;

namespace ResourceDownload {

// Texture packs from Modrinth, and from CurseForge where the launcher has its key.
class TexturePackDownloadDialog final : public ResourceDownloadDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TexturePackDownloadDialog)

public:
    TexturePackDownloadDialog(QWidget *parent, TexturePackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch = false);

    QList<BasePage *> getPages() override;

protected:
    QString resourcesText() const override { return tr("texture packs"); }
    const SettingKey<QString> *geometrySettingKey() const override;

private:
    BaseInstance *m_instance;
};

}  // namespace ResourceDownload
