#pragma once

#include "MojangDownloadInfo.h"

#include <QMap>

// The vendor's download records of one library: the main artifact and the per-classifier files.
struct MojangLibraryDownloadInfo {
    using Ptr = std::shared_ptr<MojangLibraryDownloadInfo>;

    MojangDownloadInfo::Ptr artifact;
    QMap<QString, MojangDownloadInfo::Ptr> classifiers;
};
