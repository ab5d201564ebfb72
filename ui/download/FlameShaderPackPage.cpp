/*
 * Equips the shader-pack page with a model that queries CurseForge through FlameAPI, installed
 * once the base page has been constructed.
 */
#include "FlameShaderPackPage.h"

#include "modplatform/flame/FlameAPI.h"
#include "ui/download/ShaderPackResourceModel.h"
#include "ui/download/ShaderPackDownloadDialog.h"

namespace ResourceDownload {

FlameShaderPackPage::FlameShaderPackPage(ShaderPackDownloadDialog *dialog, BaseInstance &instance) : ShaderPackResourcePage(dialog, instance)
{
    installModel(new ShaderPackResourceModel(instance, new FlameAPI(), QStringLiteral("Flame"), QStringLiteral("FlameMods")));
}

}  // namespace ResourceDownload
