/*
 * Equips the data-pack page with a model that queries CurseForge through FlameAPI, installed once
 * the base page has been constructed.
 */
#include "FlameDataPackPage.h"

#include "modplatform/flame/FlameAPI.h"
#include "ui/download/DataPackResourceModel.h"
#include "ui/download/DataPackDownloadDialog.h"

namespace ResourceDownload {

FlameDataPackPage::FlameDataPackPage(DataPackDownloadDialog *dialog, BaseInstance &instance) : DataPackResourcePage(dialog, instance)
{
    installModel(new DataPackResourceModel(instance, new FlameAPI(), QStringLiteral("Flame"), QStringLiteral("FlameMods")));
}

}  // namespace ResourceDownload
