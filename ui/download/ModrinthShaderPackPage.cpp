/*
 * Gives the shader pack page its Modrinth side: the constructor installs a shader pack model with
 * a new Modrinth client, debug name and cache base.
 */
#include "ModrinthShaderPackPage.h"

#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/download/ShaderPackResourceModel.h"
#include "ui/download/ShaderPackDownloadDialog.h"

namespace ResourceDownload {

ModrinthShaderPackPage::ModrinthShaderPackPage(ShaderPackDownloadDialog *dialog, BaseInstance &instance) : ShaderPackResourcePage(dialog, instance)
{
    installModel(new ShaderPackResourceModel(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks")));
}

}  // namespace ResourceDownload
