/*
 * The shader pack page for Modrinth: it supplies the page's identity, debug name and cache base,
 * and its constructor installs the matching model.
 */
#pragma once

#include "ui/download/ShaderPackResourcePage.h"

namespace ResourceDownload {

class ShaderPackDownloadDialog;

class ModrinthShaderPackPage final : public ShaderPackResourcePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthShaderPackPage)

public:
    ModrinthShaderPackPage(ShaderPackDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override { return {QStringLiteral("modrinth"), QStringLiteral("Modrinth"), QIcon::fromTheme(QStringLiteral("modrinth")), {}}; }
    // Equals the cache base that the constructor hands to the model.
    QString metaEntryBase() const override { return QStringLiteral("ModrinthPacks"); }
    QString debugName() const override { return QStringLiteral("Modrinth"); }
};

}  // namespace ResourceDownload
