#pragma once

#include "AssetsIndex.h"

#include <QDir>
#include <QString>

// Assets on disk below "assets" of the data folder: index files, objects, and the two legacy
// layouts in which the assets are plain files under their names.
namespace AssetsUtils {

bool loadAssetsIndexJson(const QString &id, const QString &file, AssetsIndex &index);
// The folder the game reads the assets of that index from in the legacy layouts.
QDir getAssetsDir(const QString &assetsId, const QString &resourcesFolder);
// False only when the index file is missing or unreadable.
bool reconstructAssets(QString assetsId, QString resourcesFolder);
// The index file of an id, or empty when the id is not a plain file name.
QString indexPath(const QString &assetsId);

}  // namespace AssetsUtils
