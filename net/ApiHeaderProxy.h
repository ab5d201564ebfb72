#pragma once

#include "HeaderProxy.h"
#include "ModrinthDownloadMeta.h"

namespace Net {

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
