/*
 * Keeps the three dialog handlers in file-local slots: the setters move a function in, and the
 * getters give the pages what the slot holds at that moment.
 */
#include "ResourceDownloadSeams.h"

#include "core/Seam.h"

namespace ResourceDownloadSeams {

namespace {
// One set serves the whole program, and the unnamed namespace leaves the functions below as the
// only way to it.
Seam<Download> installedDownloader("ResourceDownloadSeams::download");
Seam<ChangeVersion> installedVersionChanger("ResourceDownloadSeams::changeVersion");
Seam<CheckUpdates> installedUpdateChecker("ResourceDownloadSeams::checkUpdates");
}  // namespace

void setDownloader(Download download)
{
    installedDownloader.install(std::move(download));
}

void setVersionChanger(ChangeVersion changeVersion)
{
    installedVersionChanger.install(std::move(changeVersion));
}

void setUpdateChecker(CheckUpdates checkUpdates)
{
    installedUpdateChecker.install(std::move(checkUpdates));
}

const Download &downloader()
{
    return installedDownloader.get();
}

const ChangeVersion &versionChanger()
{
    return installedVersionChanger.get();
}

const CheckUpdates &updateChecker()
{
    return installedUpdateChecker.get();
}

}  // namespace ResourceDownloadSeams
