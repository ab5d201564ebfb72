#pragma once

#include "ui/download/ResourcePackResourcePage.h"

namespace ResourceDownload {

class TexturePackDownloadDialog;

// The texture-pack pages: resource-pack pages for the oldest game versions.
class TexturePackResourcePage : public ResourcePackResourcePage {
    Q_OBJECT

public:
    QString resourceKindPlural() const override { return tr("texture packs"); }
    QString resourceKindSingular() const override { return tr("texture pack"); }

protected:
    TexturePackResourcePage(TexturePackDownloadDialog *dialog, BaseInstance &instance);
};

}  // namespace ResourceDownload
