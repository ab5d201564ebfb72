/*
 * Gives the texture pack page its Modrinth side: the constructor installs a texture pack model
 * with a new Modrinth client, a debug name and a cache base.
 */
#include "ModrinthTexturePackPage.h"

#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/download/TexturePackResourceModel.h"
#include "ui/download/TexturePackDownloadDialog.h"

namespace ResourceDownload {

ModrinthTexturePackPage::ModrinthTexturePackPage(TexturePackDownloadDialog *dialog, BaseInstance &instance) : TexturePackResourcePage(dialog, instance)
{
    installModel(new TexturePackResourceModel(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks")));
}

}  // namespace ResourceDownload
