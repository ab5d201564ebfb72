#pragma once

#include <QList>

#include <functional>
#include <optional>

#include "core/Task.h"
#include "modindex/ModIndex.h"

class BaseInstance;
class QWidget;
class Resource;
class ResourceFolderModel;

// How the content pages reach the download and update dialogs of the mod platforms. The
// interface installs the handlers at start-up; each handler runs its dialog modally over
// `parent` and hands back what the player chose, and the page runs the tasks itself. Without a
// handler the page tells the player that downloading is not available and changes nothing.
namespace ResourceDownloadSeams {

// Which folder a page shows; the handler picks the dialog of that kind.
enum class Kind { Mods, ResourcePacks, TexturePacks, ShaderPacks, DataPacks };

// One download task per chosen resource, dependencies included; nothing when the player
// cancelled.
using Tasks = std::optional<QList<Task::Ptr>>;

// The search dialog of the kind over `model`'s folder.
using Download = std::function<Tasks(QWidget *parent, Kind kind, ResourceFolderModel *model, BaseInstance *instance)>;
// The same dialog opened on the project of `resource`, which carries platform metadata.
using ChangeVersion = std::function<Tasks(QWidget *parent, Kind kind, ResourceFolderModel *model, BaseInstance *instance,
                                          const Resource &resource)>;

// What an update check left: the check was aborted, it found no update, or else the tasks
// of the updates the player accepted in the review (nothing when the review was rejected).
struct UpdateResult {
    bool aborted = false;
    bool noUpdateFound = false;
    Tasks tasks;
};
// Checks `candidates` (resources of `model`) for updates for `loaders`, verifying the
// dependencies when asked, and shows the review of what it found.
using CheckUpdates = std::function<UpdateResult(QWidget *parent, BaseInstance *instance, ResourceFolderModel *model,
                                                const QList<Resource *> &candidates, bool verifyDependencies,
                                                const QList<ModPlatform::ModLoaderType> &loaders)>;

// An empty function removes the handler again.
void setDownloader(Download download);
void setVersionChanger(ChangeVersion changeVersion);
void setUpdateChecker(CheckUpdates checkUpdates);

// Empty functions while nothing is installed.
const Download &downloader();
const ChangeVersion &versionChanger();
const CheckUpdates &updateChecker();

}  // namespace ResourceDownloadSeams
