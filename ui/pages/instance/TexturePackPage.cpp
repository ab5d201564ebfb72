/*
 * Adapts the shared resource page to texture packs. As with its sibling for shader packs, the
 * constructor routes inherited actions to slots that call the base class, and the text overrides
 * supply the wording. It also decides from the game's traits whether the page is listed, and shows
 * the details of the current pack in the info frame.
 */
#include "TexturePackPage.h"

#include "ExternalResourcesPage_p.h"

#include "content/TexturePack.h"
#include "content/TexturePackFolderModel.h"
#include "game/MinecraftInstance.h"

TexturePackPage::TexturePackPage(MinecraftInstance *instance, TexturePackFolderModel *model, QWidget *parent)
    : ExternalResourcesPage(instance, model, parent), m_game(instance)
{
    placePackActions();
    connect(m_ui->actionDownloadItem, &QAction::triggered, this, &TexturePackPage::downloadTexturePacks);
    connect(m_ui->actionUpdateItem, &QAction::triggered, this, &TexturePackPage::updateTexturePacks);
    connect(m_ui->actionResetItemMetadata, &QAction::triggered, this, &TexturePackPage::deleteTexturePackMetadata);
    connect(m_ui->actionChangeVersion, &QAction::triggered, this, &TexturePackPage::changeTexturePackVersion);
    // Has to run in this constructor: during base construction the virtual call would not yet
    // arrive at this class.
    applyKindTexts();
}

// A null instance hides the page; otherwise the traits of the game decide.
bool TexturePackPage::shouldDisplay() const
{
    return m_game && InstancePages::listsTexturePacks(m_game->traits());
}

void TexturePackPage::applyKindTexts()
{
    m_ui->actionDownloadItem->setText(tr("Download Packs"));
    m_ui->actionDownloadItem->setToolTip(tr("Download texture packs from online mod platforms"));
    m_ui->actionUpdateItem->setToolTip(
        tr("Try to check or update all selected texture packs (all texture packs if none are selected)"));
    m_ui->actionChangeVersion->setToolTip(tr("Change a texture pack's version."));
    m_ui->actionViewHomepage->setToolTip(tr("View the homepages of all selected texture packs."));
}

// Matched by position, so the order must follow the fields of KindTexts.
ExternalResourcesPage::KindTexts TexturePackPage::kindTexts() const
{
    return {ResourceDownloadSeams::Kind::TexturePacks,
            tr("Texture pack updates are unavailable when metadata is disabled!"),
            tr("Updating texture packs while the game is running may cause pack duplication and game crashes.\n"
               "The old files may not be deleted as they are in use.\n"
               "Are you sure you want to do this?"),
            tr("The texture pack updater was aborted!"),
            tr("All selected texture packs are up-to-date! :)"),
            tr("All texture packs are up-to-date! :)"),
            tr("You are about to remove the metadata for %1 texture packs.\nAre you sure?"),
            tr("Download Texture Packs"),
            tr("Download Texture Packs")};
}

// An index whose resource is not a TexturePack makes the cast null, and the frame then keeps what
// it showed before.
void TexturePackPage::updateFrame(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    if (const auto *pack = dynamic_cast<const TexturePack *>(resourceAt(current)))
        m_ui->frame->updateWithTexturePack(*pack);
}
