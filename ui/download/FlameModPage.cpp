/*
 * Supplies the CurseForge parts of the mod page: the model, the filter widget and the categories,
 * which are fetched asynchronously.
 */
#include "FlameModPage.h"

#include "game/MinecraftInstance.h"
#include "modplatform/flame/FlameAPI.h"
#include "ui/download/ModModel.h"

namespace ResourceDownload {

FlameModPage::FlameModPage(ModDownloadDialog *dialog, BaseInstance &instance) : ModPage(dialog, instance)
{
    installModel(new ModModel(instance, new FlameAPI(), QStringLiteral("Flame"), QStringLiteral("FlameMods")));
}

std::unique_ptr<ModFilterWidget> FlameModPage::createFilterWidget()
{
    return ModFilterWidget::create(dynamic_cast<MinecraftInstance *>(&m_baseInstance), false);
}

void FlameModPage::prepareProviderCategories()
{
    // The response is captured by copy so that it is still there when the task succeeds, after
    // this method has returned.
    auto [task, response] = FlameAPI::getModCategories();
    m_categoriesTask = task;
    if (!task)
        return;
    // Connected before start() so that a quick finish is not missed. The filter widget may not
    // exist at that point, hence the check.
    connect(task.get(), &Task::succeeded, this, [this, response = response] {
        if (m_filter_widget)
            m_filter_widget->setCategories(FlameAPI::loadModCategories(*response));
    });
    task->start();
}

}  // namespace ResourceDownload
