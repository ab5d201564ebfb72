/*
 * Sets up the shader pack dialog and supplies its pages and the setting key for its geometry.
 */
#include "ShaderPackDownloadDialog.h"

#include "content/ShaderPackFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "ui/download/FlameShaderPackPage.h"
#include "ui/download/ModrinthShaderPackPage.h"

namespace ResourceDownload {

// In this body virtual calls reach the overrides below, which they would not do during the base
// constructor.
ShaderPackDownloadDialog::ShaderPackDownloadDialog(QWidget *parent, ShaderPackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch)
    : ResourceDownloadDialog(parent, packs, suppressInitialSearch), m_instance(instance)
{
    setWindowTitle(dialogTitle());
    initializeContainer();
    connectButtons();
    restoreSavedGeometry();
}

const SettingKey<QString> *ShaderPackDownloadDialog::geometrySettingKey() const
{
    return &GlobalSettingKeys::ShaderDownloadGeometry;
}

// Dereferences m_instance, so the instance must not be null. The Modrinth page comes first,
// whether or not CurseForge is available.
QList<BasePage *> ShaderPackDownloadDialog::getPages()
{
    QList<BasePage *> pages{makePage(new ModrinthShaderPackPage(this, *m_instance))};
    if (curseForgeAvailable())
        pages.append(makePage(new FlameShaderPackPage(this, *m_instance)));
    return pages;
}

}  // namespace ResourceDownload
