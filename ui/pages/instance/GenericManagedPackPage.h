#pragma once

#include "ui/pages/instance/ManagedPackPage.h"

// The managed pack page of a pack type no platform page knows: it says where the pack came
// from, offers nothing more, and is never listed.
class GenericManagedPackPage final : public ManagedPackPage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenericManagedPackPage)
public:
    using ManagedPackPage::ManagedPackPage;
    ~GenericManagedPackPage() override;

    bool shouldDisplay() const override { return false; }
};
