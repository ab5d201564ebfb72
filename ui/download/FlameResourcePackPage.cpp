/*
 * Equips the resource-pack page with a model that queries CurseForge through FlameAPI, installed
 * once the base page has been constructed.
 */
#include "FlameResourcePackPage.h"

#include "modplatform/flame/FlameAPI.h"
#include "ui/download/ResourcePackResourceModel.h"
#include "ui/download/ResourcePackDownloadDialog.h"

namespace ResourceDownload {

FlameResourcePackPage::FlameResourcePackPage(ResourcePackDownloadDialog *dialog, BaseInstance &instance) : ResourcePackResourcePage(dialog, instance)
{
    installModel(new ResourcePackResourceModel(instance, new FlameAPI(), QStringLiteral("Flame"), QStringLiteral("FlameMods")));
}

}  // namespace ResourceDownload
