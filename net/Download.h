#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>

#include <memory>

#include "NetRequest.h"

struct MetaEntry;

namespace Net {

// A GET request. Made only by the factories, which pick the sink.
class Download : public NetRequest {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<Download>;

    // The second member points at the bytes of the response; it lives as long as the request.
    static QPair<Ptr, QByteArray *> makeByteArray(QUrl url, Options options = Option::NoOptions);
    static Ptr makeFile(QUrl url, QString path, Options options = Option::NoOptions);
    // Downloads into the meta cache entry: a usable entry is a hit without traffic, a stale one
    // is fetched, conditionally when a copy is stored.
    static Ptr makeCached(QUrl url, std::shared_ptr<MetaEntry> entry, Options options = Option::NoOptions);

protected:
    Download();
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    static Ptr make(const QString &prefix, const QUrl &url, Options options);
};

}  // namespace Net
