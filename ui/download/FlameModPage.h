/*
 * Describes the CurseForge mod page, which adds a filter widget and provider categories to what
 * ModPage offers.
 */
#pragma once

#include "core/Task.h"
#include "ui/download/ModPage.h"

namespace ResourceDownload {

class FlameModPage final : public ModPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlameModPage)

public:
    FlameModPage(ModDownloadDialog *dialog, BaseInstance &instance);

    PageInfo info() const override
    {
        // The id is the one ModDownloadDialog::pageIdsFor() uses for this page, so keep the two
        // equal.
        return {QStringLiteral("curseforge"), QStringLiteral("CurseForge"), QIcon::fromTheme(QStringLiteral("flame")),
                QStringLiteral("Mod-platform")};
    }
    QString metaEntryBase() const override { return QStringLiteral("FlameMods"); }
    QString debugName() const override { return QStringLiteral("Flame"); }

    std::unique_ptr<ModFilterWidget> createFilterWidget() override;

public slots:
    // Redirect links of the CurseForge site go to their target first.
    void openUrl(const QUrl &url) override { ModPage::openUrl(unwrapFlameRedirect(url)); }

protected:
    void prepareProviderCategories() override;

private:
    // Holds the category request so that it survives the return of prepareProviderCategories(); a
    // further call replaces it.
    Task::Ptr m_categoriesTask;
};

}  // namespace ResourceDownload
