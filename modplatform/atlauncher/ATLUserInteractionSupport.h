#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "modplatform/atlauncher/ATLPackManifest.h"

namespace Meta {
class VersionList;
}

namespace ATLauncher {

// The questions an ATLauncher install puts to the player. The browsing page answers them with
// its dialogs; tests script them. Each call returns once the player has answered.
class UserInteractionSupport {
public:
    // The names of the chosen mods, all from `mods`; nothing when the player cancelled.
    virtual std::optional<QList<QString>> chooseOptionalMods(const PackVersion &version, QList<VersionMod> mods) = 0;
    // The chosen version of the loader list `versions`; empty when none was chosen.
    virtual QString chooseVersion(std::shared_ptr<Meta::VersionList> versions, QString minecraftVersion) = 0;
    // Shows the pack's message and returns once the player has read it.
    virtual void displayMessage(QString message) = 0;

    virtual ~UserInteractionSupport() = default;
};

}  // namespace ATLauncher
