/*
 * Gives the resource pack page its Modrinth side: the constructor installs a resource pack model
 * with its own new Modrinth client, a debug name and a cache base.
 */
#include "ModrinthResourcePackPage.h"

#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/download/ResourcePackResourceModel.h"
#include "ui/download/ResourcePackDownloadDialog.h"

namespace ResourceDownload {

ModrinthResourcePackPage::ModrinthResourcePackPage(ResourcePackDownloadDialog *dialog, BaseInstance &instance) : ResourcePackResourcePage(dialog, instance)
{
    installModel(new ResourcePackResourceModel(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks")));
}

}  // namespace ResourceDownload
