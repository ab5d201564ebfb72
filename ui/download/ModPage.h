#pragma once

#include <memory>

#include "ui/download/ResourcePage.h"
#include "ui/widgets/ModFilterWidget.h"

namespace ResourceDownload {

class ModDownloadDialog;

// The mod pages: a filter panel beside the results, searches that carry the filter, and the
// mod link forms of both platforms.
class ModPage : public ResourcePage {
    Q_OBJECT

public:
    QString resourceKindPlural() const override { return tr("mods"); }
    QString resourceKindSingular() const override { return tr("mod"); }
    bool filtersAvailable() const override { return true; }

    // The platform's variant; the caller owns it.
    virtual std::unique_ptr<ModFilterWidget> createFilterWidget() = 0;
    // Takes the widget over, in place of the one shown; `widget` is left with the old one.
    void setFilterWidget(std::unique_ptr<ModFilterWidget> &widget);
    // The record the filter widget edits; null until a widget is set.
    std::shared_ptr<ModFilterWidget::Filter> getFilter() const { return m_filter; }

public slots:
    void triggerSearch() override;
    void filterMods();

protected:
    ModPage(ModDownloadDialog *dialog, BaseInstance &instance);

    QMap<QString, QString> urlHandlers() const override;
    // Loads the platform's categories into the filter widget.
    virtual void prepareProviderCategories() {}

    std::unique_ptr<ModFilterWidget> m_filter_widget;
    std::shared_ptr<ModFilterWidget::Filter> m_filter;
};

}  // namespace ResourceDownload
