/*
 * Sets up the download dialog for data packs and creates its provider pages: Modrinth in every
 * case, CurseForge after it when curseForgeAvailable() allows.
 */
#include "DataPackDownloadDialog.h"

#include "content/DataPackFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "ui/download/FlameDataPackPage.h"
#include "ui/download/ModrinthDataPackPage.h"

namespace ResourceDownload {

// These steps run here and not in the base constructor, where virtual calls would not yet reach
// this class's overrides. getPages() dereferences m_instance, so the instance must not be null.
DataPackDownloadDialog::DataPackDownloadDialog(QWidget *parent, DataPackFolderModel *packs, BaseInstance *instance, bool suppressInitialSearch)
    : ResourceDownloadDialog(parent, packs, suppressInitialSearch), m_instance(instance)
{
    setWindowTitle(dialogTitle());
    initializeContainer();
    connectButtons();
    restoreSavedGeometry();
}

const SettingKey<QString> *DataPackDownloadDialog::geometrySettingKey() const
{
    return &GlobalSettingKeys::DataPackDownloadGeometry;
}

QList<BasePage *> DataPackDownloadDialog::getPages()
{
    QList<BasePage *> pages{makePage(new ModrinthDataPackPage(this, *m_instance))};
    if (curseForgeAvailable())
        pages.append(makePage(new FlameDataPackPage(this, *m_instance)));
    return pages;
}

}  // namespace ResourceDownload
