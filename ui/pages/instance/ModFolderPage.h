#pragma once

#include "ExternalResourcesPage.h"
#include "InstancePages.h"

class ModFolderModel;

// The page of an instance's loader mods folder, and the base of the core mods and nil mods
// pages: the content page with download, update check (with or without dependency
// verification), version change, update metadata removal, export of the mod list, and a removal
// that offers to disable the mods that need the removed ones.
class ModFolderPage : public ExternalResourcesPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModFolderPage)

public:
    ModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent = nullptr);
    ~ModFolderPage() override = default;

    PageInfo info() const override { return InstancePages::info("ModFolderPage"); }

public slots:
    void downloadMods();
    // With dependency verification from Verify Dependencies, without from Check for Updates.
    void updateMods(bool includeDependencies = false);
    void deleteModMetadata();
    void changeModVersion();
    void exportModMetadata();

    void updateFrame(const QModelIndex &current, const QModelIndex &previous) override;
    bool removeItems(const QItemSelection &selection) override;

protected:
    KindTexts kindTexts() const override;
    void applyKindTexts() override;

    ModFolderModel *modModel() const;

private:
    // True when the action must stop: the instance has no mod loader, and none was installed.
    bool promptForModLoader();

    QAction *m_checkUpdatesEntry = nullptr;
};
