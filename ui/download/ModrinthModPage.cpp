/*
 * Backs the mod page with Modrinth: it installs the mod model, creates the filter panel for the
 * instance and fills that panel once the category request succeeds.
 */
#include "ModrinthModPage.h"

#include "game/MinecraftInstance.h"
#include "modplatform/modrinth/ModrinthAPI.h"
#include "ui/download/ModModel.h"

namespace ResourceDownload {

ModrinthModPage::ModrinthModPage(ModDownloadDialog *dialog, BaseInstance &instance) : ModPage(dialog, instance)
{
    installModel(new ModModel(instance, new ModrinthAPI(), QStringLiteral("Modrinth"), QStringLiteral("ModrinthPacks")));
}

std::unique_ptr<ModFilterWidget> ModrinthModPage::createFilterWidget()
{
    // The cast gives null for an instance that is not a MinecraftInstance.
    return ModFilterWidget::create(dynamic_cast<MinecraftInstance *>(&m_baseInstance), true);
}

void ModrinthModPage::prepareProviderCategories()
{
    auto [task, response] = ModrinthAPI::getModCategories();
    m_categoriesTask = task;
    if (!task)
        return;
    // The lambda holds the response past this method's end; the panel is looked up at success, as
    // it may have been exchanged by then.
    connect(task.get(), &Task::succeeded, this, [this, response = response] {
        if (m_filter_widget)
            m_filter_widget->setCategories(ModrinthAPI::loadModCategories(*response));
    });
    task->start();
}

}  // namespace ResourceDownload
