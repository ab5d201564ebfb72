/*
 * Adds what is particular to mods to the general resource page: the toolbar entries, their texts,
 * the check for a mod loader and the care for dependent mods on removal. Downloading, updating and
 * changing versions first pass promptForModLoader, then go on in the base class, which takes its
 * wording from kindTexts. Removal asks its questions first, may disable dependent mods, and only
 * then deletes the files through the model.
 */
#include "ModFolderPage.h"

#include "ExternalResourcesPage_p.h"

#include <QMenu>
#include <QMessageBox>
#include <QSortFilterProxyModel>

#include "ContentPageRules.h"
#include "content/Mod.h"
#include "content/ModFolderModel.h"
#include "core/GlobalSettingKeys.h"
#include "core/Setting.h"
#include "core/SettingsObject.h"
#include "game/MinecraftInstance.h"
#include "game/PackProfile.h"
#include "ui/dialogs/ExportToModListDialog.h"
#include "ui/loaders/InstallLoaderDialog.h"
#include "ui/messagebox/CustomMessageBox.h"
#include "ui/pageframework/BasePageContainer.h"

namespace {

// Null for an instance that is not a Minecraft one, and for a null instance as well, so callers
// need only the one check.
PackProfile *profileOf(BaseInstance *instance)
{
    auto *game = dynamic_cast<MinecraftInstance *>(instance);
    return game ? game->getPackProfile() : nullptr;
}

}  // namespace

ModFolderPage::ModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent)
    : ExternalResourcesPage(instance, model, parent)
{
    m_ui->actionDownloadItem->setEnabled(true);
    m_ui->actionsToolbar->insertActionBefore(m_ui->actionAddItem, m_ui->actionDownloadItem);
    connect(m_ui->actionDownloadItem, &QAction::triggered, this, &ModFolderPage::downloadMods);

    connect(m_ui->actionUpdateItem, &QAction::triggered, this, [this] { updateMods(false); });
    // Placed before the add action like the download action above, but later, so the order becomes
    // download, update, add. The version change is put after update further down.
    m_ui->actionsToolbar->insertActionBefore(m_ui->actionAddItem, m_ui->actionUpdateItem);

    auto *updatesMenu = new QMenu(this);
    // Created without a text; applyKindTexts sets it.
    m_checkUpdatesEntry = updatesMenu->addAction(QString());
    connect(m_checkUpdatesEntry, &QAction::triggered, this, [this] { updateMods(false); });
    updatesMenu->addAction(m_ui->actionVerifyItemDependencies);
    connect(m_ui->actionVerifyItemDependencies, &QAction::triggered, this, [this] { updateMods(true); });
    updatesMenu->addAction(m_ui->actionResetItemMetadata);
    connect(m_ui->actionResetItemMetadata, &QAction::triggered, this, &ModFolderPage::deleteModMetadata);

    if (const auto settings = globalSettings()) {
        namespace Key = GlobalSettingKeys;
        // The setting says "disabled", so the entry shows the opposite. The connections below keep
        // it in step while the page is open.
        m_ui->actionVerifyItemDependencies->setVisible(!settings->get(Key::ModDependenciesDisabled));
        if (const auto setting = settings->getSetting(Key::ModDependenciesDisabled)) {
            connect(setting.get(), &Setting::SettingChanged, this,
                    [this](const Setting &, const QVariant &value) { m_ui->actionVerifyItemDependencies->setVisible(!value.toBool()); });
            // A reset brings no value along, so it is treated as dependencies being enabled and
            // the entry shows again.
            connect(setting.get(), &Setting::settingReset, this, [this] { m_ui->actionVerifyItemDependencies->setVisible(true); });
        }
    }
    m_ui->actionUpdateItem->setMenu(updatesMenu);

    connect(m_ui->actionChangeVersion, &QAction::triggered, this, &ModFolderPage::changeModVersion);
    m_ui->actionsToolbar->insertActionAfter(m_ui->actionUpdateItem, m_ui->actionChangeVersion);

    connect(m_ui->actionExportMetadata, &QAction::triggered, this, &ModFolderPage::exportModMetadata);
    m_ui->actionsToolbar->insertActionAfter(m_ui->actionViewHomepage, m_ui->actionExportMetadata);
    m_ui->actionsToolbar->insertActionAfter(m_ui->actionViewFolder, m_ui->actionViewConfigs);

    // Must follow the creation of the menu, because it writes through m_checkUpdatesEntry.
    applyKindTexts();
}

void ModFolderPage::applyKindTexts()
{
    m_ui->actionDownloadItem->setText(tr("Download Mods"));
    m_ui->actionDownloadItem->setToolTip(tr("Download mods from online mod platforms"));
    m_ui->actionUpdateItem->setToolTip(tr("Try to check or update all selected mods (all mods if none are selected)"));
    m_checkUpdatesEntry->setText(tr("Check for Updates"));
    m_ui->actionChangeVersion->setToolTip(tr("Change a mod's version."));
    m_ui->actionViewHomepage->setToolTip(tr("View the homepages of all selected mods."));
    m_ui->actionExportMetadata->setToolTip(tr("Export mod's metadata to text."));
}

ExternalResourcesPage::KindTexts ModFolderPage::kindTexts() const
{
    // The values are matched to the fields of KindTexts by position, so a text added or moved here
    // must follow the order in that struct. %1 stands for the number of mods.
    return {ResourceDownloadSeams::Kind::Mods,
            tr("Mod updates are unavailable when metadata is disabled!"),
            tr("Updating mods while the game is running may cause mod duplication and game crashes.\n"
               "The old files may not be deleted as they are in use.\n"
               "Are you sure you want to do this?"),
            tr("The mod updater was aborted!"),
            tr("All selected mods are up-to-date! :)"),
            tr("All mods are up-to-date! :)"),
            tr("You are about to remove the metadata for %1 mods.\nAre you sure?"),
            tr("Download Mods"),
            tr("Download Mods")};
}

