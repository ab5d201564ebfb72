#pragma once

#include <memory>

#include "FileSink.h"
#include "MetaEntry.h"

namespace Net {

class ChecksumValidator;

// The sink of a cached download: a usable entry ends the request as a hit, a stale one is
// fetched (conditionally when a copy is stored), and the caching headers of the answer go
// into the entry, which is handed back to the application's meta cache.
class MetaCacheSink : public FileSink {
public:
    // Owns `md5sum`, which hashes the body (a null one is not added).
    MetaCacheSink(MetaEntry::Ptr entry, ChecksumValidator *md5sum, bool is_eternal = false);
    ~MetaCacheSink() override;

protected:
    Task::State initCache(QNetworkRequest &request) override;
    Task::State finalizeCache(QNetworkReply &reply) override;
    // The entry is updated while the cache is known to be there.
    bool commitsInBatches() const override { return false; }

private:
    MetaEntry::Ptr m_entry;
    ChecksumValidator *m_md5Node;
    bool m_is_eternal;
};

}  // namespace Net
