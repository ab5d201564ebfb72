/*
 * Builds the resource pack download dialog with a Modrinth page and, where CurseForge is
 * available, a second page for it. Both pages get the instance by reference, so it must not be
 * null.
 */
#include "ResourcePackDownloadDialog.h"

#include "content/ResourcePackFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "ui/download/FlameResourcePackPage.h"
#include "ui/download/ModrinthResourcePackPage.h"

namespace ResourceDownload {

ResourcePackDownloadDialog::ResourcePackDownloadDialog(QWidget *parent, ResourcePackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch)
    : ResourceDownloadDialog(parent, packs, suppressInitialSearch), m_instance(instance)
{
    // These steps run here because in the base constructor this class's overrides are not reached
    // yet and m_instance is unset.
    setWindowTitle(dialogTitle());
    initializeContainer();
    connectButtons();
    restoreSavedGeometry();
}

const SettingKey<QString> *ResourcePackDownloadDialog::geometrySettingKey() const
{
    return &GlobalSettingKeys::RPDownloadGeometry;
}

QList<BasePage *> ResourcePackDownloadDialog::getPages()
{
    QList<BasePage *> pages{makePage(new ModrinthResourcePackPage(this, *m_instance))};
    if (curseForgeAvailable())
        pages.append(makePage(new FlameResourcePackPage(this, *m_instance)));
    return pages;
}

}  // namespace ResourceDownload
