#pragma once

#include "AssetObject.h"

#include <QMap>
#include <QString>

// A parsed assets index file.
struct AssetsIndex {
    QString id;
    QMap<QString, AssetObject> objects;
    bool isVirtual = false;
    bool mapToResources = false;
};
