/*
 * Adapts the shared resource page to shader packs: it supplies the words for the page's texts,
 * reports that there are no filters, and overrides the search and the URL handlers. The protected
 * constructor leaves creation to subclasses.
 */
#pragma once

#include "ui/download/ResourcePage.h"

namespace ResourceDownload {

class ShaderPackDownloadDialog;

// The shader-pack pages.
class ShaderPackResourcePage : public ResourcePage {
    Q_OBJECT

public:
    QString resourceKindPlural() const override { return tr("shader packs"); }
    QString resourceKindSingular() const override { return tr("shader pack"); }
    bool filtersAvailable() const override { return false; }

public slots:
    void triggerSearch() override;

protected:
    ShaderPackResourcePage(ShaderPackDownloadDialog *dialog, BaseInstance &instance);
    QMap<QString, QString> urlHandlers() const override;
};

}  // namespace ResourceDownload
