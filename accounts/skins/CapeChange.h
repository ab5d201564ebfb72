#pragma once

#include "net/NetRequest.h"

// Equips a cape by id, or with an empty id takes the worn cape off.
class CapeChange final : public Net::NetRequest {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<CapeChange>;

    explicit CapeChange(QString capeId);
    static Ptr make(QString token, QString capeId);

protected:
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QString m_capeId;
};
