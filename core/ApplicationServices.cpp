/*
 * Keeps the process-wide pointer to the application object and a counted table of path prefixes
 * with saves in progress. Each addQSavePath needs its own removeQSavePath, or checkQSavePath goes
 * on matching the prefix. The pointer is atomic and the table is used under its mutex.
 */
#include "ApplicationServices.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace {

std::atomic<ApplicationServices *> registered{nullptr};

struct SavePaths {
    QMutex mutex;
    QHash<QString, int> counts;
};

SavePaths &savePaths()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static SavePaths paths;
    return paths;
}

}  // namespace

ApplicationServices::~ApplicationServices()
{
    ApplicationServices *self = this;
    // Clears the pointer only while it still names this object, so a later registration survives.
    registered.compare_exchange_strong(self, nullptr);
}

ApplicationServices *ApplicationServices::instance()
{
    return registered.load();
}

void ApplicationServices::setInstance(ApplicationServices *application)
{
    registered.store(application);
}

bool ApplicationServices::addQSavePath(const QString &prefix)
{
    auto &paths = savePaths();
    QMutexLocker locker(&paths.mutex);
    // A new prefix starts at 0: the first save gets true, a second overlapping one counts to 2 and
    // gets false.
    return ++paths.counts[prefix] == 1;
}

void ApplicationServices::removeQSavePath(const QString &prefix)
{
    auto &paths = savePaths();
    QMutexLocker locker(&paths.mutex);
    auto it = paths.counts.find(prefix);
    if (it == paths.counts.end())
        return;
    if (it.value() > 1)
        it.value() -= 1;
    else
        paths.counts.erase(it);
}

bool ApplicationServices::checkQSavePath(const QString &path)
{
    auto &paths = savePaths();
    QMutexLocker locker(&paths.mutex);
    for (auto it = paths.counts.cbegin(); it != paths.counts.cend(); ++it) {
        if (it.value() > 0 && path.startsWith(it.key()))
            return true;
    }
    return false;
}

bool ApplicationServices::isFlatpak()
{
    // Flatpak puts this file into the root of every sandbox it runs.
    static const bool inside = QFile::exists(QStringLiteral("/.flatpak-info"));
    return inside;
}
