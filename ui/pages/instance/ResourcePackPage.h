/*
 * Declares the resource pack variant of the shared resources page: its slots forward to the base
 * class's work, and its overrides supply the texts, the details frame and the condition for being
 * listed.
 */
#pragma once

#include "ExternalResourcesPage.h"
#include "InstancePages.h"

class MinecraftInstance;
class ResourcePackFolderModel;

// The resource packs folder of a game instance: listed unless the game knows texture packs
// instead, or neither.
class ResourcePackPage final : public ExternalResourcesPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourcePackPage)

public:
    ResourcePackPage(MinecraftInstance *instance, ResourcePackFolderModel *model, QWidget *parent = nullptr);
    ~ResourcePackPage() override = default;

    PageInfo info() const override { return InstancePages::info("ResourcePackPage"); }
    bool shouldDisplay() const override;

public slots:
    void downloadResourcePacks() { downloadResources(); }
    void updateResourcePacks() { updateResources(false, {}); }
    void deleteResourcePackMetadata() { deleteResourceMetadata(); }
    void changeResourcePackVersion() { changeResourceVersion(); }
    void updateFrame(const QModelIndex &current, const QModelIndex &previous) override;

protected:
    KindTexts kindTexts() const override;
    void applyKindTexts() override;

private:
    // Not owned, and kept as passed in; shouldDisplay allows for null and answers false then.
    MinecraftInstance *m_game;
};
