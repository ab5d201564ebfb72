/*
 * Gives the texture-pack page its CurseForge identity and passes opened links through
 * unwrapFlameRedirect() before the base page handles them.
 */
#pragma once

#include "ui/download/TexturePackResourcePage.h"

namespace ResourceDownload {

class TexturePackDownloadDialog;

class FlameTexturePackPage final : public TexturePackResourcePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameTexturePackPage)

public:
    FlameTexturePackPage(TexturePackDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override { return {QStringLiteral("curseforge"), QStringLiteral("CurseForge"), QIcon::fromTheme(QStringLiteral("flame")), {}}; }
    // FlameTexturePackModel returns this same string, so change both together to keep page and
    // model in agreement.
    QString metaEntryBase() const override { return QStringLiteral("FlameMods"); }
    QString debugName() const override { return QStringLiteral("Flame"); }

public slots:
    // Redirect links of the CurseForge site go to their target first.
    void openUrl(const QUrl &url) override { TexturePackResourcePage::openUrl(unwrapFlameRedirect(url)); }
};

}  // namespace ResourceDownload
