/*
 * Fits the general resource page to data packs: it adds the download and update actions to the
 * bar, connects them and supplies the wording, while the flows themselves run in the base class.
 */
#include "DataPackPage.h"

#include "ExternalResourcesPage_p.h"

#include "content/DataPack.h"
#include "content/DataPackFolderModel.h"

DataPackPage::DataPackPage(BaseInstance *instance, DataPackFolderModel *model, QWidget *parent)
    : ExternalResourcesPage(instance, model, parent)
{
    placePackActions();
    connect(m_ui->actionDownloadItem, &QAction::triggered, this, &DataPackPage::downloadDataPacks);
    connect(m_ui->actionUpdateItem, &QAction::triggered, this, &DataPackPage::updateDataPacks);
    connect(m_ui->actionResetItemMetadata, &QAction::triggered, this, &DataPackPage::deleteDataPackMetadata);
    connect(m_ui->actionChangeVersion, &QAction::triggered, this, &DataPackPage::changeDataPackVersion);
    // The base constructor has filled in general texts, so these must come after it. The base's
    // retranslate() repeats the same order.
    applyKindTexts();
}

void DataPackPage::applyKindTexts()
{
    m_ui->actionDownloadItem->setText(tr("Download Packs"));
    m_ui->actionDownloadItem->setToolTip(tr("Download data packs from online mod platforms"));
    m_ui->actionUpdateItem->setToolTip(tr("Try to check or update all selected data packs (all data packs if none are selected)"));
    m_ui->actionChangeVersion->setToolTip(tr("Change a data pack's version."));
}

ExternalResourcesPage::KindTexts DataPackPage::kindTexts() const
{
    // The values are matched to the fields of KindTexts by position, so their order matters. The
    // %1 in the metadata question is filled with the number of packs by deleteResourceMetadata().
    return {ResourceDownloadSeams::Kind::DataPacks,
            tr("Data pack updates are unavailable when metadata is disabled!"),
            tr("Updating data packs while the game is running may cause pack duplication and game crashes.\n"
               "The old files may not be deleted as they are in use.\n"
               "Are you sure you want to do this?"),
            tr("The data pack updater was aborted!"),
            tr("All selected data packs are up-to-date! :)"),
            tr("All data packs are up-to-date! :)"),
            tr("You are about to remove the metadata for %1 data packs.\nAre you sure?"),
            tr("Download Data Packs"),
            tr("Download Data Packs")};
}

void DataPackPage::updateFrame(const QModelIndex &current, const QModelIndex &previous)
{
    // The cast gives null both for an invalid index and for a resource of another type; the frame
    // then keeps what it shows.
    Q_UNUSED(previous)
    if (const auto *pack = dynamic_cast<const DataPack *>(resourceAt(current)))
        m_ui->frame->updateWithDataPack(*pack);
}
