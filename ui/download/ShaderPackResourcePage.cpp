/*
 * Starts shader pack searches from the page's term and sort order, and supplies its link patterns.
 */
#include "ShaderPackResourcePage.h"

#include "ui/download/ShaderPackDownloadDialog.h"
#include "ui/download/ShaderPackResourceModel.h"

namespace ResourceDownload {

ShaderPackResourcePage::ShaderPackResourcePage(ShaderPackDownloadDialog *dialog, BaseInstance &instance) : ResourcePage(dialog, instance) {}

void ShaderPackResourcePage::triggerSearch()
{
    clearForSearch(false);
    // The cast gives null for a missing model or one of another class, and then no search is
    // started.
    if (auto *model = qobject_cast<ShaderPackResourceModel *>(m_model))
        model->searchWithTerm(getSearchTerm(), currentSortIndex());
    watchSearch();
}

QMap<QString, QString> ShaderPackResourcePage::urlHandlers() const
{
    return linkPatterns(QStringLiteral("shaders"), QStringLiteral("customization"));
}

}  // namespace ResourceDownload
