#pragma once

#include "ExternalResourcesPage.h"
#include "InstancePages.h"

class DataPackFolderModel;

// A data pack folder: the instance's shared one inside GlobalDataPackPage, or one world's,
// which the worlds page shows in a dialog of its own. Any caller may build one over any data
// pack folder model; the page acts on that folder and on the given instance's settings and
// running state.
class DataPackPage final : public ExternalResourcesPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataPackPage)

public:
    // `instance` may be null (then nothing is downloaded); `model` is not owned.
    DataPackPage(BaseInstance *instance, DataPackFolderModel *model, QWidget *parent = nullptr);
    ~DataPackPage() override = default;

    PageInfo info() const override { return InstancePages::info("DataPackPage"); }

public slots:
    void downloadDataPacks() { downloadResources(); }
    // Data packs are looked up as data packs, whatever mod loaders the instance has.
    void updateDataPacks() { updateResources(false, {ModPlatform::DataPack}); }
    void deleteDataPackMetadata() { deleteResourceMetadata(); }
    void changeDataPackVersion() { changeResourceVersion(); }
    void updateFrame(const QModelIndex &current, const QModelIndex &previous) override;

protected:
    KindTexts kindTexts() const override;
    void applyKindTexts() override;

private:
    // The shared folder's page opens, closes and applies its inner page.
    friend class GlobalDataPackPage;
};
