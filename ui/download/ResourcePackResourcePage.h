/*
 * Declares what the resource pack pages share: their wording, no filter panel, how a search starts
 * and which links they recognise; the protected constructor leaves it to derived pages to be
 * created.
 */
#pragma once

#include "ui/download/ResourcePage.h"

namespace ResourceDownload {

class ResourceDownloadDialog;

// The resource-pack pages; the texture-pack pages build on them.
class ResourcePackResourcePage : public ResourcePage {
    Q_OBJECT

public:
    QString resourceKindPlural() const override { return tr("resource packs"); }
    QString resourceKindSingular() const override { return tr("resource pack"); }
    bool filtersAvailable() const override { return false; }

public slots:
    void triggerSearch() override;

protected:
    ResourcePackResourcePage(ResourceDownloadDialog *dialog, BaseInstance &instance);
    QMap<QString, QString> urlHandlers() const override;
};

}  // namespace ResourceDownload
