/*
 * The mod page for Modrinth: besides its identity it supplies the filter panel and the request for
 * that panel's categories.
 */
#pragma once

#include "core/Task.h"
#include "ui/download/ModPage.h"

namespace ResourceDownload {

class ModrinthModPage final : public ModPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModrinthModPage)

public:
    ModrinthModPage(ModDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override
    {
        return {QStringLiteral("modrinth"), QStringLiteral("Modrinth"), QIcon::fromTheme(QStringLiteral("modrinth")),
                QStringLiteral("Mod-platform")};
    }
    QString metaEntryBase() const override { return QStringLiteral("ModrinthPacks"); }
    QString debugName() const override { return QStringLiteral("Modrinth"); }

    std::unique_ptr<ModFilterWidget> createFilterWidget() override;

protected:
    // Called by setFilterWidget after the panel is in place.
    void prepareProviderCategories() override;

private:
    // Keeps the category request referenced after prepareProviderCategories returns; the next
    // request takes its place.
    Task::Ptr m_categoriesTask;
};

}  // namespace ResourceDownload
