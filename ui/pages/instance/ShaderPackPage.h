/*
 * Declares the shader pack flavour of the external resources page, whose slots only forward to
 * inherited operations and whose two protected overrides provide the texts.
 */
#pragma once

#include "ExternalResourcesPage.h"
#include "InstancePages.h"

// Forward declarations are enough here, since the header uses both types only through pointers;
// the source file includes the definitions.
class MinecraftInstance;
class ShaderPackFolderModel;

// The shader packs folder of a game instance; always listed.
class ShaderPackPage final : public ExternalResourcesPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShaderPackPage)

public:
    ShaderPackPage(MinecraftInstance *instance, ShaderPackFolderModel *model, QWidget *parent = nullptr);
    ~ShaderPackPage() override = default;

    PageInfo info() const override { return InstancePages::info("ShaderPackPage"); }

public slots:
    void downloadShaderPack() { downloadResources(); }
    void updateShaderPacks() { updateResources(false, {}); }
    void deleteShaderPackMetadata() { deleteResourceMetadata(); }
    void changeShaderPackVersion() { changeResourceVersion(); }

protected:
    KindTexts kindTexts() const override;
    void applyKindTexts() override;
};
