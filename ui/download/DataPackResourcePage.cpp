/*
 * Connects the search controls of a data-pack page to its model; the model itself comes from the
 * provider's subclass.
 */
#include "DataPackResourcePage.h"

#include "ui/download/DataPackDownloadDialog.h"
#include "ui/download/DataPackResourceModel.h"

namespace ResourceDownload {

DataPackResourcePage::DataPackResourcePage(DataPackDownloadDialog *dialog, BaseInstance &instance) : ResourcePage(dialog, instance) {}

// Clears the old state, starts the search and only then watches it. With a model of another type
// the cast gives null and no search is started.
void DataPackResourcePage::triggerSearch()
{
    clearForSearch(true);
    if (auto *model = qobject_cast<DataPackResourceModel *>(m_model))
        model->searchWithTerm(getSearchTerm(), currentSortIndex());
    watchSearch();
}

QMap<QString, QString> DataPackResourcePage::urlHandlers() const
{
    return linkPatterns(QStringLiteral("resourcepack"), QStringLiteral("texture-packs"));
}

}  // namespace ResourceDownload
