/*
 * Runs a resource pack search by clearing the page and handing term and sort to the model, and
 * maps links to provider pages.
 */
#include "ResourcePackResourcePage.h"

#include "ui/download/ResourceDownloadDialog.h"
#include "ui/download/ResourcePackResourceModel.h"

namespace ResourceDownload {

ResourcePackResourcePage::ResourcePackResourcePage(ResourceDownloadDialog *dialog, BaseInstance &instance) : ResourcePage(dialog, instance) {}

void ResourcePackResourcePage::triggerSearch()
{
    clearForSearch(false);
    if (auto *model = qobject_cast<ResourcePackResourceModel *>(m_model))
        model->searchWithTerm(getSearchTerm(), currentSortIndex());
    // Comes last because the job to watch is read from the model.
    watchSearch();
}

QMap<QString, QString> ResourcePackResourcePage::urlHandlers() const
{
    return linkPatterns(QStringLiteral("resourcepack"), QStringLiteral("texture-packs"));
}

}  // namespace ResourceDownload
