/*
 * The texture pack page for Modrinth: it supplies the page's identity, debug name and cache base,
 * and its constructor installs the matching model.
 */
#pragma once

#include "ui/download/TexturePackResourcePage.h"

namespace ResourceDownload {

class TexturePackDownloadDialog;

class ModrinthTexturePackPage final : public TexturePackResourcePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthTexturePackPage)

public:
    ModrinthTexturePackPage(TexturePackDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override { return {QStringLiteral("modrinth"), QStringLiteral("Modrinth"), QIcon::fromTheme(QStringLiteral("modrinth")), {}}; }
    // The same cache base as the constructor hands to the model.
    QString metaEntryBase() const override { return QStringLiteral("ModrinthPacks"); }
    QString debugName() const override { return QStringLiteral("Modrinth"); }
};

}  // namespace ResourceDownload
