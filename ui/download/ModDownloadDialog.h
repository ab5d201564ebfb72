#pragma once

#include "ui/download/ResourceDownloadDialog.h"

class ModFolderModel;

namespace ResourceDownload {

// Mods: a Modrinth page for any mod loader but Cauldron, a CurseForge page for the loaders it
// serves; the picks are checked for missing dependencies before the review.
class ModDownloadDialog final : public ResourceDownloadDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModDownloadDialog)

public:
    ModDownloadDialog(QWidget *parent, ModFolderModel *mods, BaseInstance *instance, bool suppressInitialSearch = false);

    QList<BasePage *> getPages() override;

    // The ids of the pages offered for an instance with these mod loaders (none: no loader):
    // Modrinth for any loader but Cauldron, CurseForge with its key for the loaders it serves.
    static QStringList pageIdsFor(std::optional<ModPlatform::ModLoaderTypes> loaders, bool curseForge);

protected:
    QString resourcesText() const override { return tr("mods"); }
    const SettingKey<QString> *geometrySettingKey() const override;
    shared_qobject_ptr<GetModDependenciesTask> getModDependenciesTask() override;

private:
    BaseInstance *m_instance;
};

}  // namespace ResourceDownload
