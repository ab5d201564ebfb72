#pragma once

#include <QString>

#include "HeaderProxy.h"

namespace Net {

// Why a file is fetched from the Modrinth CDN; an empty reason means no metadata.
struct ModrinthDownloadMeta {
    QString reason;
    QString gameVersion;
    QString loader;
};

// The headers the mod-platform services want: the CurseForge key, the user's Modrinth token
// and the Modrinth download metadata, each only for its own hosts. Credentials only go over
// https (or to this machine).
class ApiHeaderProxy : public HeaderProxy {
public:
    explicit ApiHeaderProxy(ModrinthDownloadMeta meta = {}) : m_meta(std::move(meta)) {}

    QList<HeaderPair> headers(const QNetworkRequest &request) const override;

private:
    ModrinthDownloadMeta m_meta;
};

}  // namespace Net
