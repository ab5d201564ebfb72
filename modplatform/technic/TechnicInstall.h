#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "instances/PackImporters.h"

class QUrl;
class Task;

// The steps both Technic install tasks end with, once the pack lies extracted in the staging
// folder's "minecraft" folder.
namespace TechnicInstall {

// Extracts a Solder build's archives in their order into `folder`, later ones over earlier
// ones. The folder is the new instance's own staging, which a failure throws away whole, so
// each archive goes straight in: staging each again beside it moved every file once more.
// False at the first archive that fails.
bool extractLayers(const QStringList &archives, const QString &folder);

// Gives the user read and write on everything below `root` (and execute on folders), as packs
// zipped elsewhere often lack them. Links are left alone: changing a link's permissions would
// change whatever it points to. A failure is a task warning, never the end of the install.
void fixPermissions(const QString &root, Task &task);

// Runs the pack processor on the request's staging folder; exactly one callback runs before it
// returns. `minecraftVersion` may be empty (an imported zip says none).
void runProcessor(const TechnicImportRequest &request, const QString &minecraftVersion, bool isSolder,
                  const std::function<void()> &succeeded, const std::function<void(const QString &)> &failed);

// True when the server-given `url` may be downloaded from: https, or plain http to this machine.
bool isAllowedSource(const QUrl &url);

}  // namespace TechnicInstall
