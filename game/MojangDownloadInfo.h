#pragma once

#include <QString>

#include <memory>

// One downloadable file of the game vendor's version JSON.
struct MojangDownloadInfo {
    using Ptr = std::shared_ptr<MojangDownloadInfo>;
    virtual ~MojangDownloadInfo() = default;

    QString path;  // null when the JSON had none
    QString url;
    QString sha1;
    int size = 0;
};
