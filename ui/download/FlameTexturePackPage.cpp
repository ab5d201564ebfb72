/*
 * Equips the texture-pack page with FlameTexturePackModel, which brings its own API object and
 * names, so only the instance is passed.
 */
#include "FlameTexturePackPage.h"

#include "ui/download/FlameTexturePackModel.h"
#include "ui/download/TexturePackDownloadDialog.h"

namespace ResourceDownload {

FlameTexturePackPage::FlameTexturePackPage(TexturePackDownloadDialog *dialog, BaseInstance &instance) : TexturePackResourcePage(dialog, instance)
{
    installModel(new FlameTexturePackModel(instance));
}

}  // namespace ResourceDownload
