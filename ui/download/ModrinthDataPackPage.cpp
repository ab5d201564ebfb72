/*
 * Gives the data pack page its Modrinth side: the constructor installs a data pack model with a
 * new Modrinth client, a debug name and a cache base.
 */
#include "ModrinthDataPackPage.h"

#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/download/DataPackResourceModel.h"
#include "ui/download/DataPackDownloadDialog.h"

namespace ResourceDownload {

ModrinthDataPackPage::ModrinthDataPackPage(DataPackDownloadDialog *dialog, BaseInstance &instance) : DataPackResourcePage(dialog, instance)
{
    installModel(new DataPackResourceModel(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks")));
}

}  // namespace ResourceDownload
