/*
 * Declares the texture pack flavour of the external resources page. Beyond forwarding slots and
 * wording, it overrides when the page is listed and how the info frame is filled.
 */
#pragma once

#include "ExternalResourcesPage.h"
#include "InstancePages.h"

class MinecraftInstance;
class TexturePackFolderModel;

// The texture packs folder of a game instance: listed for the old games that know texture packs.
class TexturePackPage final : public ExternalResourcesPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TexturePackPage)

public:
    TexturePackPage(MinecraftInstance *instance, TexturePackFolderModel *model, QWidget *parent = nullptr);
    ~TexturePackPage() override = default;

    PageInfo info() const override { return InstancePages::info("TexturePackPage"); }
    bool shouldDisplay() const override;

public slots:
    void downloadTexturePacks() { downloadResources(); }
    void updateTexturePacks() { updateResources(false, {}); }
    void deleteTexturePackMetadata() { deleteResourceMetadata(); }
    void changeTexturePackVersion() { changeResourceVersion(); }
    void updateFrame(const QModelIndex &current, const QModelIndex &previous) override;

protected:
    KindTexts kindTexts() const override;
    void applyKindTexts() override;

private:
    // Held as a plain pointer that the page never deletes, so the instance has to outlive the
    // page. It gives shouldDisplay() access to the game's traits.
    MinecraftInstance *m_game;
};
