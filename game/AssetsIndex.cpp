/*
 * Builds one network job from the requests the index's objects hand out, skipping null ones, and
 * returns null instead of an empty job when nothing needs fetching.
 */
#include "AssetsIndex.h"

#include "core/GameServices.h"

#include "net/NetJob.h"

#include <QCoreApplication>

NetJob::Ptr AssetsIndex::getDownloadJob() const
{
    auto job = makeShared<NetJob>(QCoreApplication::translate("QObject", "Assets for %1").arg(id),
                                  GameServices::network());
    bool hasDownloads = false;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (auto download = it.value().getDownloadAction()) {
            job->addNetAction(download);
            hasDownloads = true;
        }
    }
    return hasDownloads ? job : nullptr;
}
