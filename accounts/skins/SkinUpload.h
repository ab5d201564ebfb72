#pragma once

#include "net/NetRequest.h"

// Makes a local PNG the player's active skin, with its arm model.
class SkinUpload final : public Net::NetRequest {
    Q_OBJECT
public:
    using Ptr = shared_qobject_ptr<SkinUpload>;

    SkinUpload(QString path, QString variant);
    static Ptr make(QString token, QString path, QString variant);

protected:
    QNetworkReply *getReply(QNetworkRequest &request) override;

private:
    QString m_path;
    QString m_variant;
};
