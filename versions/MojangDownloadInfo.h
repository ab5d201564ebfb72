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
    // Packs that give only an MD5 digest for a file; checked when sha1 is empty.
    QString md5;
    int size = 0;
};
