#pragma once

#include "net/NetRequest.h"

#include <QString>

// One object of an assets index, stored once for all instances under its SHA-1.
struct AssetObject {
    QString hash;
    qint64 size = 0;

    QString getRelPath() const;
    QString getLocalPath() const;
    // Null when the object is already present with its listed size, or when its hash cannot
    // name a file. Looks at the disk; may run on any thread, and the request belongs to it.
    Net::NetRequest::Ptr getDownloadAction(const QString &baseUrl) const;
};
