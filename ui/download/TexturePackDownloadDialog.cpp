/*
 * Builds the download dialog for texture packs on top of the shared resource dialog, with one page
 * per platform.
 */
#include "TexturePackDownloadDialog.h"

#include "content/TexturePackFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "ui/download/FlameTexturePackPage.h"
#include "ui/download/ModrinthTexturePackPage.h"

namespace ResourceDownload {

TexturePackDownloadDialog::TexturePackDownloadDialog(QWidget *parent, TexturePackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch)
    : ResourceDownloadDialog(parent, packs, suppressInitialSearch), m_instance(instance)
{
    // These steps run here because virtual calls reach this class's overrides only once the base
    // constructor is done.
    setWindowTitle(dialogTitle());
    initializeContainer();
    connectButtons();
    restoreSavedGeometry();
}

const SettingKey<QString> *TexturePackDownloadDialog::geometrySettingKey() const
{
    return &GlobalSettingKeys::TPDownloadGeometry;
}

QList<BasePage *> TexturePackDownloadDialog::getPages()
{
    // Both pages get a reference, so the instance must not be null.
    QList<BasePage *> pages{makePage(new ModrinthTexturePackPage(this, *m_instance))};
    if (curseForgeAvailable())
        pages.append(makePage(new FlameTexturePackPage(this, *m_instance)));
    return pages;
}

}  // namespace ResourceDownload
