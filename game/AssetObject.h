#pragma once

#include "net/NetRequest.h"

#include <QString>
#include <QUrl>


// One object of an assets index, stored once for all instances under its SHA-1.
struct AssetObject {
    QString hash;
    qint64 size = 0;

    QString getRelPath() const;
    QString getLocalPath() const;
    QUrl getUrl() const;
    // Null when the object is already present (or its hash cannot name a file).
    Net::NetRequest::Ptr getDownloadAction() const;
};
