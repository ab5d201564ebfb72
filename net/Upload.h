#pragma once

#include <QByteArray>
#include <QPair>

#include "NetRequest.h"

namespace Net {

// A POST of fixed data; JSON unless a header proxy names another content type.
class Upload : public NetRequest {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<Upload>;

    // The second member points at the bytes of the response; it lives as long as the request.
    static QPair<Ptr, QByteArray *> makeByteArray(QUrl url, QByteArray postData);

protected:
    Upload();
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QByteArray m_post_data;
};

}  // namespace Net
