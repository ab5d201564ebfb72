/*
 * Adapts the shared resource page to shader packs. The constructor ties the inherited toolbar
 * actions to this page's slots, which pass the work back to the base class, while kindTexts() and
 * applyKindTexts() supply the wording that differs per kind.
 */
#include "ShaderPackPage.h"

#include "ExternalResourcesPage_p.h"

#include "content/ShaderPackFolderModel.h"
#include "game/MinecraftInstance.h"

ShaderPackPage::ShaderPackPage(MinecraftInstance *instance, ShaderPackFolderModel *model, QWidget *parent)
    : ExternalResourcesPage(instance, model, parent)
{
    placePackActions();
    connect(m_ui->actionDownloadItem, &QAction::triggered, this, &ShaderPackPage::downloadShaderPack);
    connect(m_ui->actionUpdateItem, &QAction::triggered, this, &ShaderPackPage::updateShaderPacks);
    connect(m_ui->actionResetItemMetadata, &QAction::triggered, this, &ShaderPackPage::deleteShaderPackMetadata);
    connect(m_ui->actionChangeVersion, &QAction::triggered, this, &ShaderPackPage::changeShaderPackVersion);
    // Called here because a virtual call made while the base class is being constructed would not
    // reach this override yet.
    applyKindTexts();
}

void ShaderPackPage::applyKindTexts()
{
    m_ui->actionDownloadItem->setText(tr("Download Packs"));
    m_ui->actionDownloadItem->setToolTip(tr("Download shader packs from online mod platforms"));
    m_ui->actionUpdateItem->setToolTip(tr("Try to check or update all selected shader packs (all shader packs if none are selected)"));
    m_ui->actionChangeVersion->setToolTip(tr("Change a shader pack's version."));
}

// The values are matched by position, so two swapped strings would still compile and show up in
// the wrong prompt. The %1 has to survive translation, as it is the slot for the number of packs.
ExternalResourcesPage::KindTexts ShaderPackPage::kindTexts() const
{
    return {ResourceDownloadSeams::Kind::ShaderPacks,
            tr("Shader pack updates are unavailable when metadata is disabled!"),
            tr("Updating shader packs while the game is running may pack duplication and game crashes.\n"
               "The old files may not be deleted as they are in use.\n"
               "Are you sure you want to do this?"),
            tr("The shader pack updater was aborted!"),
            tr("All selected shader packs are up-to-date! :)"),
            tr("All shader packs are up-to-date! :)"),
            tr("You are about to remove the metadata for %1 shader packs.\nAre you sure?"),
            tr("Download Shader Packs"),
            tr("Download Shader Packs")};
}
