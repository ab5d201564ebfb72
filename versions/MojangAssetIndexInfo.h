#pragma once

#include "MojangDownloadInfo.h"

// The assets index file of a game version; `known` is false for a record made from a bare id,
// which is then never written back.
struct MojangAssetIndexInfo : public MojangDownloadInfo {
    using Ptr = std::shared_ptr<MojangAssetIndexInfo>;

    MojangAssetIndexInfo() = default;
    // Builds the record for an index known only by its id, with the vendor's fixed address.
    explicit MojangAssetIndexInfo(const QString &indexId);

    int totalSize = 0;
    QString id;
    bool known = true;
};