ModFolderModel *ModFolderPage::modModel() const
{
    // The constructor accepts only a ModFolderModel, which is what makes the unchecked cast valid.
    // A null model stays null, and callers check for that.
    return static_cast<ModFolderModel *>(model());
}

// True means that the caller must stop: the user declined, cancelled the dialog, or ended up
// without a loader. False means go on, either because a loader is there or because there is no
// profile to check.
bool ModFolderPage::promptForModLoader()
{
    PackProfile *profile = profileOf(instance());
    if (!profile || profile->getModLoaders())
        return false;
    const auto answer = QMessageBox::question(
        this, tr("Missing Mod Loader"),
        tr("You need to install a compatible mod loader before installing mods. Would you like to do so?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes)
        return true;
    QPointer<ModFolderPage> self(this);
    InstallLoaderDialog dialog(profile, QString(), this);
    const int result = dialog.exec();
    // The dialog ran its own event loop, in which the page may have been destroyed. True then
    // makes the caller return without touching a member.
    if (!self)
        return true;
    // Done before the result is looked at, so the container is refreshed after a cancelled dialog
    // too.
    if (BasePageContainer *container = parentContainer())
        container->refreshContainer();
    if (result != QDialog::Accepted)
        return true;
    // An accepted dialog is no proof of an installed loader, so the profile is asked again.
    if (!profile->getModLoaders()) {
        QMessageBox *box = CustomMessageBox::selectable(this, tr("Error"), tr("No mod loader was installed. Please try again."),
                                                        QMessageBox::Warning);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return true;
    }
    return false;
}

void ModFolderPage::downloadMods()
{
    // The order matters: the instance is checked first, so no one is asked to install a loader for
    // something that is not a game instance.
    if (!isGameInstance() || promptForModLoader())
        return;
    downloadResources();
}

void ModFolderPage::updateMods(bool includeDependencies)
{
    if (!isGameInstance() || promptForModLoader())
        return;
    // Read only after the prompt, so a loader installed in it is already in the list. Without a
    // profile the list is empty.
    PackProfile *profile = profileOf(instance());
    updateResources(includeDependencies, profile ? profile->getModLoadersList() : QList<ModPlatform::ModLoaderType>());
}

void ModFolderPage::changeModVersion()
{
    if (!isGameInstance() || promptForModLoader())
        return;
    changeResourceVersion();
}

void ModFolderPage::deleteModMetadata()
{
    deleteResourceMetadata();
}

void ModFolderPage::exportModMetadata()
{
    ModFolderModel *mods = modModel();
    if (!mods)
        return;
    QList<Mod *> selected = mods->selectedMods(sourceSelection().indexes());
    // With nothing selected, the export covers all mods of the folder.
    if (selected.isEmpty())
        selected = mods->allMods();
    ExportToModListDialog dialog(instance() ? instance()->name() : QString(), ContentPageRules::exportOrder(selected), this);
    dialog.exec();
}

void ModFolderPage::updateFrame(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    const Resource *resource = resourceAt(current);
    // A Mod is a Resource too, so the narrower type is tried first. For an index without a
    // resource both tests fail and the frame keeps what it shows.
    if (const auto *mod = dynamic_cast<const Mod *>(resource))
        m_ui->frame->updateWithMod(*mod);
    else if (resource)
        m_ui->frame->updateWithResource(*resource);
}

// The selection goes to the model as it is, so its indexes must be those of the mod model and not
// of a sorting proxy. False means that nothing was deleted, because there is no model or the user
// backed out.
bool ModFolderPage::removeItems(const QItemSelection &selection)
{
    ModFolderModel *mods = modModel();
    if (!mods)
        return false;
    const auto ask = [this](const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                            QMessageBox::StandardButton defaultButton) {
        QMessageBox *box = CustomMessageBox::selectable(this, title, text, QMessageBox::Warning, buttons, defaultButton);
        const int answer = box->exec();
        delete box;
        return answer;
    };
    // "No" is the default, so pressing Return by habit deletes nothing.
    if (instance() && instance()->isRunning()
        && ask(tr("Confirm Delete"),
               tr("If you remove mods while the game is running it may crash your game.\nAre you sure you want to do this?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;

    const QModelIndexList indexes = selection.indexes();
    // Disabling renames files, which moves rows: the selection is followed through that.
    QList<QPersistentModelIndex> kept(indexes.cbegin(), indexes.cend());
    // Asked before anything changes, while the plain indexes are still valid.
    const QModelIndexList dependents = mods->getAffectedMods(indexes, EnableAction::DISABLE);
    if (!dependents.isEmpty()) {
        const int answer = ask(tr("Confirm Disable"),
                               tr("The mods you are trying to delete are required by %1 mods.\nDo you want to disable them?")
                                   .arg(dependents.size()),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        // Cancel gives up the whole removal. Yes disables the dependent mods and then deletes; No
        // deletes and leaves them enabled.
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes)
            mods->setResourceEnabled(dependents, EnableAction::DISABLE);
    }
    // If disabling moves a selected mod from row 2 to row 5, its persistent index now says 5, and
    // that row is deleted. An index whose row has gone is invalid and is left out.
    QModelIndexList current;
    for (const QPersistentModelIndex &index : kept) {
        if (index.isValid())
            current << index;
    }
    return mods->deleteResources(current);
}
