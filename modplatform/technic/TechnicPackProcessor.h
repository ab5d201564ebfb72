#pragma once

#include <QObject>
#include <QString>

#include "core/SettingsObject.h"

namespace Technic {

// Turns an extracted Technic pack (the staging folder's "minecraft" folder) into a game
// instance: instance.cfg with name and icon, the game component and the loader read from
// bin/modpack.jar or bin/version.json, or the jar itself as a jar mod. Downloads nothing.
class TechnicPackProcessor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TechnicPackProcessor)
public:
    TechnicPackProcessor() = default;

    // Synchronous: emits exactly one of succeeded() and failed() before it returns.
    // `minecraftVersion` may be empty; `isSolder` changes nothing in the result.
    void run(SettingsObjectPtr globalSettings, const QString &instName, const QString &instIcon,
             const QString &stagingPath, const QString &minecraftVersion = QString(), bool isSolder = false);

signals:
    void succeeded();
    void failed(QString reason);
};

}  // namespace Technic
