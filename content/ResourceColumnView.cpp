/*
 * Keeps one process-wide function that wraps a tree view for the column layout; adapt() returns
 * null for a null tree, and also until setAdapter() has supplied that function.
 */
#include "ResourceColumnView.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(columnsLogC, "launcher.resource.columns")

ResourceColumnView::Adapter &installedAdapter()
{
    static ResourceColumnView::Adapter adapter;
    return adapter;
}
}  // namespace

void ResourceColumnView::setAdapter(Adapter adapter)
{
    installedAdapter() = std::move(adapter);
}

std::shared_ptr<ResourceColumnView> ResourceColumnView::adapt(QTreeView *tree)
{
    if (!tree)
        return nullptr;
    if (!installedAdapter()) {
        qCWarning(columnsLogC) << "No view adapter is installed; the column layout is left alone.";
        return nullptr;
    }
    return installedAdapter()(tree);
}
