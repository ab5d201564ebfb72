#pragma once

#include <QByteArray>
#include <QList>

class QNetworkRequest;

namespace Net {

struct HeaderPair {
    QByteArray headerName;
    QByteArray headerValue;
};

// Supplies extra headers for a request; asked again on every attempt, so keys and tokens are
// read afresh after a retry or a redirect.
class HeaderProxy {
public:
    virtual ~HeaderProxy() = default;
    virtual QList<HeaderPair> headers(const QNetworkRequest &request) const = 0;
};

}  // namespace Net
