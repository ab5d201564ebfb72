#pragma once

#include "net/NetRequest.h"

// Resets the player's active skin to the service's default.
class SkinDelete final : public Net::NetRequest {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<SkinDelete>;

    SkinDelete();
    static Ptr make(QString token);

protected:
    QNetworkReply *getReply(QNetworkRequest &request) override;
};
