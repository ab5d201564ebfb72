/*
 * Puts a platform's filter panel beside the mod results and starts searches from it.
 * setFilterWidget takes the panel in, connects its changes to triggerSearch and asks for the
 * platform's categories; triggerSearch clears the page, gives the model the term, the sort and
 * whether the filter changed, and then watches the search.
 */
#include "ModPage.h"

#include <QPushButton>
#include <QSplitter>

#include "ui/download/ModDownloadDialog.h"
#include "ui/download/ModModel.h"

namespace ResourceDownload {

ModPage::ModPage(ModDownloadDialog *dialog, BaseInstance &instance) : ResourcePage(dialog, instance)
{
    connect(m_ui->resourceFilterButton, &QPushButton::clicked, this, &ModPage::filterMods);
}

void ModPage::setFilterWidget(std::unique_ptr<ModFilterWidget> &widget)
{
    // Cuts all connections from the old panel's signals, so a panel handed back to the caller can
    // no longer start a search here.
    if (m_filter_widget)
        disconnect(m_filter_widget.get(), nullptr, nullptr, nullptr);

    QWidget *replaced = m_ui->splitter->replaceWidget(0, widget.get());
    // The placeholder goes; an earlier filter widget comes back to the caller.
    if (replaced == m_ui->filterWidget) {
        m_ui->filterWidget = nullptr;
        delete replaced;
    }
    widget->show();
    // The panel as narrow as it can be; the results and the description share the rest.
    m_ui->splitter->setSizes({widget->minimumSizeHint().width(), 1000, 1000});
    // After the swap `widget` holds the earlier panel, or null the first time; without a parent
    // widget it belongs to the caller's pointer alone.
    m_filter_widget.swap(widget);
    if (widget)
        widget->setParent(nullptr);

    m_filter = m_filter_widget->getFilter();
    connect(m_filter_widget.get(), &ModFilterWidget::filterChanged, this, &ModPage::triggerSearch);
    prepareProviderCategories();
}

void ModPage::filterMods()
{
    if (m_filter_widget)
        m_filter_widget->setHidden(!m_filter_widget->isHidden());
}

void ModPage::triggerSearch()
{
    // Without a panel this stays false, and only a new term or sort restarts the search.
    bool changed = false;
    if (m_filter_widget) {
        changed = m_filter_widget->hasChanged();
        m_filter = m_filter_widget->getFilter();
    }
    clearForSearch(false);
    if (auto *model = qobject_cast<ModModel *>(m_model))
        model->searchWithTerm(getSearchTerm(), currentSortIndex(), changed);
    watchSearch();
}

QMap<QString, QString> ModPage::urlHandlers() const
{
    return linkPatterns(QStringLiteral("mod"), QStringLiteral("mc-mods"));
}

}  // namespace ResourceDownload
