/*
 * Common base of the data-pack pages, supplying their wording and their search, while subclasses
 * add the provider.
 */
#pragma once

#include "ui/download/ResourcePage.h"

namespace ResourceDownload {

class DataPackDownloadDialog;

// The data-pack pages; links of resource-pack pages open here.
class DataPackResourcePage : public ResourcePage {
    Q_OBJECT

public:
    QString resourceKindPlural() const override { return tr("data packs"); }
    QString resourceKindSingular() const override { return tr("data pack"); }
    bool filtersAvailable() const override { return false; }

public slots:
    void triggerSearch() override;

protected:
    // Protected because the page is incomplete by itself: a provider subclass has to install a
    // model in its own constructor.
    DataPackResourcePage(DataPackDownloadDialog *dialog, BaseInstance &instance);
    QMap<QString, QString> urlHandlers() const override;
};

}  // namespace ResourceDownload
