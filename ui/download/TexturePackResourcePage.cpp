/*
 * Builds the texture-pack page by handing its dialog and instance to the resource-pack page.
 */
#include "TexturePackResourcePage.h"

#include "ui/download/TexturePackDownloadDialog.h"

namespace ResourceDownload {

TexturePackResourcePage::TexturePackResourcePage(TexturePackDownloadDialog *dialog, BaseInstance &instance) : ResourcePackResourcePage(dialog, instance) {}

}  // namespace ResourceDownload
