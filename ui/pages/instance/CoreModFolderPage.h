#pragma once

#include "InstancePages.h"
#include "ModFolderPage.h"

// The core mods folder: listed only for old games with Forge.
class CoreModFolderPage final : public ModFolderPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreModFolderPage)

public:
    // Loads the game's version data without the network when the rule needs it, and has the
    // container ask again once it is there.
    CoreModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent = nullptr);
    ~CoreModFolderPage() override = default;

    PageInfo info() const override { return InstancePages::info("CoreModFolderPage"); }
    bool shouldDisplay() const override;
};
