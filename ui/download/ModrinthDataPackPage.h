/*
 * The data pack page for Modrinth: it supplies the page's identity, debug name and cache base, and
 * its constructor installs the matching model.
 */
#pragma once

#include "ui/download/DataPackResourcePage.h"

namespace ResourceDownload {

class DataPackDownloadDialog;

class ModrinthDataPackPage final : public DataPackResourcePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthDataPackPage)

public:
    ModrinthDataPackPage(DataPackDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override { return {QStringLiteral("modrinth"), QStringLiteral("Modrinth"), QIcon::fromTheme(QStringLiteral("modrinth")), {}}; }
    // Equals the cache base that the constructor hands to the model.
    QString metaEntryBase() const override { return QStringLiteral("ModrinthPacks"); }
    QString debugName() const override { return QStringLiteral("Modrinth"); }
};

}  // namespace ResourceDownload
