/*
 * Sets up the download dialog for mods. The mod loaders of the instance decide which provider
 * pages are created, and each page gets its filter widget before it joins the dialog. For the
 * picked mods it can also build the task that looks for their dependencies.
 */
#include "ModDownloadDialog.h"

#include "content/ModFolderModel.h"
#include "core/ApplicationServices.h"
#include "core/GlobalSettingKeys.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "modplatform/GetModDependenciesTask.h"
#include "ui/download/FlameModPage.h"
#include "ui/download/ModModel.h"
#include "ui/download/ModrinthModPage.h"

namespace ResourceDownload {

// These steps run here and not in the base constructor, where virtual calls would not yet reach
// this class's overrides. getPages() dereferences m_instance, so the instance must not be null.
ModDownloadDialog::ModDownloadDialog(QWidget *parent, ModFolderModel *mods, BaseInstance *instance, bool suppressInitialSearch)
    : ResourceDownloadDialog(parent, mods, suppressInitialSearch), m_instance(instance)
{
    setWindowTitle(dialogTitle());
    initializeContainer();
    connectButtons();
    restoreSavedGeometry();
}

const SettingKey<QString> *ModDownloadDialog::geometrySettingKey() const
{
    return &GlobalSettingKeys::ModDownloadGeometry;
}

QStringList ModDownloadDialog::pageIdsFor(std::optional<ModPlatform::ModLoaderTypes> loaders, bool curseForge)
{
    const ModPlatform::ModLoaderTypes kinds = loaders.value_or(ModPlatform::ModLoaderTypes());
    QStringList ids;
    // Cauldron is masked out before the test: Cauldron alone leaves 0 and gives no page, while
    // Forge with Cauldron leaves Forge and gives both pages if CurseForge is available. Missing
    // loaders count as 0 too.
    if ((kinds & ~ModPlatform::ModLoaderTypes(ModPlatform::Cauldron)).toInt() != 0)
        ids << QStringLiteral("modrinth");
    const auto curseForgeLoaders = ModPlatform::NeoForge | ModPlatform::Forge | ModPlatform::Fabric | ModPlatform::Quilt;
    if (curseForge && (kinds & curseForgeLoaders).toInt() != 0)
        ids << QStringLiteral("curseforge");
    return ids;
}

QList<BasePage *> ModDownloadDialog::getPages()
{
    std::optional<ModPlatform::ModLoaderTypes> loaders;
    // For an instance of another kind the loaders stay unset, and the result is an empty page
    // list.
    if (auto *instance = dynamic_cast<MinecraftInstance *>(m_instance))
        loaders = instance->getPackProfile()->getSupportedModLoaders();

    QList<BasePage *> pages;
    for (const QString &id : pageIdsFor(loaders, curseForgeAvailable())) {
        ModPage *page = nullptr;
        if (id == QLatin1String("modrinth"))
            page = new ModrinthModPage(this, *m_instance);
        else
            page = new FlameModPage(this, *m_instance);
        auto widget = page->createFilterWidget();
        page->setFilterWidget(widget);
        // Without a filter ModModel lets every pack and version pass, so it is handed over before
        // the page is added.
        if (auto *model = qobject_cast<ModModel *>(page->model()))
            model->setFilter(page->getFilter());
        pages.append(makePage(page));
    }
    return pages;
}

// Returns a null pointer when the setting turns the check off or the base model is not a mod
// folder, so callers must test the result. If no settings can be reached, the check counts as
// enabled.
shared_qobject_ptr<GetModDependenciesTask> ModDownloadDialog::getModDependenciesTask()
{
    auto *application = ApplicationServices::instance();
    if (application && application->settings() && application->settings()->get(GlobalSettingKeys::ModDependenciesDisabled))
        return {};
    auto *mods = dynamic_cast<ModFolderModel *>(m_base_model);
    if (!mods)
        return {};

    QList<std::shared_ptr<GetModDependenciesTask::PackDependency>> selected;
    for (const auto &pick : getTasks())
        selected.append(std::make_shared<GetModDependenciesTask::PackDependency>(pick->getPack(), pick->getVersion()));
    return shared_qobject_ptr<GetModDependenciesTask>(new GetModDependenciesTask(m_instance, mods, selected));
}

}  // namespace ResourceDownload
