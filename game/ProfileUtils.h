#pragma once

#include "versions/VersionFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>

// Component version files on disk.
namespace ProfileUtils {

// Never null: a file that cannot be read comes back carrying the reason as an error problem.
VersionFilePtr parseJsonFile(const QFileInfo &fileInfo, bool requireOrder);
bool saveJsonFile(const QJsonDocument &doc, const QString &filename);
// Appends the uids of an order-override file to `order`.
bool readOverrideOrders(const QString &path, QStringList &order);
void removeLwjglFromPatch(VersionFilePtr patch);

}  // namespace ProfileUtils
