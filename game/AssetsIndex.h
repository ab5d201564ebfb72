#pragma once

#include "core/QObjectPtr.h"

#include "AssetObject.h"

#include <QMap>
#include <QString>

class NetJob;

// A parsed assets index file.
struct AssetsIndex {
    QString id;
    QMap<QString, AssetObject> objects;
    bool isVirtual = false;
    bool mapToResources = false;

    // Null when nothing is missing.
    shared_qobject_ptr<NetJob> getDownloadJob() const;
};
