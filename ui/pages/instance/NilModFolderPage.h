#pragma once

#include "InstancePages.h"
#include "ModFolderPage.h"

// The nil mods folder: listed once the folder exists, which the page never makes itself.
class NilModFolderPage final : public ModFolderPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NilModFolderPage)

public:
    NilModFolderPage(BaseInstance *instance, ModFolderModel *model, QWidget *parent = nullptr);
    ~NilModFolderPage() override = default;

    PageInfo info() const override { return InstancePages::info("NilModFolderPage"); }
    bool shouldDisplay() const override;
};
