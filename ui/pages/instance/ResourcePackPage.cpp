/*
 * Fits the shared resources page to resource packs. The constructor ties the pack actions to this
 * page's slots, which pass the work to the base class; the kind and wording come back from here
 * through kindTexts. Whether the page is listed depends on the game's traits.
 */
#include "ResourcePackPage.h"

#include "ExternalResourcesPage_p.h"

#include "content/ResourcePack.h"
#include "content/ResourcePackFolderModel.h"
#include "game/MinecraftInstance.h"

ResourcePackPage::ResourcePackPage(MinecraftInstance *instance, ResourcePackFolderModel *model, QWidget *parent)
    : ExternalResourcesPage(instance, model, parent), m_game(instance)
{
    placePackActions();
    connect(m_ui->actionDownloadItem, &QAction::triggered, this, &ResourcePackPage::downloadResourcePacks);
    connect(m_ui->actionUpdateItem, &QAction::triggered, this, &ResourcePackPage::updateResourcePacks);
    connect(m_ui->actionResetItemMetadata, &QAction::triggered, this, &ResourcePackPage::deleteResourcePackMetadata);
    connect(m_ui->actionChangeVersion, &QAction::triggered, this, &ResourcePackPage::changeResourcePackVersion);
    // Called from this constructor because a virtual call made in the base constructor would not
    // reach this override.
    applyKindTexts();
}

bool ResourcePackPage::shouldDisplay() const
{
    // Without an instance the page is not listed.
    return m_game && InstancePages::listsResourcePacks(m_game->traits());
}

void ResourcePackPage::applyKindTexts()
{
    m_ui->actionDownloadItem->setText(tr("Download Packs"));
    m_ui->actionDownloadItem->setToolTip(tr("Download resource packs from online mod platforms"));
    m_ui->actionUpdateItem->setToolTip(
        tr("Try to check or update all selected resource packs (all resource packs if none are selected)"));
}

ExternalResourcesPage::KindTexts ResourcePackPage::kindTexts() const
{
    // Filled by position: the order must follow the fields of KindTexts, since two swapped texts
    // would still compile.
    return {ResourceDownloadSeams::Kind::ResourcePacks,
            tr("Resource pack updates are unavailable when metadata is disabled!"),
            tr("Updating resource packs while the game is running may cause pack duplication and game crashes.\n"
               "The old files may not be deleted as they are in use.\n"
               "Are you sure you want to do this?"),
            tr("The resource pack updater was aborted!"),
            tr("All selected resource packs are up-to-date! :)"),
            tr("All resource packs are up-to-date! :)"),
            tr("You are about to remove the metadata for %1 resource packs.\nAre you sure?"),
            tr("Download Resource Pack"),
            tr("Download Resource Packs")};
}

// When the row holds no ResourcePack the cast gives null and the frame keeps what it showed.
void ResourcePackPage::updateFrame(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (const auto *pack = dynamic_cast<const ResourcePack *>(resourceAt(current)))
        m_ui->frame->updateWithResourcePack(*pack);
}
