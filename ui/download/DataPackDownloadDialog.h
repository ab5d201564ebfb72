#pragma once

#include "ui/download/ResourceDownloadDialog.h"

class DataPackFolderModel;

namespace ResourceDownload {

// Data packs from Modrinth, and from CurseForge where the launcher has its key.
class DataPackDownloadDialog final : public ResourceDownloadDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataPackDownloadDialog)

public:
    DataPackDownloadDialog(QWidget *parent, DataPackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch = false);

    QList<BasePage *> getPages() override;

protected:
    QString resourcesText() const override { return tr("data packs"); }
    const SettingKey<QString> *geometrySettingKey() const override;

private:
    BaseInstance *m_instance;
};

}  // namespace ResourceDownload
