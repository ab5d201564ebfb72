#pragma once

#include <QString>

namespace Net {

// Why a file is fetched from the Modrinth CDN; an empty reason means no metadata.
struct ModrinthDownloadMeta {
    QString reason;
    QString gameVersion;
    QString loader;
};

}  // namespace Net
