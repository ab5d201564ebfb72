/*
 * Gives the shader-pack page its CurseForge identity and passes opened links through
 * unwrapFlameRedirect() before the base page handles them.
 */
#pragma once

#include "ui/download/ShaderPackResourcePage.h"

namespace ResourceDownload {

class ShaderPackDownloadDialog;

class FlameShaderPackPage final : public ShaderPackResourcePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameShaderPackPage)

public:
    FlameShaderPackPage(ShaderPackDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override { return {QStringLiteral("curseforge"), QStringLiteral("CurseForge"), QIcon::fromTheme(QStringLiteral("flame")), {}}; }
    // The constructor passes this same string to the model, so change both together to keep page
    // and model in agreement.
    QString metaEntryBase() const override { return QStringLiteral("FlameMods"); }
    QString debugName() const override { return QStringLiteral("Flame"); }

public slots:
    // Redirect links of the CurseForge site go to their target first.
    void openUrl(const QUrl &url) override { ShaderPackResourcePage::openUrl(unwrapFlameRedirect(url)); }
};

}  // namespace ResourceDownload
